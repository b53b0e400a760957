/*
 * Lays out an OBJ document's sequences as a grid of square cells, each the cell size plus two
 * margins wide. Each visible cell is drawn as a bevelled button, pressed when its sequence is
 * open, around a scaled preview. The layout is rebuilt from the host's options and the client
 * width on updates, and whenever a scroll finds the width changed; a flag stops it from
 * re-entering itself. A click maps through the scrolled grid back to a sequence and asks the host
 * to switch the document's first editor to it. The picture helpers are static and take all their
 * inputs as arguments.
 */
#include "obj/CObjListView.h"

#include <algorithm>

#include "framework/CDrawContext.h"
#include "obj/CObjDoc.h"

namespace zq {
namespace {

// The preview pictures hold the sequence origin at this point.
constexpr int kPreviewOrigin = 128;

// A function-local static default host, used when the view is given null, so m_host is never null.
IObjListHost& NeutralHost() {
  static IObjListHost host;
  return host;
}

}  // namespace

CObjListView::CObjListView(IObjListHost* host) : m_host(host ? host : &NeutralHost()) {}

CObjDoc* CObjListView::GetDocument() const { return dynamic_cast<CObjDoc*>(CView::GetDocument()); }

void CObjListView::OnInitialUpdate() { UpdateLayout(); }

void CObjListView::OnUpdate(CView* /*sender*/, int /*hint*/, const void* /*arg*/) { UpdateLayout(); }

// For example, width 500 and pitch 128 give 3 columns. A width under one pitch, or a pitch of 0 or
// less, gives 1.
int CObjListView::ColumnsFor(int clientWidth, int pitch) { return pitch > 0 ? std::max(1, clientWidth / pitch) : 1; }

CSize CObjListView::ScrollSizeFor(int pitch, int columns, int sequences) {
  columns = std::max(1, columns);
  // For example, pitch 128, 3 columns and 7 sequences give 384 by 128*2+16 = 272.
  return CSize(pitch * columns, pitch * std::max(1, sequences / columns) + 16);
}

void CObjListView::UpdateLayout() {
  // ScrollToPosition also checks this flag, so a scroll raised while the sizes are being set does
  // not start a second layout.
  if (m_layingOut) return;
  m_layingOut = true;
  // The pitch is the cell size plus a margin on each side; for example, cell size 96 gives 112.
  m_pitch = m_host->Options().cellSize + 2 * kCellMargin;
  m_layoutWidth = ClientSize().cx;
  m_columns = ColumnsFor(m_layoutWidth, m_pitch);
  const CObjDoc* doc = GetDocument();
  const int count = doc ? doc->SequenceCount() : 0;
  // One page is a full row of cells and two rows high; one line is one cell each way.
  SetScrollSizes(ScrollSizeFor(m_pitch, m_columns, count), CSize(m_pitch * m_columns, m_pitch * 2),
                 CSize(m_pitch, m_pitch));
  m_layingOut = false;
  Invalidate();
}

void CObjListView::ScrollToPosition(CPoint pos) {
  // Resizes reach this point. A width that differs from the last laid-out one triggers a new
  // layout before the scroll.
  if (!m_layingOut && ClientSize().cx != m_layoutWidth) UpdateLayout();
  CView::ScrollToPosition(pos);
}

CRect CObjListView::CellRect(int k) const {
  // Cells run row by row; for example, with 3 columns, k = 7 is column 1, row 2.
  const int column = k % m_columns, row = k / m_columns;
  return CRect(CPoint(column * m_pitch, row * m_pitch), CSize(m_pitch, m_pitch));
}

int CObjListView::CellAt(CPoint client) const {
  const CPoint p = ClientToLogical(client);
  // Points left of or above the grid hit no cell.
  if (p.x < 0 || p.y < 0) return -1;
  const int column = p.x / m_pitch;
  // Points right of the last column hit no cell.
  if (column >= m_columns) return -1;
  return (p.y / m_pitch) * m_columns + column;
}

void CObjListView::OnLButtonDown(unsigned /*flags*/, CPoint p) {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  const int k = CellAt(p);
  // Cells past the last sequence are ignored.
  if (k < 0 || k >= doc->SequenceCount()) return;
  // The host is asked to switch only when the first editor shows a different sequence.
  if (m_host->FirstEditorSequence(*doc) != k) m_host->SwitchFirstEditor(*doc, k);
  Invalidate();
}

void CObjListView::OnDraw(CDrawContext& dc) {
  const CRect clip = dc.ClipBox();
  // The whole clip box is filled with the face colour first, so any area past the grid shows it.
  dc.FillRect(clip, kFace);
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  const int count = doc->SequenceCount();
  const AnimeOptions options = m_host->Options();
  std::vector<int> all(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) all[size_t(n)] = n;
  // Every sequence shares one area built from the union of all bounding boxes, so all thumbnails
  // use the same area and scale.
  const CRect area = PictureArea(UnionOfBoxes(*doc, all), options.cellSize, options.autoMagnify, options.magnification);
  for (int k = 0; k < count; ++k) {
    CRect cell = CellRect(k);
    CRect visible = cell;
    if (!visible.Intersect(clip)) continue;
    // Sequences open in an editor are drawn as pressed buttons.
    DrawButtonBorder(dc, cell, doc->IsSequenceOpen(k));
    const CRect picture(cell.left + kCellMargin, cell.top + kCellMargin, cell.right - kCellMargin,
                        cell.bottom - kCellMargin);
    DrawSequencePicture(dc, *doc, k, area, picture);
  }
}

// ---------------------------------------------------------------------------------------------
// Sequence pictures

CRect CObjListView::PictureArea(const CRect& unionBox, int cellSize, bool autoMagnify, int magnification) {
  // Auto magnification squares the union box about its centre. For example, the box
  // (10,20)-(70,40) is 60x20, so the side is 60, the top is 20+(20-60)/2 = 0, and the result is
  // (10,0)-(70,60).
  if (autoMagnify && !unionBox.IsEmpty()) {
    const int side = std::max(unionBox.Width(), unionBox.Height());
    const int left = unionBox.left + (unionBox.Width() - side) / 2;
    const int top = unionBox.top + (unionBox.Height() - side) / 2;
    return CRect(left, top, left + side, top + side);
  }
  // A magnification under 1 counts as 1, and the side is at least 1. For example, 96 and 2 give
  // side 48, which is (-24,-24)-(24,24).
  const int side = std::max(1, cellSize / std::max(1, magnification));
  return CRect(-side / 2, -side / 2, side - side / 2, side - side / 2);
}

CRect CObjListView::UnionOfBoxes(const CObjDoc& doc, const std::vector<int>& sequences) {
  CRect u;
  for (int s : sequences)
    if (doc.HasSequence(s)) u.Union(doc.BoundingBox(s));
  return u;
}

void CObjListView::DrawSequencePicture(CDrawContext& dc, CObjDoc& doc, int seq, const CRect& area, const CRect& dest) {
  CRect visible = dest;
  // Nothing is drawn when the area is empty or the destination lies outside the clip box.
  if (area.IsEmpty() || !visible.Intersect(dc.ClipBox())) return;
  const CCharCanvas* preview = doc.PreviewImage(seq);
  const uint32_t face = ColorRefToPixel(kFace);
  // The visible part is scaled into a scratch surface (nearest dot) and copied in one piece.
  CSurface part(visible.Width(), visible.Height(), face);
  for (int y = visible.top; y < visible.bottom; ++y) {
    // Each destination row maps linearly into the area, then is shifted by kPreviewOrigin into
    // preview rows; int64_t keeps the product from overflowing. For example, area top -24 and
    // height 48 with destination height 96 map destination row 50 to -24 + 25 + 128 = 129.
    const int py = area.top + int(int64_t(y - dest.top) * area.Height() / dest.Height()) + kPreviewOrigin;
    const uint8_t* row = preview ? preview->Row(py) : nullptr;
    // A null row leaves that surface row in the face colour.
    if (!row) continue;
    uint32_t* out = part.Row(y - visible.top);
    for (int x = visible.left; x < visible.right; ++x) {
      const int px = area.left + int(int64_t(x - dest.left) * area.Width() / dest.Width()) + kPreviewOrigin;
      // Columns outside the preview's width keep the face colour.
      if (px < 0 || px >= preview->Width()) continue;
      const uint8_t* bgr = row + 3 * px;
      // The preview holds 3 bytes per dot in blue, green, red order; they are packed as
      // 0x00RRGGBB.
      out[x - visible.left] = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
    }
  }
  dc.Blit32(visible.left, visible.top, part);
}

void CObjListView::DrawButtonBorder(CDrawContext& dc, const CRect& r, bool pressed) {
  // Pressed swaps the light and dark colours, so the edge looks sunken. The outer ring uses light
  // and dark; the inner ring uses face and shadow.
  const COLORREF outerLit = pressed ? kDark : kLight, outerShade = pressed ? kLight : kDark;
  const COLORREF innerLit = pressed ? kShadow : kFace, innerShade = pressed ? kFace : kShadow;
  // The lines end at right-1 and bottom-1, so the edge stays inside the rectangle.
  dc.SolidLine(r.left, r.top, r.right - 1, r.top, outerLit);
  dc.SolidLine(r.left, r.top, r.left, r.bottom - 1, outerLit);
  dc.SolidLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1, outerShade);
  dc.SolidLine(r.right - 1, r.top, r.right - 1, r.bottom - 1, outerShade);
  // The inner ring sits one dot inside the outer one.
  dc.SolidLine(r.left + 1, r.top + 1, r.right - 2, r.top + 1, innerLit);
  dc.SolidLine(r.left + 1, r.top + 1, r.left + 1, r.bottom - 2, innerLit);
  dc.SolidLine(r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, innerShade);
  dc.SolidLine(r.right - 2, r.top + 1, r.right - 2, r.bottom - 2, innerShade);
}

}  // namespace zq
