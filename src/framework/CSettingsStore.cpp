/*
 * Keeps settings in memory as sections of named text values and reads and writes them as a
 * sectioned text file. Every new section or value takes the next number of one shared counter,
 * m_nextOrder, so the file, Sections and ValueNames list entries in the order they first appeared,
 * whether they came from parsing or from SetValue. Load records a read failure, and Flush then
 * refuses to write so that the unread file stays as it is; otherwise Flush writes only when
 * something changed, creating missing folders and replacing the file atomically.
 */
#include "framework/CSettingsStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"

// File layout:
//   [Section]
//   name=value
// Section names, value names and values are escaped so that any text survives: "\\", "\n",
// "\r", "\t", other control bytes and spaces at either end as "\xHH"; "=" in names, "[" "]"
// in section names and a leading "[", ";" or "#" in names get a backslash. A backslash before
// any other character stands for that character. Lines starting with ";" or "#" are comments;
// unescaped blanks around names and values are ignored, so hand-edited files read well.

namespace zq {

namespace {

enum class Field { Section, Name, Value };

// Only ASCII letters are lowered, so the result does not depend on the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Example: the name " a=b" becomes "\x20a\=b": the leading space is hex-escaped so that trimming
// on reading cannot drop it, and "=" gets a backslash so it cannot end the name.
std::string Escape(std::string_view s, Field field) {
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // For a one-character string both tests hold at once; inner spaces are written as they are.
    const bool atEdge = i == 0 || i + 1 == s.size();
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    // Bytes from 0x80 up pass through unchanged; only control bytes, 0x7F and edge spaces get the
    // hex form.
    if (c < 0x20 || c == 0x7F || (atEdge && c == ' ')) {
      out += Format("\\x%02X", c);
      continue;
    }
    bool quote = false;
    // "[", ";" and "#" matter only at the start of a name, where unescaped they would make the
    // line read back as a header or a comment.
    if (field == Field::Name) quote = c == '=' || (i == 0 && (c == '[' || c == ';' || c == '#'));
    if (field == Field::Section) quote = c == '[' || c == ']';
    if (quote) out += '\\';
    out += char(c);
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False for a dangling backslash or a bad "\x" escape.
bool Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= raw.size()) return false;
    switch (raw[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // With i on the "x", both hex digits must lie inside the text, at i + 1 and i + 2.
        if (i + 2 >= raw.size()) return false;
        int hi = HexDigit(raw[i + 1]), lo = HexDigit(raw[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // hi * 16 + lo covers 0 to 255, so any byte written by Escape reads back as the same byte.
        out += char(hi * 16 + lo);
        i += 2;
        break;
      }
      // Any other escaped character stands for itself, which covers the backslash, "=", "[" and
      // "]" written by Escape.
      default: out += raw[i]; break;
    }
  }
  return true;
}

// True when the character at `pos` is preceded by an odd run of backslashes.
bool IsEscaped(std::string_view s, size_t pos) {
  size_t n = 0;
  while (pos > n && s[pos - n - 1] == '\\') ++n;
  return n % 2 == 1;
}

// Drops unescaped blanks at both ends.
std::string_view TrimRaw(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  size_t e = s.size();
  while (e > b && IsBlank(s[e - 1]) && !IsEscaped(s, e - 1)) --e;
  return s.substr(b, e - b);
}

// Position of the first character c that is not escaped, or npos.
size_t FindUnescaped(std::string_view s, char c, size_t from = 0) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\\') {
      // The character after a backslash is skipped, so "\=" or "\]" is never taken as the
      // separator.
      ++i;
      continue;
    }
    if (s[i] == c) return i;
  }
  return std::string_view::npos;
}

// Accepts optional blanks, one optional sign and decimal digits only; empty text, a lone sign, any
// other character or a value outside int is rejected.
bool ParseInt(const std::string& text, int& value) {
  std::string_view s = text;
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  if (s.empty()) return false;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stopping at INT_MAX + 1 keeps v from overflowing on long digit strings while still letting
    // the magnitude of INT_MIN through for a negative sign.
    if (v > 1LL + INT_MAX) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = int(v);
  return true;
}

// Creates the folder and its parents; new folders are private to the user.
bool MakeFolders(const std::string& folder, std::string* error) {
  // Creates each '/'-separated prefix in turn: "/a/b" tries "/a", then "/a/b"; a folder that
  // already exists is passed over.
  if (folder.empty()) return true;
  std::string partial;
  size_t pos = 0;
  while (pos <= folder.size()) {
    size_t next = folder.find('/', pos);
    if (next == std::string::npos) next = folder.size();
    partial = folder.substr(0, next);
    pos = next + 1;
    if (partial.empty()) continue;  // the root
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = partial + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st;
  // mkdir also reports EEXIST when a plain file holds the name, so the final stat checks that the
  // folder really is a directory.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = folder + ": Not a directory";
    return false;
  }
  return true;
}

}  // namespace

