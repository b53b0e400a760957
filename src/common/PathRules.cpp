/*
 * Converts between native paths and the links stored inside files, and finds files whose names
 * differ only in case. Paths are split into components, with "." and ".." folded and empty
 * components dropped, then joined with the wanted separator. MakeStoredPath and ResolveStoredPath
 * are the writing and reading halves: one turns a target into a "\"-separated link relative to the
 * file's folder, the other turns it back into an absolute path checked by FindPathIgnoringCase.
 */
#include "common/PathRules.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace zq {
namespace {

// Links stored inside files may use "\\" as well; in a local path it is a character of a name.
bool IsSep(char c) { return c == '/' || c == '\\'; }
bool IsLocalSep(char c) { return c == '/'; }

// Makes "\" and "/" compare equal and lowercases ASCII letters; going through unsigned char keeps
// tolower defined for bytes above 127.
char Fold(char c) {
  if (c == '\\') return '/';
  return char(std::tolower(static_cast<unsigned char>(c)));
}

// Runs of separators and leading or trailing ones yield no empty components: "/a//b/" gives a and
// b.
std::vector<std::string> SplitComponents(std::string_view p, bool (*isSep)(char) = IsSep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (isSep(c)) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Folds "." and ".." of an absolute component list.
std::vector<std::string> Normalise(const std::vector<std::string>& in) {
  std::vector<std::string> out;
  for (const auto& c : in) {
    if (c == ".") continue;
    if (c == "..") {
      // A ".." at the root is dropped: "/../x" becomes "/x".
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts, size_t from, char sep, bool rooted) {
  std::string s = rooted ? std::string(1, sep) : std::string();
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) s += sep;
    s += parts[i];
  }
  return s;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

}  // namespace

bool PathEqualNoCase(std::string_view a, std::string_view b) { return EqualNoCase(a, b); }

std::string PathExtension(std::string_view path) {
  auto dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

bool ExtensionIs(std::string_view path, std::string_view ext) { return EqualNoCase(PathExtension(path), ext); }

std::string PathFolder(std::string_view path) {
  size_t i = path.size();
  while (i > 0 && !IsLocalSep(path[i - 1])) --i;
  if (i == 0) return std::string();
  // Examples: "/a/b" gives "/a", "/a" gives "/", "a" gives "".
  if (i == 1) return std::string(path.substr(0, 1));  // the root
  return std::string(path.substr(0, i - 1));
}

std::string PathFileName(std::string_view path) {
  size_t i = path.size();
  while (i > 0 && !IsLocalSep(path[i - 1])) --i;
  return std::string(path.substr(i));
}

std::string MakeAbsolutePath(std::string_view path) {
  std::vector<std::string> parts;
  if (path.empty() || !IsLocalSep(path[0])) {
    char buf[4096];
    // A relative path is appended to the current directory's components before folding.
    if (::getcwd(buf, sizeof buf)) parts = SplitComponents(buf, IsLocalSep);
  }
  for (auto& c : SplitComponents(path, IsLocalSep)) parts.push_back(c);
  return Join(Normalise(parts), 0, '/', true);
}

std::string MakeStoredPath(std::string_view filePath, std::string_view target) {
  bool hasSep = false;
  for (char c : target) hasSep |= IsSep(c);
  if (!hasSep) return std::string(target);

  auto folder = Normalise(SplitComponents(PathFolder(MakeAbsolutePath(filePath))));
  auto dest = Normalise(SplitComponents(MakeAbsolutePath(target)));
  // The last component of dest, its file name, is never counted as common. Example: file
  // /h/u/docs/a.zq and target /h/u/pics/b.png share h and u, so one "..\" is emitted and the
  // result is "..\pics\b.png".
  size_t common = 0;
  while (common < folder.size() && common + 1 < dest.size() && EqualNoCase(folder[common], dest[common])) ++common;
  if (common == 0) return Join(dest, 0, '\\', true);  // only the root in common

  std::string s;
  for (size_t i = common; i < folder.size(); ++i) s += "..\\";
  return s + Join(dest, common, '\\', false);
}

std::string FindPathIgnoringCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  auto parts = SplitComponents(path, IsLocalSep);
  // Relative paths are walked from "." and the "./" prefix is removed at the end.
  bool rooted = IsLocalSep(path[0]);
  std::string cur = rooted ? "/" : ".";
  std::string built = rooted ? "" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& want = parts[i];
    std::string next = (cur == "/" ? "/" : cur + "/") + want;
    // Only a component that does not exist exactly is searched for; the first case-insensitive
    // match readdir returns is taken.
    if (want != "." && want != ".." && !Exists(next)) {
      DIR* d = ::opendir(cur.c_str());
      // A folder that cannot be opened, or a component with no match, gives back the original path
      // unchanged.
      if (!d) return path;
      std::string found;
      while (dirent* e = ::readdir(d)) {
        if (EqualNoCase(e->d_name, want)) {
          found = e->d_name;
          break;
        }
      }
      ::closedir(d);
      if (found.empty()) return path;
      next = (cur == "/" ? "/" : cur + "/") + found;
    }
    cur = next;
  }
  if (!rooted && cur.rfind("./", 0) == 0) cur = cur.substr(2);
  return cur;
}

std::string ResolveStoredPath(std::string_view filePath, std::string_view storedLink) {
  if (storedLink.empty()) return std::string();
  std::string stored(storedLink);
  // Every "\" of a stored link is a separator; example: file /h/u/docs/a.zq with link
  // "..\pics\b.png" resolves to /h/u/pics/b.png.
  std::replace(stored.begin(), stored.end(), '\\', '/');
  std::string p;
  if (IsLocalSep(stored[0])) {
    p = MakeAbsolutePath(stored);
  } else {
    std::string folder = PathFolder(MakeAbsolutePath(filePath));
    std::string joined = folder + "/" + stored;
    p = MakeAbsolutePath(joined);
  }
  return FindPathIgnoringCase(p);
}

}  // namespace zq
