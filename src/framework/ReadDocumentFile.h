#pragma once
// Reading a file a document opens, with the program's messages: "[%s] is not found.\n" for a
// missing file, the system's reason for any other failure, and the two fixed refusals of a
// file that was read but cannot be taken, each naming the file.
#include <cstdint>
#include <string>

#include "common/ByteOrder.h"

namespace zq {

inline constexpr const char* kMsgNotFound = "[%s] is not found.\n";
inline constexpr const char* kMsgUnknownFormat = "This file is in an unknown format and cannot be read.";
inline constexpr const char* kMsgNewerVersion =
    "This file was created using anewer version of ZQ-ZTR-CHARACTER.  Therefore it cannot be read.";
// A document's character link that names a file of another kind; the link is not opened.
inline constexpr const char* kMsgLinkNotCharacterFile =
    "The linked character file is not a \".acg\" or \".cgx\" file and is not opened.";

// The whole file (at most maxBytes from its start); false after the message.
bool ReadDocumentFile(const std::string& path, Bytes& out, size_t maxBytes = SIZE_MAX);
// "[%s] is not found.\n" with the path.
void ReportNotFound(const std::string& path);
// The message for a file that exists but cannot be read.
void ReportOpenFailure(const std::string& path, const std::string& reason);

// A refusal of the file's contents: the path, a blank line, then the fixed text as it stands,
// so that the user learns which of several files failed (an environment or a linked document
// opens more than one).
std::string RefusalText(const std::string& path, const std::string& text);
void ReportFileRefused(const std::string& path, const std::string& text);
inline void ReportUnknownFormat(const std::string& path) { ReportFileRefused(path, kMsgUnknownFormat); }
inline void ReportNewerVersion(const std::string& path) { ReportFileRefused(path, kMsgNewerVersion); }

}  // namespace zq