// Compares byte by byte after lowering ASCII letters, as unsigned values; on a common prefix the
// shorter string sorts first, so "Ab" sorts before "abc" and "AB" and "ab" compare equal.
bool CSettingsStore::NoCase::operator()(const std::string& a, const std::string& b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

CSettingsStore::CSettingsStore(std::string path) : m_path(std::move(path)) {}

std::string CSettingsStore::DefaultPath() {
  // A relative XDG_CONFIG_HOME is not to be used (it would depend on the current folder).
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over; then HOME is tried, then the password database,
  // each followed by "/.config".
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home && home[0]) {
      base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
      base = pw->pw_dir;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    base += "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/Corvalen/ZQ-ZTR-CHARACTER.ini";
}

// ---- file ---------------------------------------------------------------------------------

bool CSettingsStore::Load(std::string* error) {
  // An empty path means a store that lives only in memory: nothing is read.
  if (m_path.empty()) return true;
  Bytes data;
  std::string why;
  switch (ReadWholeFile(m_path, data, &why)) {
    // A missing file is a normal first start: empty settings and no error.
    case ReadResult::NotFound:
      m_data.clear();
      m_nextOrder = 0;
      m_dirty = false;
      m_loadFailed = false;
      return true;
    case ReadResult::Failed:
      m_data.clear();
      m_nextOrder = 0;
      m_dirty = false;
      // The failure is kept for LoadFailureMessage and makes Flush refuse to write.
      m_loadFailed = true;
      m_loadError = why;
      if (error) *error = m_path + ": " + why;
      return false;
    case ReadResult::Ok: break;
  }
  Parse(std::string(data.begin(), data.end()));
  m_dirty = false;
  m_loadFailed = false;
  return true;
}

std::string CSettingsStore::LoadFailureMessage() const {
  if (!m_loadFailed) return std::string();
  return Format(
      "The settings file %s cannot be read: %s.\n\n"
      "The program starts with the default settings. Settings changed in this session "
      "will not be saved, so that the file stays as it is.",
      m_path.c_str(), m_loadError.c_str());
}

void CSettingsStore::Parse(const std::string& text) {
  // Parsing replaces everything held before, and order numbering starts again from 1.
  m_data.clear();
  m_nextOrder = 0;
  std::string_view all = text;
  if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);

  Section* current = nullptr;  // none before the first header or after a bad one
  std::string name, value;
  while (!all.empty()) {
    size_t eol = all.find('\n');
    std::string_view line = all.substr(0, eol);
    all.remove_prefix(eol == std::string_view::npos ? all.size() : eol + 1);

    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF files
    line = TrimRaw(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // A bad header leaves current null, so its value lines are dropped until the next good
      // header.
      current = nullptr;
      size_t close = FindUnescaped(line, ']', 1);
      // The header must end exactly at its closing bracket; any text after "]" makes it invalid.
      if (close == std::string_view::npos || close + 1 != line.size()) continue;
      if (!Unescape(TrimRaw(line.substr(1, close - 1)), name)) continue;
      Section& s = m_data[name];
      // A repeated header reopens the same section and keeps the order of its first appearance.
      if (s.order == 0) {
        s.name = name;
        s.order = ++m_nextOrder;
      }
      current = &s;
      continue;
    }
    if (!current) continue;
    // The first unescaped "=" splits the line, so "a=b=c" gives the name "a" and the value "b=c".
    size_t eq = FindUnescaped(line, '=');
    if (eq == std::string_view::npos) continue;
    // A line whose name or value fails to unescape is skipped whole.
    if (!Unescape(TrimRaw(line.substr(0, eq)), name)) continue;
    if (!Unescape(TrimRaw(line.substr(eq + 1)), value)) continue;
    Value& v = current->values[name];
    if (v.order == 0) {
      v.name = name;
      v.order = ++m_nextOrder;
    }
    v.text = value;  // a repeated name: the last one holds
  }
}

std::string CSettingsStore::Serialize() const {
  std::vector<const Section*> sections;
  for (const auto& [key, s] : m_data) sections.push_back(&s);
  std::sort(sections.begin(), sections.end(), [](const Section* a, const Section* b) { return a->order < b->order; });
  std::string out;
  for (const Section* s : sections) {
    // A blank line separates sections; there is none before the first.
    if (!out.empty()) out += '\n';
    out += '[';
    out += Escape(s->name, Field::Section);
    out += "]\n";
    std::vector<const Value*> values;
    for (const auto& [key, v] : s->values) values.push_back(&v);
    std::sort(values.begin(), values.end(), [](const Value* a, const Value* b) { return a->order < b->order; });
    for (const Value* v : values) {
      out += Escape(v->name, Field::Name);
      out += '=';
      out += Escape(v->text, Field::Value);
      out += '\n';
    }
  }
  return out;
}

