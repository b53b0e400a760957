/*
 * Keeps undo steps in one list with a position into it, and redo steps in another. Undoing only
 * moves the position back, so the step stays there for a redo to pass over again. Recording a new
 * step cuts off whatever had been undone. A dirty cell rectangle collects the cells changed since
 * the last checkpoint. ReadCells and ReadImage copy bank cells and canvas pixels into the bytes
 * that steps store.
 */
#include "chardata/CCharUndoHistory.h"

#include <algorithm>
#include <cstring>

namespace zq {

void CCharUndoHistory::MarkDirty(int column1, int row1, int column2, int row2) {
  // Starting from kEmptyDirty, marking cell (3, 2) alone gives min(0x7FFF, 3) = 3 and max(-1, 3) =
  // 3 on each side, so the rectangle is exactly that cell.
  m_dirty.x1 = std::min(m_dirty.x1, column1);
  m_dirty.y1 = std::min(m_dirty.y1, row1);
  m_dirty.x2 = std::max(m_dirty.x2, column2);
  m_dirty.y2 = std::max(m_dirty.y2, row2);
}

void CCharUndoHistory::Record(std::unique_ptr<CharUndoStep> step) {
  // With five steps and the position at 3 after two undos, the list is cut to three, then the new
  // step makes it four and the position 4.
  if (size_t(m_undoPos) < m_undo.size()) m_undo.resize(size_t(m_undoPos));
  if (m_redoPos >= 0) {
    m_redo.clear();
    m_redoPos = -1;
  }
  m_undo.push_back(std::move(step));
  m_undoPos = int(m_undo.size());
}

const CharUndoStep* CCharUndoHistory::StepBack() {
  if (m_undoPos <= 0) return nullptr;
  --m_undoPos;
  return m_undo[size_t(m_undoPos)].get();
}

void CCharUndoHistory::PushRedo(std::unique_ptr<CharUndoStep> step) {
  m_redo.push_back(std::move(step));
  m_redoPos = int(m_redo.size());
}

std::unique_ptr<CharUndoStep> CCharUndoHistory::TakeRedo() {
  if (m_redoPos < 1 || m_redo.empty()) return nullptr;
  --m_redoPos;
  // The undo position moves forward only while a step lies beyond it to move over.
  if (size_t(m_undoPos) < m_undo.size()) ++m_undoPos;
  std::unique_ptr<CharUndoStep> r = std::move(m_redo[size_t(m_redoPos)]);
  m_redo.erase(m_redo.begin() + m_redoPos);
  return r;
}

void CCharUndoHistory::Clear() {
  m_undo.clear();
  m_redo.clear();
  m_undoPos = 0;
  m_redoPos = -1;
  ClearDirty();
}

size_t CCharUndoHistory::MemoryBytes() const {
  size_t n = 0;
  for (const auto& s : m_undo) n += s->MemoryBytes();
  for (const auto& s : m_redo) n += s->MemoryBytes();
  return n;
}

void CCharUndoHistory::ReadCells(const CCharBank& bank, const PixelRect& cells, Bytes& out) {
  const bool inside = !cells.IsEmpty() && cells.x1 >= 0 && cells.y1 >= 0 && cells.x2 < bank.WidthInChars() &&
                      cells.y2 < bank.HeightInChars();
  // A rectangle that reaches outside the bank, or a bank that is not 8-bit, is read through
  // ReadCharacters instead.
  if (!inside || bank.BitCount() != 8) {
    bank.ReadCharacters(out, cells.x1, cells.y1, cells.x2, cells.y2);
    return;
  }
  const size_t w = size_t(cells.Width()), h = size_t(cells.Height());
  // Appended rather than resized and overwritten: the record is written once, not zeroed first.
  out.clear();
  out.reserve(w * h * CCharBank::kCellRecordSize);
  for (int y = cells.y1 * 8; y <= cells.y2 * 8 + 7; ++y) {
    const uint8_t* row = bank.Row(y) + cells.x1 * 8;
    out.insert(out.end(), row, row + w * 8);
  }
  // The attribute bytes follow all the pixel rows, one per cell and row by row; bitMode 2 with
  // palette 5 gives 37.
  for (int row = cells.y1; row <= cells.y2; ++row)
    for (int column = cells.x1; column <= cells.x2; ++column) {
      const CharAttr& a = bank.Attr(column, row);
      out.push_back(uint8_t(a.bitMode * 16 + (a.palette & 15)));
    }
}

void CCharUndoHistory::ReadImage(const CCharCanvas& image, Bytes& out) {
  const int w = image.Width(), h = image.Height();
  out.resize(size_t(w) * size_t(h));
  if (out.empty()) return;
  if (image.BitCount() != 8) {
    image.ReadPixels(out.data(), 0, 0, w - 1, h - 1);
    return;
  }
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + size_t(y) * size_t(w), image.Row(y), size_t(w));
}

}  // namespace zq
