#pragma once
// Whether two blocks of pixels show the same character, also when one is the other mirrored:
// condensing finds copies of a character with it, and a character image is matched against
// the bank with it.
namespace zq {

class CCharCanvas;

// How the first block matches the second, tried in this order.
enum FlipMatch : int {
  kFlipMatchNone = 0,
  kFlipMatchSame = 1,
  kFlipMatchVertical = 2,    // the first mirrored top-bottom
  kFlipMatchHorizontal = 3,  // the first mirrored left-right
  kFlipMatchBoth = 4,        // the first mirrored both ways
};

// Compares the width x height block of `first` at (x1, y1) with that of `second` at (x2, y2),
// each pixel under `mask` (the colour nibble of 4-bit characters, all 8 bits of 8-bit ones).
FlipMatch CompareWithFlips(const CCharCanvas& first, int x1, int y1, const CCharCanvas& second, int x2, int y2,
                           int width, int height, int mask);

}  // namespace zq
