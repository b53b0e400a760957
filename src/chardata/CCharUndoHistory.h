#pragma once
// The undo and redo lists of a character document. A step keeps only the characters that
// changed since the checkpoint before it (65 bytes each, read from the snapshot bank) and the
// floating selection as it was at that same checkpoint (with the pixels under it), so that
// undo gives back exactly the picture and selection the user had then.
// The history itself only keeps steps and positions; the document decides what goes in them.
#include <cstddef>
#include <memory>
#include <vector>

#include "chardata/CCharBank.h"
#include "chardata/PixelRect.h"
#include "common/ByteOrder.h"

namespace zq {

struct CharUndoStep {
  // ReadCharacters layout of cellRect; empty when the step holds no characters.
  Bytes cells;
  PixelRect cellRect;
  // The floating image's pixels row by row (empty when there was none), its size.
  Bytes floatingImage;
  int floatingWidth = 0;
  int floatingHeight = 0;
  // Where the floating image was shown and where it was lifted from, in bank pixels.
  PixelRect floatingRect;
  PixelRect sourceRect;
  // The bank's pixels under the floating image (empty when it was not drawn in), and where
  // they belong (right and bottom exclusive).
  Bytes liftedPixels;
  CRect liftRect;
  bool floatingPresent = false;
  bool movePending = false;
  bool modified = false;
  bool eightBySixteen = false;

  bool HasCells() const { return !cells.empty(); }
  size_t MemoryBytes() const { return cells.size() + floatingImage.size() + liftedPixels.size() + sizeof(*this); }
};

class CCharUndoHistory {
public:
  // The empty dirty rectangle: any cell widens it to exactly that cell.
  static constexpr PixelRect kEmptyDirty{0x7FFF, 0x7FFF, -1, -1};

  // Widens the dirty rectangle (cells) to include the given cells.
  void MarkDirty(int column1, int row1, int column2, int row2);
  void MarkDirty(const PixelRect& cells) { MarkDirty(cells.x1, cells.y1, cells.x2, cells.y2); }
  const PixelRect& Dirty() const { return m_dirty; }
  bool IsDirtyEmpty() const { return m_dirty.IsEmpty(); }
  void SetDirty(const PixelRect& cells) { m_dirty = cells; }
  void ClearDirty() { m_dirty = kEmptyDirty; }

  // Appends a step made by a checkpoint: the steps that were undone are dropped, and so is
  // the whole redo list. The undo position becomes the number of steps.
  void Record(std::unique_ptr<CharUndoStep> step);

  // Steps that can be undone; redo entries (-1 once the list was cleared by a new step).
  int UndoPosition() const { return m_undoPos; }
  int RedoPosition() const { return m_redoPos; }
  bool CanUndo() const { return m_undoPos > 0; }
  bool CanRedo() const { return m_redoPos > 0; }

  // Moves the undo position back by one and returns that step, which stays in the list so
  // that a redo can move forward over it again; nullptr when nothing can be undone.
  const CharUndoStep* StepBack();
  // Appends the step an undo made to get back to where it started.
  void PushRedo(std::unique_ptr<CharUndoStep> step);
  // Takes the last redo step out and moves the undo position forward over its undo step;
  // nullptr when nothing can be redone.
  std::unique_ptr<CharUndoStep> TakeRedo();

  // Empties both lists and the dirty rectangle.
  void Clear();

  size_t UndoCount() const { return m_undo.size(); }
  size_t RedoCount() const { return m_redo.size(); }
  const CharUndoStep* UndoStepAt(size_t i) const { return i < m_undo.size() ? m_undo[i].get() : nullptr; }
  // Bytes held by every step of both lists.
  size_t MemoryBytes() const;

  // The bank's ReadCharacters bytes of a cell rectangle, row by row with whole-row copies
  // (a checkpoint after a full-bank change reads every character).
  static void ReadCells(const CCharBank& bank, const PixelRect& cells, Bytes& out);
  // A canvas's pixel values row by row, one byte each.
  static void ReadImage(const CCharCanvas& image, Bytes& out);

private:
  std::vector<std::unique_ptr<CharUndoStep>> m_undo;
  std::vector<std::unique_ptr<CharUndoStep>> m_redo;
  int m_undoPos = 0;
  int m_redoPos = -1;
  PixelRect m_dirty = kEmptyDirty;
};

}  // namespace zq
