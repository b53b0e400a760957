/*
 * Paints the chosen character document's bank at zoom 3 and tracks a cell selection with the
 * mouse. A press outside the selection starts a new selection, and its release normalises the
 * corners and passes them to the document through SetPickedCells. A press inside an existing pick
 * arms a drag instead: a move beyond kDragThreshold builds the pick data through the document and
 * offers it as a drag, while a release without moving selects the one cell. Copy uses the same
 * pick data; Cut is taken as handled and is kept disabled.
 */
#include "charedit/CChrPaletteView.h"

#include <algorithm>
#include <cstdlib>

#include "charedit/CCadDoc.h"
#include "charedit/CChrPaletteDoc.h"
#include "charedit/CChrPaletteFrm.h"
#include "framework/CCmdTarget.h"
#include "framework/CDrawContext.h"
#include "framework/ClipboardCommand.h"

namespace zq {

CChrPaletteDoc* CChrPaletteView::GetDocument() const { return dynamic_cast<CChrPaletteDoc*>(CView::GetDocument()); }

void CChrPaletteView::OnInitialUpdate() {
  // The whole bank of 32 x 32 characters; a page is eight characters, a line one.
  SetScrollSizes(CSize{256 * kZoom, 256 * kZoom}, CSize{64 * kZoom, 64 * kZoom}, CSize{8 * kZoom, 8 * kZoom});
  // With the fixed layout on, the window takes its place in it from the start.
  CChrPaletteDoc* doc = GetDocument();
  if (doc && doc->FixedLayoutOn()) {
    // The view scrolls back to the origin before the frame takes its fixed-layout place.
    ScrollToPosition(CPoint(0, 0));
    if (auto* frame = dynamic_cast<CChrPaletteFrm*>(GetParentFrame())) frame->SetFixedLayout(true);
  }
  CView::OnInitialUpdate();
}

void CChrPaletteView::OnUpdate(CView*, int hint, const void*) {
  // The list's changes go to the frame's bar; every other hint repaints.
  if (hint != CChrPaletteDoc::kHintList) {
    Invalidate();
    return;
  }
  if (auto* frame = dynamic_cast<CChrPaletteFrm*>(GetParentFrame())) frame->ListChanged();
}

void CChrPaletteView::OnDraw(CDrawContext& dc) {
  CChrPaletteDoc* doc = GetDocument();
  CCadDoc* chosen = doc ? doc->ChosenDocument() : nullptr;
  // With no chosen document the whole clipped area is filled with the button face colour.
  if (!chosen) {
    dc.FillRect(dc.ClipBox(), kButtonFaceColour);
    return;
  }
  const CGridSetting grid = doc->GridSetting();
  CharPaintScene s;
  s.bank = &chosen->Bank();
  s.zoom = kZoom;
  s.gridOn = true;
  s.characterGridColour = grid.thickGrid;
  s.dotGridColour = grid.thinGrid;
  s.dotGridMinZoom = grid.dotGridMinZoom;
  // The frame is drawn only once a selection exists; its inclusive cells become inclusive bank
  // pixels.
  if (m_shown) {
    const PixelRect cells = Selection().Normalized();
    s.selectionFrame = true;
    s.selection = PixelRect(cells.x1 * 8, cells.y1 * 8, cells.x2 * 8 + 7, cells.y2 * 8 + 7);
  }
  m_painter.Paint(dc, s);
}

CPoint CChrPaletteView::CellAt(CPoint client) const {
  const CPoint p = ClientToLogical(client);
  // A point left of or above the origin maps to cell 0, and one past the bank maps to 31. For
  // example, x = 100 gives 100 / 24 = 4, and x = 800 gives 33, which is clamped to 31.
  const auto cell = [](int v) { return std::clamp(v < 0 ? -1 : v / kCellPixels, 0, 31); };
  return CPoint(cell(p.x), cell(p.y));
}

bool CChrPaletteView::InSelection(CPoint cell) const {
  if (!m_shown) return false;
  const PixelRect r = Selection().Normalized();
  // The bounds are inclusive on all four sides.
  return cell.x >= r.x1 && cell.x <= r.x2 && cell.y >= r.y1 && cell.y <= r.y2;
}

void CChrPaletteView::StartSelection(CPoint cell) {
  // Capture keeps moves and the release arriving while the pointer is outside the window.
  if (Host()) Host()->SetMouseCapture(true);
  m_dragging = true;
  m_shown = true;
  m_column1 = m_column2 = cell.x;
  m_row1 = m_row2 = cell.y;
  Invalidate();
}

void CChrPaletteView::OnLButtonDown(unsigned, CPoint p) {
  // A second press during a selection drag is ignored.
  if (m_dragging) return;
  const CPoint cell = CellAt(p);
  CChrPaletteDoc* doc = GetDocument();
  // Arming also needs a stored pick and an open chosen document; otherwise the press starts a new
  // selection.
  if (InSelection(cell) && doc && doc->HasPickedCells() && doc->ChosenDocument()) {
    m_pickArmed = true;
    m_pressClient = p;
    return;
  }
  StartSelection(cell);
}

void CChrPaletteView::OnMouseMove(unsigned, CPoint p) {
  if (m_pickArmed) {
    // Movement within the threshold on both axes keeps the press armed.
    if (std::abs(p.x - m_pressClient.x) <= kDragThreshold && std::abs(p.y - m_pressClient.y) <= kDragThreshold) return;
    m_pickArmed = false;
    CDataObject data;
    const CPoint grab = ClientToLogical(m_pressClient);
    // The grab point goes from zoomed logical units to bank pixels, for example (75,30) becomes
    // (25,10).
    if (CChrPaletteDoc* doc = GetDocument(); doc && doc->MakePickData(data, CPoint(grab.x / kZoom, grab.y / kZoom)))
      OfferDrag(std::move(data));
    return;
  }
  if (!m_dragging) return;
  const CPoint cell = CellAt(p);
  // Staying on the same cell skips the repaint.
  if (cell.x == m_column2 && cell.y == m_row2) return;
  m_column2 = cell.x;
  m_row2 = cell.y;
  Invalidate();
}

void CChrPaletteView::OnLButtonUp(unsigned, CPoint p) {
  if (m_pickArmed) {
    // A click inside the selection without moving selects the one cell, as any click does.
    m_pickArmed = false;
    // The release handling below then runs with the same point, so the pick becomes that one cell.
    StartSelection(CellAt(p));
  }
  if (!m_dragging) return;
  if (Host()) Host()->SetMouseCapture(false);
  m_dragging = false;
  const CPoint cell = CellAt(p);
  m_column2 = cell.x;
  m_row2 = cell.y;
  // Normalising reorders the stored corners, so a drag from (5,5) to (2,3) is kept as (2,3)-(5,5).
  const PixelRect r = Selection().Normalized();
  m_column1 = r.x1;
  m_row1 = r.y1;
  m_column2 = r.x2;
  m_row2 = r.y2;
  if (CChrPaletteDoc* doc = GetDocument()) doc->SetPickedCells(true, r);
  Invalidate();
}

bool CChrPaletteView::OnCommand(int id) {
  // Cut counts as handled, so nothing else acts on it.
  if (id == ID_EDIT_CUT) return true;
  CChrPaletteDoc* doc = GetDocument();
  if (id != ID_EDIT_COPY || !doc) return false;
  const PixelRect cells = doc->PickedCells();
  return RunClipboardCommand(
      id, [&](CDataObject& data) { return doc->MakePickData(data, CPoint(cells.x1 * 8, cells.y1 * 8)); },
      [](CDataObject&) { return false; });
}

bool CChrPaletteView::OnUpdateCommand(CCmdUI& ui) {
  CChrPaletteDoc* doc = GetDocument();
  switch (ui.Id()) {
    // Copy is enabled only when a pick exists and its document is still open.
    case ID_EDIT_COPY: ui.Enable(doc && doc->HasPickedCells() && doc->ChosenDocument()); return true;
    case ID_EDIT_CUT: ui.Enable(false); return true;
    default: return false;
  }
}

void CChrPaletteView::EndDrag(DropEffect) {
  // The picked characters were copied; nothing here changes.
  m_pickArmed = false;
}

}  // namespace zq
