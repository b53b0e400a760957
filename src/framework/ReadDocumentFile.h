#pragma once
// Reading a file a document opens, with the program's messages: "[%s] is not found.\n" for a
// missing file, the system's reason for any other failure.
#include <cstdint>
#include <string>

#include "common/ByteOrder.h"

namespace zq {

// The whole file (at most maxBytes from its start); false after the message.
bool ReadDocumentFile(const std::string& path, Bytes& out, size_t maxBytes = SIZE_MAX);
// The message for a file that exists but cannot be read.
void ReportOpenFailure(const std::string& path, const std::string& reason);

}  // namespace zq
