#pragma once
// The undo and redo lists of a screen: records of packed cells. Between records the history
// gathers the rectangle of cells that changed and keeps the map as it was at the last record
// (the undo base), so a record holds exactly the changed cells as they were before the step.
#include <cstdint>
#include <vector>

#include "chardata/PixelRect.h"
#include "screen/CScrMap.h"

namespace zq {

// A floating block as an undo record keeps it.
struct ScrUndoBlock {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> cells;  // packed
  std::vector<int16_t> priorities;
  bool unchanged = false;
  PixelRect target;
  PixelRect source;
};

struct ScrUndoRecord {
  int mapWidth = 0;
  int mapHeight = 0;
  bool modified = false;        // the document's modified mark before the step
  PixelRect region;             // empty: no cells
  std::vector<uint32_t> cells;  // packed, row-major over the region
  bool hasBlock = false;
  ScrUndoBlock block;
};

class CScrUndoHistory {
public:
  // Forgets both lists; the map becomes the undo base.
  void Reset(const CScrMap& map);
  // Keeps the base in step after the map changed without a record (size changes included).
  void Rebase(const CScrMap& map);

  // A cell set outside the undo steps (loading, set-up): the base takes it as well.
  void SetBaseCell(int x, int y, const ScrCell& cell);
  // Cells of the map changed since the last record (inclusive, normalized).
  void MarkChanged(const PixelRect& cells);
  const PixelRect& Changed() const { return m_changed; }

  // A record of the changed cells as the base has them, with `block`; empties the redo list
  // and brings the base up to date with `map`.
  void Take(const CScrMap& map, const ScrCell& clearCode, bool modifiedBefore, const ScrUndoBlock* block);

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  size_t UndoCount() const { return m_undo.size(); }
  size_t RedoCount() const { return m_redo.size(); }

  // Takes the last record of one list and puts `mirror` (the present state of the same cells
  // and block) on the other.
  ScrUndoRecord PopUndo() { return Pop(m_undo); }
  ScrUndoRecord PopRedo() { return Pop(m_redo); }
  void PushRedo(ScrUndoRecord r) { m_redo.push_back(std::move(r)); }
  void PushUndo(ScrUndoRecord r) { m_undo.push_back(std::move(r)); }

  // The present state of the map over a record's region (the whole map when its size differs
  // from the record's), for the mirror record.
  static ScrUndoRecord Capture(const CScrMap& map, const ScrCell& clearCode, const PixelRect& region, bool modified,
                               const ScrUndoBlock* block);

private:
  static ScrUndoRecord Pop(std::vector<ScrUndoRecord>& list);
  static ScrUndoRecord Pack(const std::vector<ScrCell>& cells, int width, int height, PixelRect region,
                            const ScrCell& clearCode, bool modified, const ScrUndoBlock* block);

  std::vector<ScrUndoRecord> m_undo;
  std::vector<ScrUndoRecord> m_redo;
  std::vector<ScrCell> m_base;
  int m_baseWidth = 0;
  int m_baseHeight = 0;
  PixelRect m_changed;
};

}  // namespace zq
