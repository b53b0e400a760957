/*
 * Implements printf-style formatting with a measuring pass followed by a printing pass, plus
 * comma-separated int lists for settings text.
 */
#include "common/TextFormat.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zq {

std::string FormatV(const char* fmt, va_list args) {
  va_list copy;
  // The measuring call consumes the va_list, so it runs on a copy and args stays usable for the
  // real print.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A formatting error (negative result) and empty output both give an empty string.
  if (n <= 0) return std::string();
  std::vector<char> buf(size_t(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  return std::string(buf.data(), size_t(n));
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = FormatV(fmt, args);
  va_end(args);
  return s;
}

std::string JoinInts(const int* values, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += ',';
    s += std::to_string(values[i]);
  }
  return s;
}

int SplitInts(const std::string& text, int* values, int count) {
  const char* p = text.c_str();
  int n = 0;
  while (n < count && *p) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) break;
    values[n++] = int(v);
    p = end;
    while (*p == ' ') ++p;
    // Parsing stops at anything other than a comma after optional spaces: "3, 7,x" gives 2 values,
    // and "1 2" gives 1.
    if (*p != ',') break;
    ++p;
  }
  return n;
}

}  // namespace zq
