#pragma once
// The character editor's view: paints the document's bank at its zoom with the grids, the
// floating selection and the frames (CCharPainter), reacts to the document's update hints by
// repainting only what changed, and turns mouse and keys into the document's tool actions and
// selection operations by the tool in force: the drawing tools with their rubber bands, Mark
// and Reorder with the marquee and the selection frame's handles, the hand (or Space), the
// zoom tool, the eyedropper and the context menu on the right button. It shows the pointer's
// character in the status bar, takes part in drag and drop, and restores its placement.
#include <string>
#include <vector>

#include "chardata/CCharPainter.h"
#include "chardata/PixelRect.h"
#include "charedit/CMeasureView.h"
#include "charedit/CadStroke.h"
#include "framework/CMainFrame.h"

namespace zq {

class CCadDoc;

class CCadView : public CMeasureView {
public:
  static constexpr int kDefaultZoom = 5;

  // A rubber band as it is shown (view coordinates, drawn inverted over the painted view).
  struct RubberBand {
    enum Kind { kNone, kLine, kRect, kEllipse };
    Kind kind = kNone;
    CPoint from, to;  // kLine
    CRect rect;       // kRect, kEllipse
    CRect Bounds() const;
  };

  CCadDoc* GetDocument() const;
  const CadServices& Services() const override;
  // A drawing tool's edit at a bank point with the pen, colour and range now in force.
  CadStroke Stroke(CadToolAction action, CPoint point) const;
  // The tool in force for a drag or drop of a block.
  CadDragTool DragTool();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  std::unique_ptr<CPrintLayout> CreatePrintLayout(const PrintSheet& sheet) const override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  void OnLButtonDown(unsigned flags, CPoint p) override;
  void OnLButtonUp(unsigned flags, CPoint p) override;
  void OnRButtonDown(unsigned flags, CPoint p) override;
  void OnRButtonUp(unsigned flags, CPoint p) override;
  void OnMouseMove(unsigned flags, CPoint p) override;
  void OnKeyDown(int key, unsigned flags) override;
  void OnKeyUp(int key, unsigned flags) override;
  void OnKillFocus() override;

  // Data dragged over the view: the document's drop rules decide, the frame shows where it
  // would land.
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) override;
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p) override;
  void OnDragLeave() override;
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p) override;
  void EndDrag(DropEffect effect) override;

  int WindowKind() const override { return kCharacterWindow; }
  int ZoomFactor() const override { return m_zoom; }
  bool GridFlag() const override { return m_gridOn; }
  CSize MaxViewWindowSize(int edge, int scrollBar) const override;

  int Zoom() const { return m_zoom; }
  // Zoom 1-16 (others are ignored) about a bank point: the given one, else the centre of the
  // floating selection, else the bank point at the window's centre. Scroll sizes and rulers
  // follow, the frame is fitted and the point scrolled to the window's centre.
  void SetZoom(int zoom, const CPoint* bankPoint = nullptr);
  bool GridOn() const { return m_gridOn; }
  void SetGridOn(bool on);

  // Paint state driven by the mouse paths.
  void SetMarquee(bool active, const PixelRect& bankRect);
  bool MarqueeActive() const { return m_marqueeActive; }
  const PixelRect& Marquee() const { return m_marquee; }
  // The frame of dragged data (bank pixels); `show` false removes it.
  void SetDropFrame(bool show, const PixelRect& bankRect = PixelRect());
  bool HasDropFrame() const { return m_hasDropFrame; }
  const PixelRect& DropFrame() const { return m_dropFrame; }
  // Data is being dragged over this view.
  void SetDropping(bool on) { m_dropping = on; }
  bool Dropping() const { return m_dropping; }
  // The bank point of the last left press with Mark or Reorder, or of the last right press
  // that opened the context menu.
  void SetLastPressPoint(CPoint p) { m_lastPress = p; }
  CPoint LastPressPoint() const { return m_lastPress; }
  // Where Paste puts the picture: the last press point, on whole cells with character units.
  CPoint PastePoint() const;
  const RubberBand& Band() const { return m_band; }
  // The selection frame part under the pointer: -1 outside, 0-7 a handle, 8 inside.
  int TrackerHit() const { return m_trackerHit; }
  int HitTest(CPoint client) const;
  bool LeftButtonDown() const { return m_lButtonDown; }
  bool ResizingSelection() const { return m_drawingSelection; }

  // The view rectangle of a rectangle of cells, and of the cells a pixel rectangle touches
  // widened for the selection frame's handles: what the hints repaint.
  CRect CellsToView(const PixelRect& cells) const;
  CRect SelectionToView(const PixelRect& pixels) const;
  // The bank point under a client point.
  CPoint BankPoint(CPoint client) const;
  // Whether this view is its frame's active view (the one that shows the selection frame).
  bool IsActiveView() const;

  // The status bar text for a bank point ("" outside the bank).
  std::string StatusText(CPoint bankPoint) const;
  // The context menu: its entries with their enabled states, and the commands behind them.
  std::vector<CMenuSpec> ContextMenu();

private:
  enum class RightAction { kNone, kMenu, kPicked, kToggleUnit, kZoomOut };

  void EndDropping();
  bool SpaceHeld() const;
  void UpdateCursor(CPoint client);
  void MarkPress(CPoint point, CPoint client, bool reorder);
  void MarkMove(CPoint point);
  void MarkRelease();
  void StartBand(CPoint point);
  void SetBand(const RubberBand& band);
  RubberBand BandFor(CPoint start, CPoint point) const;
  void HandMove(CPoint point);
  void ShowContextMenu(CPoint client);
  std::vector<CCmdTarget*> CommandChain();
  void RestorePlacement();
  void ApplyZoom(int zoom);

  int m_zoom = kDefaultZoom;
  bool m_gridOn = true;
  // Mouse state.
  bool m_lButtonDown = false;
  bool m_rButtonDown = false;
  RightAction m_rightAction = RightAction::kNone;
  int m_tool = 0;  // the tool of the running left-button action
  CPoint m_pressClient{0, 0};
  CPoint m_lastMouse{0, 0};
  bool m_moved = false;
  int m_trackerHit = -1;
  int m_resizeHandle = -1;  // the handle a running resize drags
  CPoint m_lastPress{0, 0};
  CPoint m_handStart{0, 0};
  bool m_handDrag = false;
  bool m_spaceHand = false;
  bool m_spaceDown = false;
  bool m_ctrlDown = false;
  bool m_drawingSelection = false;
  CPoint m_toolStart{0, 0};  // the rubber band's first point (bank)
  RubberBand m_band;
  // Marquee.
  bool m_marqueePending = false;  // a Mark press started one
  bool m_marqueeCells = false;    // it covers whole cells
  bool m_marqueeActive = false;
  PixelRect m_marquee;
  // Drag and drop.
  bool m_hasDropFrame = false;
  PixelRect m_dropFrame;
  bool m_dropping = false;
  CCharPainter m_painter;
};

}  // namespace zq
