#pragma once
// The character editor's view: paints the document's bank at its zoom with the grids, the
// floating selection and the frames (CCharPainter), reacts to the document's update hints by
// repainting only what changed, and handles the view commands (zoom, grid, paste, select all).
// The mouse and keyboard paths set the paint state below (marquee, drop frame, dropping).
#include "chardata/CCharPainter.h"
#include "chardata/PixelRect.h"
#include "framework/CView.h"

namespace zq {

class CCadDoc;

class CCadView : public CView {
public:
  static constexpr int kDefaultZoom = 5;

  CCadDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;
  // Data dragged over the view: the document's drop rules decide, the frame shows where it
  // would land.
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) override;
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p) override;
  void OnDragLeave() override;
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p) override;

  int Zoom() const { return m_zoom; }
  // Zoom 1-16 (others are ignored): scroll sizes follow and the view repaints.
  void SetZoom(int zoom);
  bool GridOn() const { return m_gridOn; }
  void SetGridOn(bool on);

  // Paint state driven by the mouse paths.
  void SetMarquee(bool active, const PixelRect& bankRect);
  bool MarqueeActive() const { return m_marqueeActive; }
  const PixelRect& Marquee() const { return m_marquee; }
  // The frame of dragged data (bank pixels); `show` false removes it.
  void SetDropFrame(bool show, const PixelRect& bankRect = PixelRect());
  bool HasDropFrame() const { return m_hasDropFrame; }
  // Data is being dragged over this view.
  void SetDropping(bool on) { m_dropping = on; }
  bool Dropping() const { return m_dropping; }
  // Where Paste puts the picture (bank pixels).
  void SetLastPressPoint(CPoint p) { m_lastPress = p; }
  CPoint LastPressPoint() const { return m_lastPress; }

  // The view rectangle of a rectangle of cells, and of the cells a pixel rectangle touches
  // widened for the selection frame's handles: what the hints repaint.
  CRect CellsToView(const PixelRect& cells) const;
  CRect SelectionToView(const PixelRect& pixels) const;
  // The bank point under a client point.
  CPoint BankPoint(CPoint client) const;
  // Whether this view is its frame's active view (the one that shows the selection frame).
  bool IsActiveView() const;

private:
  void EndDropping();

  int m_zoom = kDefaultZoom;
  bool m_zoomRestored = false;
  bool m_gridOn = true;
  bool m_marqueeActive = false;
  PixelRect m_marquee;
  bool m_hasDropFrame = false;
  PixelRect m_dropFrame;
  bool m_dropping = false;
  CPoint m_lastPress{0, 0};
  CCharPainter m_painter;
};

}  // namespace zq
