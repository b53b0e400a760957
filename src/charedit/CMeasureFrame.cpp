/*
 * Owns the three ruler bars of a measuring frame and sizes the frame window around its view. The
 * constructor creates the corner and the two rulers, and sends each bar's changes to the host's
 * RulerChanged with that bar's id. Unit, label interval, extent, origin and marker are always set
 * on both rulers together, x on the horizontal one and y on the vertical one. Window geometry goes
 * through the optional IMeasureFrameHost. Each move stores the placement with SetPlacement, so
 * WindowPlacement can still answer once no host is set.
 */
#include "charedit/CMeasureFrame.h"

#include <algorithm>
#include <cstdint>

#include "charedit/IMeasureFrameHost.h"
#include "framework/CView.h"

namespace zq {

CMeasureFrame::CMeasureFrame() {
  // Created in this order: the corner, the horizontal ruler, the vertical ruler.
  m_bars[kCorner] = std::make_unique<CRulerBar>(CRulerBar::kCorner, CSize(kBarSize, kBarSize));
  m_bars[kHorizontal] = std::make_unique<CRulerBar>(CRulerBar::kHorizontal, CSize(kInitialLength, kBarSize));
  m_bars[kVertical] = std::make_unique<CRulerBar>(CRulerBar::kVertical, CSize(kBarSize, kInitialLength));
  for (int id : {kCorner, kHorizontal, kVertical}) {
    // The handler reaches the host only while one is set; OnDestroy clears it.
    m_bars[id]->SetChangeHandler([this, id] {
      if (m_host) m_host->RulerChanged(id);
    });
  }
}

CMeasureFrame::~CMeasureFrame() = default;

bool CMeasureFrame::SetRulerUnit(int unit) {
  // Unlike the other setters, this one reports whether the rulers exist.
  if (!m_bars[kHorizontal] || !m_bars[kVertical]) return false;
  m_bars[kHorizontal]->SetUnit(unit);
  m_bars[kVertical]->SetUnit(unit);
  return true;
}

void CMeasureFrame::SetRulerLabelInterval(int n) {
  m_bars[kHorizontal]->SetLabelInterval(n);
  m_bars[kVertical]->SetLabelInterval(n);
}

void CMeasureFrame::SetRulerExtent(int width, int height) {
  m_bars[kHorizontal]->SetExtent(width);
  m_bars[kVertical]->SetExtent(height);
}

void CMeasureFrame::SetRulerOrigin(CPoint origin) {
  m_bars[kHorizontal]->SetOrigin(origin.x);
  m_bars[kVertical]->SetOrigin(origin.y);
}

void CMeasureFrame::SetRulerMarker(CPoint point) {
  m_bars[kHorizontal]->SetMarker(point.x);
  m_bars[kVertical]->SetMarker(point.y);
}

void CMeasureFrame::RecalcLayout(CSize client) {
  // Each ruler spans the client area beyond the corner, never less than zero.
  m_bars[kHorizontal]->SetLength(std::max(0, client.cx - kBarSize));
  m_bars[kVertical]->SetLength(std::max(0, client.cy - kBarSize));
}

CRect CMeasureFrame::ViewRect(CSize client) {
  // The view starts after both bars, and its right and bottom never fall before its left and top.
  return CRect(kBarSize, kBarSize, std::max(kBarSize, client.cx), std::max(kBarSize, client.cy));
}

CSize CMeasureFrame::WindowSizeForView(CSize viewWindow) const {
  const CSize borders = m_host ? m_host->FrameBorders() : CSize();
  const CSize corner = m_bars[kCorner]->Size();
  return CSize(viewWindow.cx + corner.cx + borders.cx, viewWindow.cy + corner.cy + borders.cy);
}

CRect CMeasureFrame::FittedWindowRect(CSize total) const {
  if (!m_host) return CRect();
  const CRect window = m_host->WindowRect();
  const int e = m_host->ViewEdge(), sb = m_host->ScrollBarExtent();
  // The extra is the frame's overhead for a zero-sized view: the corner plus the host's borders.
  const CSize extra = WindowSizeForView(CSize(0, 0));
  // The largest view window the main window's client leaves from the window's top-left.
  const CSize main = m_host->MainClientSize();
  const bool bounded = main.cx > 0 && main.cy > 0;
  // Without a main client size the room is effectively unbounded; half of INT32_MAX leaves
  // headroom for later additions.
  const CSize room(bounded ? main.cx - window.left - extra.cx : INT32_MAX / 2,
                   bounded ? main.cy - window.top - extra.cy : INT32_MAX / 2);
  // The first choice of scroll bars (none, horizontal, vertical, both) that the resulting size
  // really needs: the content where it fits, the room where it does not.
  CSize view(std::min(room.cx, total.cx + 2 * e + sb), std::min(room.cy, total.cy + 2 * e + sb));
  for (int k = 0; k < 4; ++k) {
    const bool horizontal = k & 1, vertical = k & 2;
    const int w = std::min(room.cx, total.cx + 2 * e + (vertical ? sb : 0));
    const int h = std::min(room.cy, total.cy + 2 * e + (horizontal ? sb : 0));
    const int cw = w - 2 * e - (vertical ? sb : 0), ch = h - 2 * e - (horizontal ? sb : 0);
    // For example, with content 256 x 256, e 2, sb 16 and room 200 x 400, k = 0 fails because the
    // width is cut to 196. k = 1 gives 200 x 276: the width still needs a horizontal bar and the
    // height fits exactly, so it matches.
    if ((cw < total.cx) == horizontal && (ch < total.cy) == vertical) {
      view = CSize(w, h);
      break;
    }
  }
  CSize size = WindowSizeForView(view);
  // The window never gets smaller than its overhead plus the view's edges, even when the room is
  // negative.
  size.cx = std::max(size.cx, extra.cx + 2 * e);
  size.cy = std::max(size.cy, extra.cy + 2 * e);
  return CRect(window.TopLeft(), size);
}

void CMeasureFrame::FitToView(CSize total) {
  // A maximised frame is never resized.
  if (!m_host || IsMaximized()) return;
  const CRect wanted = FittedWindowRect(total);
  // The window is moved only when its rectangle differs, which avoids needless move events.
  if (!(wanted == m_host->WindowRect())) m_host->MoveWindow(wanted);
}

bool CMeasureFrame::IsMaximized() const { return WindowPlacement().showCmd == 3; }

CPlacement CMeasureFrame::WindowPlacement() const { return m_host ? m_host->GetWindowPlacement() : Placement(); }

void CMeasureFrame::ApplyPlacement(const CPlacement& placement) {
  SetPlacement(placement);
  if (m_host) m_host->SetWindowPlacement(placement);
}

void CMeasureFrame::OnFrameMoved() {
  if (m_host) SetPlacement(m_host->GetWindowPlacement());
}

void CMeasureFrame::OnDestroy() {
  if (m_host) {
    // The host is cleared before it is told, so nothing running during FrameDestroyed can reach it
    // through this frame.
    IMeasureFrameHost* host = m_host;
    m_host = nullptr;
    host->FrameDestroyed();
  }
  CFrameWnd::OnDestroy();
}

}  // namespace zq
