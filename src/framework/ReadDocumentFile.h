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

// The largest file of each kind that a document reads: its largest valid contents plus the
// chunks it may carry. A longer file is refused as of unknown format without being read, so a
// huge file costs neither the time nor the memory of reading it.
inline constexpr size_t kLargestAcgFile = 65536 + 1024 + 256 + 4096;         // pixels, attributes, old footer, chunks
inline constexpr size_t kLargestCgxFile = 0x10100 + 4096;                    // 8-bit layout, chunks
inline constexpr size_t kLargestAscFile = 128 * 128 + 128 * 128 / 8 + 4096;  // map, clear mask, chunks
inline constexpr size_t kLargestScrFile = 8192;
inline constexpr size_t kLargestLegacyObjFile = 13600;
// Chunks "ZTR " (256 sequences of up to 255 entries), "ANIM" (kLargestAobAnimations animations of
// up to 255 frames), "GRP ", "2DM ", "LINK" (a 255-byte path), "VER " and "END ".
inline constexpr size_t kLargestAobAnimations = 4096;
inline constexpr size_t kLargestAobFile = (8 + 2 + 256 * (1 + 255 * 6)) +
                                          (8 + 3 + kLargestAobAnimations * (4 + 2 + 255 * 4)) +
                                          (8 + 2 + 256 * (1 + 255)) + 9 + (8 + 2 + 255) + 16 + 8;
// The limit for the path's kind by its extension; SIZE_MAX for a kind without one.
size_t LargestDocumentFile(const std::string& path);

// The whole file; false after the message. By default a file longer than the largest of its
// kind is refused with the unknown-format message; with maxBytes, at most that many bytes from
// its start are read and the rest is left alone.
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
