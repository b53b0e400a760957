/*
 * Binds a view to one document, keeps the scroll position inside the scrollable range and hands a
 * drag the view offered to the window system.
 */
#include "framework/CView.h"

#include <algorithm>

#include "framework/CDocument.h"

namespace zq {

CView::~CView() { DetachDocument(); }

void CView::AttachDocument(CDocument* doc) {
  // The old document drops this view before the new pointer is stored.
  DetachDocument();
  m_document = doc;
  if (doc) doc->AddView(this);
}

void CView::DetachDocument() {
  if (m_document) m_document->RemoveView(this);
  m_document = nullptr;
}

void CView::SetScrollSizes(CSize total, CSize page, CSize line) {
  m_scroll.total = total;
  m_scroll.page = page;
  m_scroll.line = line;
  // The current position is clamped again against the new total size.
  ScrollToPosition(m_scroll.pos);
  if (m_host) m_host->ScrollStateChanged();
}

void CView::ScrollToPosition(CPoint pos) {
  CSize client = ClientSize();
  int maxX = std::max(0, m_scroll.total.cx - client.cx);
  int maxY = std::max(0, m_scroll.total.cy - client.cy);
  // Total 1000 wide in a 400-wide client gives maxX 600, so x 700 becomes 600.
  CPoint p{std::clamp(pos.x, 0, maxX), std::clamp(pos.y, 0, maxY)};
  // An unchanged position makes no host calls.
  if (p.x == m_scroll.pos.x && p.y == m_scroll.pos.y) return;
  m_scroll.pos = p;
  if (m_host) {
    m_host->ScrollStateChanged();
    m_host->Invalidate(nullptr);
  }
}

bool CView::TakePendingDrag(CDataObject& data) {
  if (!m_dragPending) return false;
  // The data move out before CancelPendingDrag clears the pending object.
  data = std::move(m_pendingDrag);
  CancelPendingDrag();
  OnDragTaken();
  return true;
}

}  // namespace zq
