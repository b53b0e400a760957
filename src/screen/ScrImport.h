#pragma once
// The older console tool's ".scr" screen: 4096 little-endian entries (character bits 0-9,
// palette bits 10-12, priority bit 13, flips bits 14 and 15) in four 32 x 32 blocks, top-left,
// top-right, bottom-left, bottom-right.
#include <vector>

#include "common/ByteOrder.h"
#include "framework/Geometry.h"
#include "screen/ScrCell.h"

namespace zq {

inline constexpr size_t kScrFileBytes = 8192;
inline constexpr int kScrSide = 64;

// The cell of entry k.
CPoint ScrEntryCell(int k);
// Old character number o (0-1023) to the number in a 32-column character sheet: the two
// 512-character halves become the left and right 16 columns.
int ScrCharacterNumber(int o);
// Fills 64 x 64 row-major cells (all start clear); the entries a short file lacks leave their
// cells clear. Returns how many entries were read.
int DecodeScrFile(const Bytes& data, std::vector<ScrCell>& cells);

}  // namespace zq
