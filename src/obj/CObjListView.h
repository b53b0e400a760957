#pragma once
// The thumbnail list: every sequence of an OBJ document as a picture in a grid of cells, as
// many columns as fit the window. Clicking a picture shows that sequence in the document's
// first OBJ editor. Also holds the sequence-picture drawing that the animation view shares.
#include <vector>

#include "framework/CSurface.h"
#include "framework/CView.h"
#include "obj/IObjHintSink.h"
#include "obj/IObjListHost.h"

namespace zq {

class CDrawContext;
class CObjDoc;

class CObjListView : public CView, public IObjHintSink {
public:
  // Colours of the cells: the button face the previews use and the three-dimensional edges.
  static constexpr COLORREF kFace = RGB(192, 192, 192);
  static constexpr COLORREF kLight = RGB(255, 255, 255);
  static constexpr COLORREF kShadow = RGB(128, 128, 128);
  static constexpr COLORREF kDark = RGB(64, 64, 64);
  // Margin between a cell's edge and its picture.
  static constexpr int kCellMargin = 8;

  // `host` may be null (default options, clicks change nothing); it must outlive the view.
  explicit CObjListView(IObjListHost* host = nullptr);

  CObjDoc* GetDocument() const;
  IObjListHost& Host() const { return *m_host; }

  void OnInitialUpdate() override;
  // Sequences came, went or changed: lay out again and redraw.
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  void OnLButtonDown(unsigned flags, CPoint p) override;
  // A new client width (the window was resized) lays the cells out again.
  void ScrollToPosition(CPoint pos) override;

  // Cells and scroll sizes for the window's width and the option values (after a resize, or
  // when the option sheet was confirmed); then a redraw.
  void UpdateLayout();

  int CellPitch() const { return m_pitch; }
  int Columns() const { return m_columns; }
  // The cell of sequence k in logical coordinates.
  CRect CellRect(int k) const;
  // The cell number under a client point (scrolled), or -1 when the point lies right of the
  // grid's columns or above or left of it. The number may exceed the sequence count.
  int CellAt(CPoint client) const;

  // As many columns of `pitch` as fit the width, at least one.
  static int ColumnsFor(int clientWidth, int pitch);
  // (pitch x columns) by (pitch x max(1, sequences / columns) + 16).
  static CSize ScrollSizeFor(int pitch, int columns, int sequences);

  // ---- Sequence pictures (shared with the animation view)
  // The square of sequence coordinates a picture cell shows: with auto magnification the
  // union box made square around its centre (fixed magnification when it is empty); with
  // fixed magnification m, cellSize / m dots around the sequence origin.
  static CRect PictureArea(const CRect& unionBox, int cellSize, bool autoMagnify, int magnification);
  // The union of the bounding boxes of the listed sequences (those that exist).
  static CRect UnionOfBoxes(const CObjDoc& doc, const std::vector<int>& sequences);
  // The sequence's preview picture, `area` (sequence coordinates) scaled into `dest`
  // (logical); the button face where the preview has nothing (no such sequence, characters
  // missing, outside the preview).
  static void DrawSequencePicture(CDrawContext& dc, CObjDoc& doc, int seq, const CRect& area, const CRect& dest);
  // A button's three-dimensional edge along the inside of the rectangle.
  static void DrawButtonBorder(CDrawContext& dc, const CRect& rect, bool pressed);

private:
  IObjListHost* m_host;
  int m_pitch = 112;
  int m_columns = 1;
  int m_layoutWidth = -1;  // the client width the cells were laid out for
  bool m_layingOut = false;
};

}  // namespace zq
