/*
 * Builds undo and redo records for a screen map by keeping a base copy of the cells as they were
 * at the last record. Edits report their rectangles through MarkChanged. Take packs the base's
 * cells over the gathered rectangle into an undo record, clears the redo list, and copies those
 * cells from the map into the base. Pack is shared by Take and Capture, and Pop removes the last
 * record of a list.
 */
#include "screen/CScrUndoHistory.h"

#include <algorithm>

namespace zq {
namespace {

PixelRect Clip(PixelRect r, int width, int height) {
  // An empty rectangle, or one left empty after clipping, becomes the default empty PixelRect.
  if (r.IsEmpty()) return PixelRect();
  r.x1 = std::max(r.x1, 0);
  r.y1 = std::max(r.y1, 0);
  r.x2 = std::min(r.x2, width - 1);
  r.y2 = std::min(r.y2, height - 1);
  return r.IsEmpty() ? PixelRect() : r;
}

}  // namespace

void CScrUndoHistory::Reset(const CScrMap& map) {
  m_undo.clear();
  m_redo.clear();
  Rebase(map);
}

void CScrUndoHistory::Rebase(const CScrMap& map) {
  m_base = map.Cells();
  m_baseWidth = map.Width();
  m_baseHeight = map.Height();
  m_changed = PixelRect();
}

void CScrUndoHistory::SetBaseCell(int x, int y, const ScrCell& cell) {
  // Coordinates outside the base are ignored.
  if (x >= 0 && y >= 0 && x < m_baseWidth && y < m_baseHeight)
    m_base[size_t(y) * size_t(m_baseWidth) + size_t(x)] = cell;
}

// Each rectangle is clipped to the base's size before it is merged, so the gathered rectangle
// always indexes the base safely.
void CScrUndoHistory::MarkChanged(const PixelRect& cells) { m_changed.Union(Clip(cells, m_baseWidth, m_baseHeight)); }

ScrUndoRecord CScrUndoHistory::Pack(const std::vector<ScrCell>& cells, int width, int height, PixelRect region,
                                    const ScrCell& clearCode, bool modified, const ScrUndoBlock* block) {
  ScrUndoRecord r;
  r.mapWidth = width;
  r.mapHeight = height;
  r.modified = modified;
  // The region is clipped against the size passed in, which Capture gets from the map and Take
  // gets from the base.
  r.region = Clip(region, width, height);
  if (!r.region.IsEmpty()) {
    r.cells.reserve(size_t(r.region.Width()) * size_t(r.region.Height()));
    for (int y = r.region.y1; y <= r.region.y2; ++y)
      for (int x = r.region.x1; x <= r.region.x2; ++x)
        r.cells.push_back(PackCell(cells[size_t(y) * size_t(width) + size_t(x)], clearCode));
  }
  if (block) {
    r.hasBlock = true;
    // The block is copied into the record, so the caller's block can change afterwards.
    r.block = *block;
  }
  return r;
}

void CScrUndoHistory::Take(const CScrMap& map, const ScrCell& clearCode, bool modifiedBefore,
                           const ScrUndoBlock* block) {
  m_undo.push_back(Pack(m_base, m_baseWidth, m_baseHeight, m_changed, clearCode, modifiedBefore, block));
  m_redo.clear();
  // The base follows the map over the recorded cells.
  if (m_baseWidth != map.Width() || m_baseHeight != map.Height()) {
    Rebase(map);
    return;
  }
  // Only the recorded rectangle can differ between the base and the map, so only it is copied.
  if (!m_changed.IsEmpty())
    for (int y = m_changed.y1; y <= m_changed.y2; ++y)
      for (int x = m_changed.x1; x <= m_changed.x2; ++x)
        m_base[size_t(y) * size_t(m_baseWidth) + size_t(x)] = map.Cell(x, y);
  m_changed = PixelRect();
}

ScrUndoRecord CScrUndoHistory::Capture(const CScrMap& map, const ScrCell& clearCode, const PixelRect& region,
                                       bool modified, const ScrUndoBlock* block) {
  return Pack(map.Cells(), map.Width(), map.Height(), region, clearCode, modified, block);
}

ScrUndoRecord CScrUndoHistory::Pop(std::vector<ScrUndoRecord>& list) {
  // The list must not be empty, since back() on an empty vector is undefined.
  ScrUndoRecord r = std::move(list.back());
  list.pop_back();
  return r;
}

}  // namespace zq
