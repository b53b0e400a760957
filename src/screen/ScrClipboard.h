#pragma once
// The clipboard and drag forms of a block of screen cells: "ZQ.CADscrdata" (and its twin
// "ZQ.CADscronlydata", whose character numbers are already in the receiving screen's unit) and
// the "ZQ.CAD" rectangle that always travels with it. All numbers little-endian.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace zq {

inline constexpr const char* kFormatScrData = "ZQ.CADscrdata";
inline constexpr const char* kFormatScrOnlyData = "ZQ.CADscronlydata";
inline constexpr const char* kFormatCadRect = "ZQ.CAD";

// One 24-byte cell record.
struct ScrBlockRecord {
  uint16_t character = 0;  // in 4-bit character slots (an 8-bit number doubled)
  uint16_t bitMode = 2;    // of the source: 2 or 3
  int32_t x = 0;           // pixel position within the block (0 from a screen)
  int32_t y = 0;
  int16_t priority = 0;
  uint8_t palette = 0;
  uint8_t hflip = 0;
  uint8_t vflip = 0;
  uint8_t clear = 0;
};

struct ScrBlock {
  static constexpr size_t kHeaderBytes = 528;
  static constexpr size_t kRecordBytes = 24;
  static constexpr size_t kPathBytes = 260;
  // Blocks larger than this many cells each way are refused (twice the largest map).
  static constexpr int kMaxSide = 256;

  int width = 0;
  int height = 0;
  std::string path0;                    // character file of the block
  std::string path1;                    // second character file (empty from a character window)
  std::vector<ScrBlockRecord> records;  // width*height, row-major

  const ScrBlockRecord& At(int x, int y) const { return records[size_t(y) * size_t(width) + size_t(x)]; }
};

// (width*height + 23) * 24 bytes; paths longer than 259 characters are cut.
Bytes EncodeScrBlock(const ScrBlock& block);
// False for a block whose size does not fit its bytes (or is not positive).
bool DecodeScrBlock(const Bytes& data, ScrBlock& out);

// The "ZQ.CAD" rectangle: left and top relative to the grab point, width and height in pixels
// minus 1, and a flag (1 from a screen).
struct CadRect {
  // Offsets beyond this many pixels, and sizes beyond it or below -1, are refused.
  static constexpr int32_t kMaxReach = 1 << 20;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t flag = 0;
};

Bytes EncodeCadRect(const CadRect& rect);
// False, leaving `out` alone, for fewer than 20 bytes or numbers beyond kMaxReach.
bool DecodeCadRect(const Bytes& data, CadRect& out);

}  // namespace zq
