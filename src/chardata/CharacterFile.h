#pragma once
// A character file as a whole: its bytes read and written with the program's messages, and the
// format picked by the extension (".acg" the character file, ".cgx" the legacy one).
#include <cstddef>
#include <string>

#include "common/ByteOrder.h"

namespace zq {

class CCharBank;

// Reads the whole file; shows "[%s] is not found.\n" when it does not exist (or the system's
// text for another failure) and returns false.
bool ReadCharacterFileBytes(const std::string& path, Bytes& data);
// The same for a file no longer than `largest`; a longer one is refused as of unknown format
// without being read.
bool ReadBoundedCharacterFile(const std::string& path, size_t largest, Bytes& data);
// Writes the bytes atomically; a failed write shows the system's text and returns false.
bool WriteCharacterFileBytes(const std::string& path, const Bytes& data);

// By extension, without regard to case: ".acg" reads the character file (ReadAcgFile), ".cgx"
// the legacy one (ReadCgxFile); anything else gives 0. The kind read, 0 on failure.
int LoadCharacterFile(CCharBank& bank, const std::string& path);
// The writing side of the same choice (WriteAcgFile, WriteCgxFile); 1 on success.
int SaveCharacterFile(CCharBank& bank, const std::string& path);

}  // namespace zq
