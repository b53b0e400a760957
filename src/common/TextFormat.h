#pragma once
// printf-style formatting into std::string, for the program's fixed texts ("[%s] is not found.\n").
#include <cstdarg>
#include <string>

namespace zq {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Decimal integers joined by commas, as the settings store keeps number lists.
std::string JoinInts(const int* values, int count);
// Parses up to `count` comma-separated integers; returns how many were read.
int SplitInts(const std::string& text, int* values, int count);

}  // namespace zq
