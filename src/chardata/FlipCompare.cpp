/*
 * Compares two pixel blocks of the same size under a mask, trying the plain block and then three
 * mirror images of the first, and returns the first orientation that matches.
 */
#include "chardata/FlipCompare.h"

#include "chardata/CCharCanvas.h"

namespace zq {

FlipMatch CompareWithFlips(const CCharCanvas& first, int x1, int y1, const CCharCanvas& second, int x2, int y2,
                           int width, int height, int mask) {
  auto same = [&](bool mirrorX, bool mirrorY) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Only the first block's coordinates are mirrored; the first mismatch ends that
        // orientation.
        int a = first.GetPixel(x1 + (mirrorX ? width - 1 - x : x), y1 + (mirrorY ? height - 1 - y : y));
        if ((a & mask) != (second.GetPixel(x2 + x, y2 + y) & mask)) return false;
      }
    return true;
  };
  // The first orientation that matches wins, so a block that is symmetric top to bottom reports
  // kFlipMatchSame, never kFlipMatchVertical.
  if (same(false, false)) return kFlipMatchSame;
  if (same(false, true)) return kFlipMatchVertical;
  if (same(true, false)) return kFlipMatchHorizontal;
  if (same(true, true)) return kFlipMatchBoth;
  return kFlipMatchNone;
}

}  // namespace zq
