/*
 * Wraps a map cell's offset from the target's top-left into the block, so larger targets repeat
 * it.
 */
#include "screen/ScrFloatingBlock.h"

namespace zq {

const ScrCell& ScrFloatingBlock::TileAt(int x, int y) const {
  const int w = cells.Width(), h = cells.Height();
  const int bx = (x - target.x1) % w, by = (y - target.y1) % h;
  return cells.Cell(bx < 0 ? bx + w : bx, by < 0 ? by + h : by);
}

}  // namespace zq
