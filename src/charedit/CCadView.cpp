#include "charedit/CCadView.h"

#include "charedit/CCadDoc.h"
#include "framework/CDrawContext.h"

#include <algorithm>
#include <cstring>

namespace zq {

CCadDoc* CCadView::GetDocument() const { return static_cast<CCadDoc*>(CView::GetDocument()); }

void CCadView::OnInitialUpdate() {
  SetZoom(m_zoom);
  CView::OnInitialUpdate();
}

void CCadView::SetZoom(int zoom) {
  m_zoom = zoom < 1 ? 1 : (zoom > 16 ? 16 : zoom);
  const int side = 256 * m_zoom;
  SetScrollSizes(CSize(side, side), CSize(side / 4, side / 4), CSize(8 * m_zoom, 8 * m_zoom));
  Invalidate();
}

void CCadView::OnUpdate(CView*, int, const void*) { Invalidate(); }

void CCadView::OnDraw(CDrawContext& dc) {
  CCadDoc* doc = GetDocument();
  const int side = 256 * m_zoom;
  CRect all(0, 0, side, side);
  CRect clip = dc.ClipBox();
  if (!doc || !doc->HasData()) {
    dc.FillRect(clip, RGB(128, 128, 128));
    return;
  }
  // Only the cells the clip box touches are copied.
  CRect cells = Intersection(clip, all);
  if (!cells.IsEmpty()) {
    const CCharBank& bank = doc->Bank();
    CRect src(cells.left / m_zoom, cells.top / m_zoom, (cells.right + m_zoom - 1) / m_zoom,
              (cells.bottom + m_zoom - 1) / m_zoom);
    CRect dst(src.left * m_zoom, src.top * m_zoom, src.right * m_zoom, src.bottom * m_zoom);
    // The table sits at an odd offset inside the bitmap buffer; copy it aligned.
    uint32_t table[256];
    std::memcpy(table, bank.ColorTable(), sizeof table);
    dc.BlitIndexed8(dst, bank.Row(0), bank.Stride(), true, src, table);
  }
  // Outside the bank: the window's background.
  if (clip.right > side) dc.FillRect(CRect(side, clip.top, clip.right, clip.bottom), RGB(128, 128, 128));
  if (clip.bottom > side) dc.FillRect(CRect(clip.left, side, std::min(clip.right, side), clip.bottom), RGB(128, 128, 128));
}

}  // namespace zq
