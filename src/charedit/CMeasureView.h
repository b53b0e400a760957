#pragma once
// The scrolling view of an editor frame with rulers (CMeasureFrame): keeps the rulers in step
// with scrolling, zoom and the mouse, fits the frame to the content, limits the frame's size,
// restores and reports the window placement, and hands drags it starts to the window system.
// Base of the character view and the screen view.
#include <array>
#include <string>

#include "charedit/CadServices.h"
#include "framework/CPlacement.h"
#include "framework/CView.h"

namespace zq {

class CMeasureFrame;

class CMeasureView : public CView {
public:
  // Key flag: the key-down is an automatic repeat.
  static constexpr unsigned kKeyRepeat = 0x40000000;
  // Pointer shapes (the numbers of the Qt cursor shapes; the zoom shapes are drawn by the
  // window).
  enum Cursor : int {
    kCursorArrow = 0,
    kCursorCross = 2,
    kCursorSizeVer = 5,
    kCursorSizeHor = 6,
    kCursorSizeBDiag = 7,
    kCursorSizeFDiag = 8,
    kCursorSizeAll = 9,
    kCursorOpenHand = 17,
    kCursorClosedHand = 18,
    kCursorZoomIn = 100,
    kCursorZoomOut = 101,
  };
  // Window kinds, as the default window settings and the fixed layout number them.
  enum Kind : int { kCharacterWindow = 1, kScreenWindow = 2 };

  CMeasureFrame* GetMeasureFrame() const;

  // Scroll sizes of 100 x 100 pixels until the real view sets its own.
  void OnInitialUpdate() override;
  // The rulers follow every scroll.
  void ScrollToPosition(CPoint pos) override;
  // The rulers mark the pointer.
  void OnMouseMove(unsigned flags, CPoint p) override;
  // The window system changed the view's size.
  virtual void OnSize();
  // The view lost the keyboard focus; keys held down are released unseen.
  virtual void OnKillFocus() {}

  // The rulers for a zoom and a content size in pixels: unit 8 x zoom, a label every 8 ticks
  // below zoom 3 and every tick from there on, extents of the content + 1. The frame's size
  // limit follows.
  void SetRulers(int zoom, CSize content);

  virtual int WindowKind() const = 0;
  // The roles of the view's document (the neutral ones while it has none).
  virtual const CadServices& Services() const;
  virtual int ZoomFactor() const = 0;
  virtual bool GridFlag() const = 0;
  // The fourteen numbers this view stores: the frame's placement, scroll position, zoom and
  // grid flag.
  virtual CPlacement CurrentPlacement() const;
  // What the last move or size of the frame left (the environment writes it while the fixed
  // layout is on).
  void StorePlacement(const CPlacement& placement) { m_stored = placement; }
  const CPlacement& StoredPlacement() const { return m_stored; }

  // Shrinks the frame to show no more than the whole content (scroll bars where they remain),
  // never beyond the main window's client area; nothing while it is maximised.
  void FitFrameToView();
  // The largest view window (edges and scroll bars included) the frame may be dragged to: the
  // scroll size, with a scroll bar for each one the view has.
  virtual CSize MaxViewWindowSize(int edge, int scrollBar) const;
  // Hands the frame's largest size to the window system (no limit under the fixed layout).
  void UpdateTrackSize();
  // The view window that shows a client area of this size (edges, and the scroll bars that
  // client needs for the scroll size).
  CSize ViewWindowForClient(CSize client, int edge, int scrollBar) const;

  // The main frame's status bar pane.
  void ShowStatusText(const std::string& text) const;

protected:
  // Zoomed views: the unzoomed point at the window's centre at zoom `zoom`, scrolling so that an
  // unzoomed point sits at the centre, and a client point in unzoomed units (rounded down).
  CPoint WindowCentre(int zoom) const;
  void ScrollCentreTo(CPoint centre, int zoom);
  CPoint ClientToUnzoomed(CPoint client, int zoom) const;
  // Reads and deletes the "WindowStatus" record of a document path.
  static bool TakeWindowStatus(const std::string& path, CPlacement& out);
  // Places the frame when the view is first shown: by the fixed layout while it is on; else
  // by a restored placement; else by the default window (zoom, x, y, width and height in
  // characters) and then fitted to the content twice. The scroll sizes must be set.
  void PlaceFrame(bool restored, const CPlacement& placement, const std::array<int, 5>& defaults);

private:
  CPlacement m_stored;
};

}  // namespace zq
