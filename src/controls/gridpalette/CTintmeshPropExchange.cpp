/*
 * Stores a control's properties as named text values and reads them back. A saving exchange
 * appends each value as text in call order. A loading exchange looks each name up in the entries
 * it was built with, converts the text back, and uses the supplied default when the name is absent
 * or the text does not parse. ToText writes a "Version=" line followed by one escaped "name=value"
 * line per entry, and FromText turns that text back into a loading exchange. Escaping backslash,
 * newline and carriage return keeps each value on a single line.
 */
#include "controls/gridpalette/CTintmeshPropExchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zq {
namespace {

// Base 0 lets strtoll pick the radix from the prefix, so "0x10" reads as 16 and "010" reads as 8.
// The parse fails on empty text, on trailing characters such as "12a", and on overflow, which sets
// errno to ERANGE.
bool ParseInt64(const std::string& s, long long& v) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 0);
  return errno == 0 && end && *end == '\0';
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// A backslash followed by n or r gives a newline or carriage return. Followed by any other
// character, it gives that character. A lone backslash at the very end is kept as it is.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

CTintmeshPropExchange CTintmeshPropExchange::ForSaving(uint32_t version) {
  return CTintmeshPropExchange(false, version);
}

CTintmeshPropExchange CTintmeshPropExchange::ForLoading(uint32_t version, std::vector<Entry> entries) {
  CTintmeshPropExchange px(true, version);
  px.m_entries = std::move(entries);
  return px;
}

// The search is linear and the first match wins, so with duplicate names a loading exchange reads
// the earliest entry.
const std::string* CTintmeshPropExchange::Find(const std::string& name) const {
  for (const Entry& e : m_entries)
    if (e.first == name) return &e.second;
  return nullptr;
}

void CTintmeshPropExchange::ExchangeInt(const std::string& name, int32_t& value, int32_t def) {
  if (!m_loading) {
    Put(name, std::to_string(value));
    return;
  }
  long long v = 0;
  const std::string* s = Find(name);
  // "4294967296" parses as a 64-bit value but exceeds INT32_MAX, so the field gets def rather than
  // a truncated value.
  value = (s && ParseInt64(*s, v) && v >= INT32_MIN && v <= INT32_MAX) ? int32_t(v) : def;
}

void CTintmeshPropExchange::ExchangeUInt(const std::string& name, uint32_t& value, uint32_t def) {
  if (!m_loading) {
    Put(name, std::to_string(value));
    return;
  }
  long long v = 0;
  const std::string* s = Find(name);
  // "-1" parses but fails the v >= 0 test, so it yields def instead of wrapping to 4294967295.
  value = (s && ParseInt64(*s, v) && v >= 0 && v <= UINT32_MAX) ? uint32_t(v) : def;
}

void CTintmeshPropExchange::ExchangeBool(const std::string& name, bool& value, bool def) {
  if (!m_loading) {
    Put(name, value ? "1" : "0");
    return;
  }
  long long v = 0;
  const std::string* s = Find(name);
  // Any nonzero integer reads as true, so "2" is true. Text such as "true" fails to parse and
  // yields def.
  value = (s && ParseInt64(*s, v)) ? v != 0 : def;
}

void CTintmeshPropExchange::ExchangeDouble(const std::string& name, double& value, double def) {
  if (!m_loading) {
    char buf[64];
    // 17 significant digits are enough for the text to convert back to exactly the same double.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    Put(name, buf);
    return;
  }
  const std::string* s = Find(name);
  // Empty text needs this check: strtod on "" consumes nothing but leaves end at the terminator,
  // so without it an empty value would load as 0 instead of def.
  if (!s || s->empty()) {
    value = def;
    return;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s->c_str(), &end);
  value = (errno == 0 && end && *end == '\0') ? v : def;
}

void CTintmeshPropExchange::ExchangeString(const std::string& name, std::string& value, const std::string& def) {
  if (!m_loading) {
    Put(name, value);
    return;
  }
  const std::string* s = Find(name);
  // The stored text is returned verbatim, so a present but empty value stays empty rather than
  // becoming def.
  value = s ? *s : def;
}

std::vector<std::string> CTintmeshPropExchange::Names() const {
  std::vector<std::string> names;
  names.reserve(m_entries.size());
  for (const Entry& e : m_entries) names.push_back(e.first);
  return names;
}

std::string CTintmeshPropExchange::ToText() const {
  std::string text = "Version=" + std::to_string(m_version) + "\n";
  for (const Entry& e : m_entries) text += e.first + "=" + Escape(e.second) + "\n";
  return text;
}

bool CTintmeshPropExchange::FromText(const std::string& text, CTintmeshPropExchange& out) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return false;
  // Dropping a trailing carriage return lets text with Windows line endings parse.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  long long version = 0;
  // rfind with position 0 only tests for the prefix, and 8 is the length of "Version=".
  // "Version=-1" fails the range check.
  if (line.rfind("Version=", 0) != 0 || !ParseInt64(line.substr(8), version) || version < 0 || version > UINT32_MAX)
    return false;
  std::vector<Entry> entries;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    // Lines without '=' or with an empty name are skipped. Splitting at the first '=' lets a value
    // contain '='.
    if (eq == std::string::npos || eq == 0) continue;
    entries.emplace_back(line.substr(0, eq), Unescape(line.substr(eq + 1)));
  }
  // out is assigned only here, so it is left unchanged whenever the version line is rejected.
  out = ForLoading(uint32_t(version), std::move(entries));
  return true;
}

}  // namespace zq
