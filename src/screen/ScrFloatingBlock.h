#pragma once
// The block of cells a screen holds while it is selected or being placed: drawn over the map,
// written into it only when committed.
#include "chardata/PixelRect.h"
#include "screen/CScrMap.h"

namespace zq {

struct ScrFloatingBlock {
  CScrMap cells;           // its own cells, presence flags and picture
  PixelRect target;        // where it lies over the map (inclusive cells); may be larger than the
                           // block (it repeats) and may reach outside the map
  PixelRect source;        // the target when the block was lifted or pasted
  bool unchanged = false;  // lifted and untouched: the map under it still holds its cells

  int Width() const { return cells.Width(); }
  int Height() const { return cells.Height(); }
  // The block cell that lands on map cell (x, y) of the target.
  const ScrCell& TileAt(int x, int y) const;
};

}  // namespace zq
