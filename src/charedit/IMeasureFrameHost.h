#pragma once
// What the window system does for an editor frame with rulers (CMeasureFrame): repaints a
// ruler, reports and changes the frame's window geometry, and tells the sizes the frame needs
// to fit its view. The Qt editor window implements it; tests use a recording stand-in.
#include "framework/CPlacement.h"
#include "framework/Geometry.h"

namespace zq {

class IMeasureFrameHost {
public:
  virtual ~IMeasureFrameHost() = default;

  // A ruler's picture changed (CMeasureFrame::RulerId).
  virtual void RulerChanged(int which) = 0;

  // The frame's placement as the window system keeps it: flags, show state (1 normal,
  // 2 minimised, 3 maximised), minimised and maximised positions and the normal rectangle,
  // in the main window's client coordinates. The other fields are 0.
  virtual CPlacement GetWindowPlacement() const = 0;
  virtual void SetWindowPlacement(const CPlacement& placement) = 0;
  // The frame's window rectangle now, and moving it (in the main window's client coordinates).
  virtual CRect WindowRect() const = 0;
  virtual void MoveWindow(const CRect& rect) = 0;
  // The main window's client area that holds the editor windows.
  virtual CSize MainClientSize() const = 0;
  // The frame's window size minus its client size (borders and caption).
  virtual CSize FrameBorders() const = 0;
  // The view window's sunken edge on each side, and the thickness of a scroll bar.
  virtual int ViewEdge() const = 0;
  virtual int ScrollBarExtent() const = 0;
  // The largest window size the user may drag the frame to; (0, 0) lifts the limit.
  virtual void SetMaxTrackSize(CSize size) = 0;

  // Shows or hides the frame's window (the fixed layout hides the kinds it does not follow).
  virtual void ShowWindow(bool /*show*/) {}

  // The frame is being destroyed: forget it and its view.
  virtual void FrameDestroyed() = 0;
};

}  // namespace zq
