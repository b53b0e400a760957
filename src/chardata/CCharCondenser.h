#pragma once
// Condensing equal characters: within blocks of rows of columns 0-15, blank characters are
// dropped, the first occurrence of every character moves to the next free cell of its block
// and later copies (also mirrored ones) are cleared. Every character whose number changed is
// reported as a pair (old number, new entry); bit 14 of the entry asks for a vertical flip,
// bit 13 for a horizontal one, so that screens and OBJs can follow.
#include <utility>
#include <vector>

#include "chardata/CCharBank.h"

namespace zq {

struct CondenseResult {
  std::vector<int> oldNumbers;
  std::vector<int> newNumbers;
  bool Changed() const { return !oldNumbers.empty(); }
};

class CCharCondenser {
public:
  static constexpr int kFlipHorizontal = 0x2000;
  static constexpr int kFlipVertical = 0x4000;
  static constexpr int kColumns = 16;
  static constexpr int kRows = 24;

  // The row blocks of "CompressMode": 0 → 0-7, 8-15, 16-23; 1 → 0-15, 16-23; 2 → 0-7, 8-23.
  // Any other value counts as 0.
  static std::vector<std::pair<int, int>> Blocks(int compressMode);

  // Condenses the bank in place. In 8 x 16 mode a character is a pair of rows and numbers
  // below 256 follow the stacked layout. Characters are compared and moved only among cells
  // of the same bit mode (4-bit on colour nibbles, 8-bit on whole values); empty slots are
  // left alone.
  static CondenseResult Condense(CCharBank& bank, int compressMode, bool eightBySixteen, bool fullEightBit);

  // The number of a cell as the condensed lists count it.
  static int NumberOf(const CCharBank& bank, int column, int row, bool eightBySixteen, bool fullEightBit);
};

}  // namespace zq
