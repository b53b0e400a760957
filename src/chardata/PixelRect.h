#pragma once
// A rectangle of bank pixels or cells with inclusive corners, as the drawing primitives return
// it. x2 < x1 (or y2 < y1) means nothing was touched.
#include <algorithm>

#include "framework/Geometry.h"

namespace zq {

struct PixelRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;

  constexpr PixelRect() = default;
  constexpr PixelRect(int x1_, int y1_, int x2_, int y2_) : x1(x1_), y1(y1_), x2(x2_), y2(y2_) {}

  constexpr bool IsEmpty() const { return x2 < x1 || y2 < y1; }
  constexpr int Width() const { return x2 - x1 + 1; }
  constexpr int Height() const { return y2 - y1 + 1; }

  PixelRect Normalized() const {
    return PixelRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  }
  // The smallest rectangle holding both; an empty operand does not count.
  void Union(const PixelRect& o) {
    if (o.IsEmpty()) return;
    if (IsEmpty()) {
      *this = o;
      return;
    }
    x1 = std::min(x1, o.x1);
    y1 = std::min(y1, o.y1);
    x2 = std::max(x2, o.x2);
    y2 = std::max(y2, o.y2);
  }
  // The same area in the framework's convention (right and bottom exclusive).
  CRect ToCRect() const { return IsEmpty() ? CRect() : CRect(x1, y1, x2 + 1, y2 + 1); }

  constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace zq
