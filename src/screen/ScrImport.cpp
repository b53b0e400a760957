/*
 * Decodes the older console tool's 8192-byte screen into a 64 x 64 cell map, remapping positions
 * and character numbers.
 */
#include "screen/ScrImport.h"

#include "framework/ReadDocumentFile.h"

namespace zq {

static_assert(kLargestScrFile == kScrFileBytes);

CPoint ScrEntryCell(int k) {
  // Entry 1500 is in block 1 (top-right) at index 476, which lands on cell (60, 14).
  const int block = k / 1024, i = k % 1024;
  return CPoint(i % 32 + 32 * (block % 2), i / 32 + 32 * (block / 2));
}

int ScrCharacterNumber(int o) {
  // For example, o = 600 gives 32 * 5 + 16 + 8 = 184.
  if (o < 512) return 32 * (o / 16) + o % 16;
  return 32 * ((o - 512) / 16) + 16 + o % 16;
}

int DecodeScrFile(const Bytes& data, std::vector<ScrCell>& cells) {
  cells.assign(size_t(kScrSide) * kScrSide, ScrCell::Cleared());
  // Bytes past 8192 and an odd trailing byte are ignored.
  const int entries = int((data.size() < kScrFileBytes ? data.size() : kScrFileBytes) / 2);
  for (int k = 0; k < entries; ++k) {
    const uint8_t lo = data[size_t(2 * k)], hi = data[size_t(2 * k + 1)];
    const CPoint p = ScrEntryCell(k);
    ScrCell& c = cells[size_t(p.y) * kScrSide + size_t(p.x)];
    c.character = uint16_t(ScrCharacterNumber((hi & 3) * 256 + lo));
    // The palette has three bits here, so only palettes 0-7 arise.
    c.palette = uint8_t((hi >> 2) & 7);
    c.priority = int16_t((hi >> 5) & 1);
    c.hflip = uint8_t((hi >> 6) & 1);
    c.vflip = uint8_t((hi >> 7) & 1);
    c.clear = 0;
  }
  return entries;
}

}  // namespace zq