bool CSettingsStore::Flush(std::string* error) {
  // There is nothing to write for a memory-only store or when nothing changed since the last load
  // or flush.
  if (m_path.empty() || !m_dirty) return true;
  // After a failed read, writing would replace a file whose contents were never seen.
  if (m_loadFailed) {
    if (error) *error = m_path + ": not written, because it could not be read (" + m_loadError + ")";
    return false;
  }
  std::string why;
  if (!MakeFolders(PathFolder(m_path), &why)) {
    if (error) *error = why;
    return false;
  }
  std::string text = Serialize();
  if (!WriteFileAtomic(m_path, text.data(), text.size(), &why)) {
    if (error) *error = m_path + ": " + why;
    return false;
  }
  // m_dirty is cleared only after a successful write, so a failed flush is tried again on the next
  // call.
  m_dirty = false;
  return true;
}

bool CSettingsStore::DeleteAll(std::string* error) {
  // Memory is cleared before the file is removed; a missing file counts as success.
  m_data.clear();
  m_nextOrder = 0;
  m_dirty = false;
  if (m_path.empty()) return true;
  if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
    if (error) *error = m_path + ": " + std::strerror(errno);
    m_dirty = true;  // the file still holds the old values: the next flush replaces them
    return false;
  }
  m_loadFailed = false;  // nothing left there to keep
  return true;
}

// ---- values -------------------------------------------------------------------------------

CSettingsStore::Section* CSettingsStore::FindSection(const std::string& section) {
  auto it = m_data.find(section);
  return it == m_data.end() ? nullptr : &it->second;
}

const CSettingsStore::Section* CSettingsStore::FindSection(const std::string& section) const {
  auto it = m_data.find(section);
  return it == m_data.end() ? nullptr : &it->second;
}

const CSettingsStore::Value* CSettingsStore::FindValue(const std::string& section, const std::string& name) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  auto it = s->values.find(name);
  return it == s->values.end() ? nullptr : &it->second;
}

int CSettingsStore::GetInt(const std::string& section, const std::string& name, int def) const {
  const Value* v = FindValue(section, name);
  int value;
  // An absent value, or text that is not a whole int such as "12px" or "99999999999", gives def.
  return v && ParseInt(v->text, value) ? value : def;
}

std::string CSettingsStore::GetString(const std::string& section, const std::string& name,
                                      const std::string& def) const {
  const Value* v = FindValue(section, name);
  return v ? v->text : def;
}

bool CSettingsStore::HasValue(const std::string& section, const std::string& name) const {
  return FindValue(section, name) != nullptr;
}

void CSettingsStore::SetValue(const std::string& section, const std::string& name, const std::string& text) {
  // Creating a section or a value marks the store dirty even for empty text; writing the same text
  // again does not.
  Section& s = m_data[section];
  if (s.order == 0) {
    s.name = section;
    s.order = ++m_nextOrder;
    m_dirty = true;
  }
  Value& v = s.values[name];
  // New entries take the next order number, so they come after everything loaded or set before
  // them.
  if (v.order == 0) {
    v.name = name;
    v.order = ++m_nextOrder;
    m_dirty = true;
  }
  if (v.text != text) {
    v.text = text;
    m_dirty = true;
  }
}

void CSettingsStore::WriteInt(const std::string& section, const std::string& name, int value) {
  SetValue(section, name, std::to_string(value));
}

void CSettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value) {
  SetValue(section, name, value);
}

void CSettingsStore::DeleteValue(const std::string& section, const std::string& name) {
  Section* s = FindSection(section);
  // Deleting a value that is not there leaves m_dirty unchanged; the section itself stays, even
  // when emptied.
  if (s && s->values.erase(name)) m_dirty = true;
}

void CSettingsStore::DeleteSection(const std::string& section) {
  if (m_data.erase(section)) m_dirty = true;
}

std::vector<std::string> CSettingsStore::Sections() const {
  std::vector<const Section*> sections;
  for (const auto& [key, s] : m_data) sections.push_back(&s);
  // Sections come back in first-appearance order, with the names as first stored, not as later
  // looked up.
  std::sort(sections.begin(), sections.end(), [](const Section* a, const Section* b) { return a->order < b->order; });
  std::vector<std::string> names;
  for (const Section* s : sections) names.push_back(s->name);
  return names;
}

std::vector<std::string> CSettingsStore::ValueNames(const std::string& section) const {
  std::vector<std::string> names;
  const Section* s = FindSection(section);
  if (!s) return names;
  std::vector<const Value*> values;
  for (const auto& [key, v] : s->values) values.push_back(&v);
  std::sort(values.begin(), values.end(), [](const Value* a, const Value* b) { return a->order < b->order; });
  for (const Value* v : values) names.push_back(v->name);
  return names;
}

}  // namespace zq
