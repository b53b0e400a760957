#pragma once
// The 8 x 16 display mode stacks characters n and n + 1 (n even, below 256) in one column, as
// the console's tall OBJs read them. Switching the mode rearranges the cells of rows 0-15 so
// that every number below 256 keeps its character:
//   normal layout:  number n at (n mod 32, n div 32)
//   stacked layout: number n at ((n mod 32) div 2, (n div 32) x 2 + n mod 2)
// The stacked layout needs columns 0-15 of rows 8-15, whose characters (numbers 256 and up in
// the normal layout) are parked in columns 16-31 of rows 0-7, which the stacked layout leaves
// free; switching back brings them home, so the switch loses nothing.
#include "chardata/CCharBank.h"
#include "framework/Geometry.h"

namespace zq {

class CEightBySixteenLayout {
public:
  // Rows whose cells the switch may move.
  static constexpr int kRows = 16;

  // Where the character in `cell` goes when the layout changes to stacked (or back to normal).
  static CPoint Destination(CPoint cell, bool toStacked);
  // Moves every cell of rows 0-15 with its attribute record. False when memory ran out (the
  // bank is then unchanged).
  static bool Rearrange(CCharBank& bank, bool toStacked);
};

}  // namespace zq
