#pragma once
// The fourteen-number placement of an editor window: placement flags, show state, minimised
// and maximised positions, normal rectangle, scroll position, zoom and grid flag.
#include <array>
#include <string>

#include "framework/Geometry.h"

namespace zq {

struct CPlacement {
  int flags = 0;
  int showCmd = 1;  // 1 normal, 2 minimised, 3 maximised
  int minX = -1, minY = -1;
  int maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
  int scrollX = 0, scrollY = 0;
  int zoom = 0;
  int grid = 0;

  std::array<int, 14> ToArray() const;
  static CPlacement FromArray(const std::array<int, 14>& v);
  // "%i,%i,...": fourteen numbers joined by commas.
  std::string ToString() const;
  // False unless the text holds exactly fourteen numbers.
  static bool Parse(const std::string& text, CPlacement& out);
};

// Every restored window goes through here: a rectangle kept as it is when it fits, else made
// no larger than the area and moved wholly inside it (origin at 0, 0). An empty area or
// rectangle is returned unchanged; stored numbers of any size never overflow.
CRect FitInside(const CRect& rect, CSize area);

}  // namespace zq
