#pragma once
// Whole-file reads and saves. Every save goes to a temporary file in the same folder that
// then replaces the old file, so a failed save leaves the old file as it was. A save through
// a symbolic link replaces the link's target; a file the user may not write is not replaced.
#include <string>

#include "common/ByteOrder.h"

namespace zq {

enum class ReadResult { Ok, NotFound, Failed };

// Reads the whole file. `error` gets the system's text on failure.
ReadResult ReadWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);
// Reads at most maxBytes from the start of a file; never the rest of a long one.
ReadResult ReadFilePrefix(const std::string& path, size_t maxBytes, Bytes& out, std::string* error = nullptr);
// Reads the whole file when it is at most maxBytes long. A longer file is not read at all: the
// result is Failed with `tooLarge` set.
ReadResult ReadWholeFileAtMost(const std::string& path, size_t maxBytes, Bytes& out, bool& tooLarge,
                               std::string* error = nullptr);
// Every read opens without waiting and refuses anything but a regular file (a folder, a named
// pipe, a socket, a device) before reading, with the reason in `error`.

// `error` gets the system's text on failure. Temporary files that an interrupted save of
// the same file left behind are removed.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool WriteFileAtomic(const std::string& path, const Bytes& data, std::string* error = nullptr) {
  return WriteFileAtomic(path, data.data(), data.size(), error);
}

bool FileExists(const std::string& path);

// How the temporary files of saves to `path` begin (six random characters follow), in the
// same folder as `path`.
std::string SaveTemporaryPrefix(const std::string& path);

}  // namespace zq
