#pragma once
// The 8 x 16 display mode stacks characters n and n + 1 (n even, below 256) in one column, as
// the console's tall OBJs read them. Switching the mode rearranges the cells of rows 0-15 so
// that every number below 256 keeps its character:
//   normal layout:  number n at (n mod 32, n div 32)
//   stacked layout: number n at ((n mod 32) div 2, (n div 32) x 2 + n mod 2)
// The stacked layout needs columns 0-15 of rows 8-15, whose characters (numbers 256 and up in
// the normal layout) are parked in columns 16-31 of rows 0-7, which the stacked layout leaves
// free; switching back brings them home, so the switch loses nothing.
//
// The stacked layout is only what the artist sees. Everything that leaves the document (files,
// character numbers on the clipboard, in screens, OBJs and live packets) uses the console's
// order, which ConsoleCell and ConsoleCopy give back. The layout is a plain permutation of
// cells, so it needs cells of one size in rows 0-15: all 4-bit characters, or the 8-bit
// characters of a full 8-bit bank (CanArrange).
#include <memory>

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
  // Whether rows 0-15 can be stacked and keep every character's number.
  static bool CanArrange(const CCharBank& bank, bool fullEightBit);
  // The cell a shown (stacked) cell has in the console's order, and the reverse.
  static CPoint ConsoleCell(CPoint shown) { return Destination(shown, false); }
  static CPoint ShownCell(CPoint console) { return Destination(console, true); }
  // A copy of a stacked bank in the console's order, with its kind, footer and colours, for
  // writing files; nullptr when memory ran out.
  static std::unique_ptr<CCharBank> ConsoleCopy(const CCharBank& shown);
};

}  // namespace zq
