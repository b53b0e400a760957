#include "charedit/CMeasureFrame.h"

#include <algorithm>

#include "charedit/IMeasureFrameHost.h"
#include "framework/CView.h"

namespace zq {

CMeasureFrame::CMeasureFrame() {
  // Created in this order: the corner, the horizontal ruler, the vertical ruler.
  m_bars[kCorner] = std::make_unique<CRulerBar>(CRulerBar::kCorner, CSize(kBarSize, kBarSize));
  m_bars[kHorizontal] = std::make_unique<CRulerBar>(CRulerBar::kHorizontal, CSize(kInitialLength, kBarSize));
  m_bars[kVertical] = std::make_unique<CRulerBar>(CRulerBar::kVertical, CSize(kBarSize, kInitialLength));
  for (int id : {kCorner, kHorizontal, kVertical}) {
    m_bars[id]->SetChangeHandler([this, id] {
      if (m_host) m_host->RulerChanged(id);
    });
  }
}

CMeasureFrame::~CMeasureFrame() = default;

bool CMeasureFrame::SetRulerUnit(int unit) {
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
  m_bars[kHorizontal]->SetLength(std::max(0, client.cx - kBarSize));
  m_bars[kVertical]->SetLength(std::max(0, client.cy - kBarSize));
}

CRect CMeasureFrame::ViewRect(CSize client) {
  return CRect(kBarSize, kBarSize, std::max(kBarSize, client.cx), std::max(kBarSize, client.cy));
}

CSize CMeasureFrame::WindowSizeForView(CSize viewWindow) const {
  const CSize borders = m_host ? m_host->FrameBorders() : CSize();
  const CSize corner = m_bars[kCorner]->Size();
  return CSize(viewWindow.cx + corner.cx + borders.cx, viewWindow.cy + corner.cy + borders.cy);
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
    IMeasureFrameHost* host = m_host;
    m_host = nullptr;
    host->FrameDestroyed();
  }
  CFrameWnd::OnDestroy();
}

}  // namespace zq
