#pragma once
// The character palette window's view: the chosen character document's characters at zoom 3
// with the grid, read-only, and a rectangle of cells selected by dragging. Pressing inside the
// selection and moving drags the picked characters out, as a character window's selection is
// dragged, so that screens and OBJ editors place them.
#include "chardata/CCharPainter.h"
#include "chardata/PixelRect.h"
#include "framework/CView.h"

namespace zq {

class CChrPaletteDoc;

class CChrPaletteView : public CView {
public:
  static constexpr int kZoom = 3;
  static constexpr int kCellPixels = 8 * kZoom;
  static constexpr int kDragThreshold = 3;

  CChrPaletteDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;

  void OnLButtonDown(unsigned flags, CPoint p) override;
  void OnMouseMove(unsigned flags, CPoint p) override;
  void OnLButtonUp(unsigned flags, CPoint p) override;
  void EndDrag(DropEffect effect) override;
  // Copy puts the picked cells on the clipboard as a character window's copy does; the sheet
  // is read-only, so Cut stays off.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  bool Dragging() const { return m_dragging; }
  bool SelectionShown() const { return m_shown; }
  // The selected cells, normalised once the button is released.
  PixelRect Selection() const { return PixelRect(m_column1, m_row1, m_column2, m_row2); }

private:
  // The cell under a client point, kept inside the bank's 32 x 32 cells.
  CPoint CellAt(CPoint client) const;
  bool InSelection(CPoint cell) const;
  void StartSelection(CPoint cell);

  bool m_dragging = false;
  bool m_shown = false;
  int m_column1 = 0, m_row1 = 0, m_column2 = 0, m_row2 = 0;
  // A press inside the selection: a move beyond the threshold drags the picked cells out.
  bool m_pickArmed = false;
  CPoint m_pressClient{0, 0};
  CCharPainter m_painter;
};

}  // namespace zq
