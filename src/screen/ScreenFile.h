#pragma once
// The bytes of a ".asc" screen file: the map in the console's layout, then the chunks "CLRF",
// "LINK", "CLRC", "MODE", "VER " and "END ". The writer always writes version 3; the reader
// takes versions 1 to 3, which differ only in the order of the text-mode entries.
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "screen/ScrCell.h"

namespace zq {

inline constexpr int kScreenFileVersion = 3;
inline constexpr size_t kScreenTrailerBytes = 36;  // "MODE", "VER " and "END " chunks

struct ScreenFileData {
  int width = 64;
  int height = 64;
  bool rotation = false;
  int bitMode = 2;
  std::vector<ScrCell> cells;  // row-major
  ScrCell clearCode;
  bool hasLink = false;
  std::string link;  // as stored: relative, "\"-separated
  int version = kScreenFileVersion;
};

enum class ScreenFileStatus { Ok, UnknownFormat, NewerVersion };

// Sizes and modes a screen can have: text mode 32 or 64 cells each way, rotation mode square
// 16 to 128 cells with 8-bit characters.
bool IsAllowedScreenMode(int width, int height, bool rotation, int bitMode);

// Position of cell (x, y) in the hardware order of a text-mode map: 32 x 32 blocks, blocks
// row-major, each block row-major.
inline int HardwareOrderIndex(int x, int y, int width) {
  return ((y / 32) * (width / 32) + x / 32) * 1024 + (y % 32) * 32 + (x % 32);
}

// Index of cell (x, y) in the map data of a file of `version` (the entry index for the map;
// `forMask` gives the index of its clear-mask bit, which version 1 orders like version 2).
int ScreenEntryIndex(int version, bool forMask, int x, int y, int width, int height, bool rotation);

// The map data as the console reads it (clear cells as the clear code), and the clear mask
// of the same entries when `mask` is given.
void EncodeScreenMap(const std::vector<ScrCell>& cells, int width, int height, bool rotation, const ScrCell& clearCode,
                     Bytes& out, Bytes* mask = nullptr);

// A whole file. `storedLink` null: no "LINK" chunk.
void EncodeScreenFile(const ScreenFileData& data, const std::string* storedLink, Bytes& out);

// Reads a whole file; nothing in `out` is meaningful unless the result is Ok.
ScreenFileStatus DecodeScreenFile(const Bytes& file, ScreenFileData& out);

}  // namespace zq
