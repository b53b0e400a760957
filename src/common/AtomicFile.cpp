#include "common/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/PathRules.h"

namespace zq {

namespace {

// A save's temporary file is "." + stem + kTempMark + six characters from mkstemp, in the
// document's folder. The stem is the file name, or for a name too long to take the additions
// a cut of it plus a hash of the whole name, so that the temporary name stays within the
// folder's name limit and still belongs to exactly one document.
constexpr char kTempMark[] = ".zqsave-";
constexpr size_t kTempRandom = 6;
constexpr size_t kNameMax = NAME_MAX;
constexpr size_t kStemMax = kNameMax - 1 - (sizeof kTempMark - 1) - kTempRandom;
constexpr int kMaxLinkHops = 40;  // as the system's own limit for path lookups

std::string TempStem(const std::string& name) {
  if (name.size() <= kStemMax) return name;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  size_t cut = kStemMax - 1 - 16;
  // Never split a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + "~" + hex;
}

std::string TempPrefix(const std::string& name) { return "." + TempStem(name) + kTempMark; }

std::string InFolder(const std::string& folder, const std::string& name) {
  return (folder.empty() ? std::string(".") : folder) + "/" + name;
}

// Removes what an interrupted earlier save of this document left in its folder.
void RemoveLeftTemporaries(const std::string& folder, const std::string& name) {
  const std::string prefix = TempPrefix(name);
  const std::string dirPath = folder.empty() ? std::string(".") : folder;
  DIR* dir = ::opendir(dirPath.c_str());
  if (!dir) return;
  std::vector<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    std::string_view entry = e->d_name;
    if (entry.size() != prefix.size() + kTempRandom || entry.substr(0, prefix.size()) != prefix) continue;
    bool random = std::all_of(entry.begin() + long(prefix.size()), entry.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (random) found.emplace_back(entry);
  }
  ::closedir(dir);
  for (const std::string& f : found) {
    std::string p = InFolder(folder, f);
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
  }
}

// The file a save really writes: a symbolic link is followed to its target, so that the link
// stays a link. A link to a file not yet there names the file to create.
bool FollowLinks(const std::string& path, std::string& target, int& e) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == kMaxLinkHops) {
      e = ELOOP;
      return false;
    }
    std::vector<char> buf(size_t(std::max<off_t>(st.st_size, PATH_MAX)) + 1);
    ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) {
      e = errno;
      return false;
    }
    std::string link(buf.data(), size_t(n));
    if (link.empty()) {
      e = ENOENT;
      return false;
    }
    target = link[0] == '/' ? link : InFolder(PathFolder(target), link);
  }
}

// The save replaces the file only where the user could have written it in place. The
// superuser passes every permission check, so a file with no write permission at all is also
// refused for it: a file marked read-only stays as it is.
int NotWritable(const std::string& path, const struct stat& st) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  if ((st.st_mode & 0222) == 0) return EACCES;
  return 0;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string SaveTemporaryPrefix(const std::string& path) { return TempPrefix(PathFileName(path)); }

namespace {

ReadResult ReadRegularFile(const std::string& path, size_t maxBytes, bool refuseLonger, Bytes& out, bool* tooLarge,
                           std::string* error) {
  out.clear();
  if (tooLarge) *tooLarge = false;
  // Not blocking: a named pipe in a file's place must not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int e = errno;
    if (error) *error = std::strerror(e);
    return e == ENOENT || e == ENOTDIR ? ReadResult::NotFound : ReadResult::Failed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    return ReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  if (refuseLonger && uintmax_t(st.st_size) > maxBytes) {
    if (tooLarge) *tooLarge = true;
    if (error) *error = "The file is larger than any file of its kind";
    ::close(fd);
    return ReadResult::Failed;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.resize(std::min(maxBytes, size_t(st.st_size)));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = std::strerror(errno);
      ::close(fd);
      out.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  out.resize(got);
  ::close(fd);
  return ReadResult::Ok;
}

}  // namespace

ReadResult ReadFilePrefix(const std::string& path, size_t maxBytes, Bytes& out, std::string* error) {
  return ReadRegularFile(path, maxBytes, false, out, nullptr, error);
}

ReadResult ReadWholeFileAtMost(const std::string& path, size_t maxBytes, Bytes& out, bool& tooLarge,
                               std::string* error) {
  return ReadRegularFile(path, maxBytes, true, out, &tooLarge, error);
}

ReadResult ReadWholeFile(const std::string& path, Bytes& out, std::string* error) {
  return ReadFilePrefix(path, SIZE_MAX, out, error);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
  auto failWith = [&](int e) {
    if (error) *error = std::strerror(e);
    return false;
  };
  std::string target;
  int linkError = 0;
  if (!FollowLinks(path, target, linkError)) return failWith(linkError);

  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return failWith(EISDIR);
    if (!S_ISREG(st.st_mode)) {
      if (error) *error = "Not a regular file";
      return false;
    }
    if (int e = NotWritable(target, st)) return failWith(e);
  }

  const std::string folder = PathFolder(target);
  const std::string name = PathFileName(target);
  RemoveLeftTemporaries(folder, name);
  std::string tmpl = InFolder(folder, TempPrefix(name)) + std::string(kTempRandom, 'X');
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return failWith(errno);

  // Keep the old file's owner (where allowed) and permissions; a new file gets the usual ones.
  mode_t mode;
  if (exists) {
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not permitted: the new copy is ours, as any other save by this user would make it.
      }
    }
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);

  auto fail = [&](int e) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    return failWith(e);
  };
  auto p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    done += size_t(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    return failWith(e);
  }
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    return failWith(e);
  }
  return true;
}

}  // namespace zq
