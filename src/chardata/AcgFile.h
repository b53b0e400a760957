#pragma once
// The body of a ".acg" character file, ahead of its chunked trailer (AcgTrailer.h): the pixel
// stream (row-major, 32 bytes a 4-bit character with byte = odd pixel << 4 | even pixel, 64 an
// 8-bit one, none for an empty slot), in files of version 1 the 256-byte legacy footer, then
// the 1024 attribute bytes (bit mode x 16 + palette). The stream is 32 768 bytes for a file
// shorter than 36 865 bytes and 65 536 bytes (kind 6) otherwise.
#include <string>

#include "common/ByteOrder.h"

namespace zq {

class CCharBank;

// Reads the file into the bank (at most kLargestAcgFile bytes of it): the kind read, 2 or 6,
// or 0 after a message.
int ReadAcgFile(CCharBank& bank, const std::string& path);
// The same on bytes already in memory (the whole file); `path` names the file in messages. The
// bank is only replaced once the data has been checked, so a refused file leaves it as it was.
int DecodeAcgFile(CCharBank& bank, const Bytes& file, const std::string& path = std::string());
// Appends the pixel stream and the 1024 attribute bytes (no trailer) and keeps the attribute
// bytes in the bank. 0, with a message, when the bank cannot be stored as a character file.
int EncodeAcgFile(CCharBank& bank, Bytes& out);
// EncodeAcgFile written atomically; a failed write shows the system's text and returns 0.
int WriteAcgFile(CCharBank& bank, const std::string& path);

}  // namespace zq
