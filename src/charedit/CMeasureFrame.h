#pragma once
// The editor frame with rulers: a corner piece at the top left, a horizontal ruler above the
// view and a vertical ruler left of it, each 20 pixels thick. The view (a CMeasureView) keeps
// the rulers in step with its zoom, scrolling and the mouse; the window system behind the
// frame is reached through IMeasureFrameHost.
#include <memory>

#include "charedit/CRulerBar.h"
#include "framework/CFrameWnd.h"

namespace zq {

class IMeasureFrameHost;

class CMeasureFrame : public CFrameWnd {
public:
  enum RulerId : int { kCorner = 0, kHorizontal = 1, kVertical = 2 };
  static constexpr int kBarSize = 20;
  static constexpr int kInitialLength = 257;

  CMeasureFrame();
  ~CMeasureFrame() override;

  CRulerBar& Ruler(RulerId id) { return *m_bars[id]; }
  const CRulerBar& Ruler(RulerId id) const { return *m_bars[id]; }

  // Both rulers get the tick distance; false when there are no rulers to set.
  bool SetRulerUnit(int unit);
  // Both rulers label every n-th tick.
  void SetRulerLabelInterval(int n);
  // The horizontal ruler's extent becomes width, the vertical ruler's height.
  void SetRulerExtent(int width, int height);
  // The window position of content position 0 (minus the view's scroll position).
  void SetRulerOrigin(CPoint origin);
  // The pointer position (view client coordinates) the rulers mark.
  void SetRulerMarker(CPoint point);

  // Lays the bars out for a client area: the rulers take the length beside the corner.
  void RecalcLayout(CSize client);
  // Where the view goes in a client area of that size.
  static CRect ViewRect(CSize client);
  // The frame's window size that gives the view window `viewWindow` (rulers and borders
  // added).
  CSize WindowSizeForView(CSize viewWindow) const;

  // The window rectangle that lets the view show all of a content of scroll size `total` (with
  // the scroll bars it still needs), growing the window as well as shrinking it: its top-left
  // stays, its size goes no further than the main window's client area and no smaller than
  // the bars. The current rectangle without a host.
  CRect FittedWindowRect(CSize total) const;
  // Moves the window to FittedWindowRect; nothing while it is maximised.
  void FitToView(CSize total);

  void SetHost(IMeasureFrameHost* host) { m_host = host; }
  IMeasureFrameHost* Host() const { return m_host; }
  bool IsMaximized() const;
  // The placement the window system reports now (the stored one without a window).
  CPlacement WindowPlacement() const;
  // Places the frame's window (and keeps the placement).
  void ApplyPlacement(const CPlacement& placement);

  // The window moved, was resized or changed its show state.
  virtual void OnFrameMoved();
  void OnDestroy() override;

private:
  std::unique_ptr<CRulerBar> m_bars[3];
  IMeasureFrameHost* m_host = nullptr;
};

}  // namespace zq
