#pragma once
// The screen window's view: shows the screen's composed picture enlarged by the zoom, with the
// grid, the available region, labels of characters that are not available, the floating block
// and its tracker, and turns mouse, keys and drag-and-drop into the screen's editing
// operations according to the tool in force.
#include <string>
#include <vector>

#include "chardata/PixelRect.h"
#include "charedit/CMeasureView.h"
#include "framework/CDataObject.h"
#include "framework/CPlacement.h"
#include "screen/CScrMap.h"
#include "screen/ScrStroke.h"
#include "screen/ScreenServices.h"

namespace zq {

class CDrawContext;
class CScrDoc;
class ITextRenderer;

class CScrView : public CMeasureView {
public:
  CScrDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  std::unique_ptr<CPrintLayout> CreatePrintLayout(const PrintSheet& sheet) const override;
  void OnActivateView(bool active) override;

  void OnLButtonDown(unsigned flags, CPoint p) override;
  void OnLButtonUp(unsigned flags, CPoint p) override;
  void OnRButtonDown(unsigned flags, CPoint p) override;
  void OnRButtonUp(unsigned flags, CPoint p) override;
  void OnMouseMove(unsigned flags, CPoint p) override;
  void OnKeyDown(int key, unsigned flags) override;
  void OnKeyUp(int key, unsigned flags) override;
  void OnKillFocus() override { m_spaceDown = false; }
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) override;
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p) override;
  void OnDragLeave() override;
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p) override;

  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  int WindowKind() const override { return kScreenWindow; }
  int ZoomFactor() const override { return m_zoom; }
  bool GridFlag() const override { return m_grid; }

  int Zoom() const { return m_zoom; }
  bool Grid() const { return m_grid; }
  void SetGrid(bool on);
  // Zoom about the centre of the floating block, else of the view; 1 to 16, others ignored.
  void SetZoom(int zoom);
  // Zoom keeping the map pixel `centre` in the middle of the view; the frame is fitted.
  void SetZoomAt(int zoom, CPoint centre);
  // Scroll sizes and rulers for the map size and zoom.
  void UpdateScrollSizes();
  // What the rulers take: a unit of one cell in window pixels, a label every 8 cells below
  // zoom 3 and every cell from there on.
  int RulerUnit() const { return 8 * m_zoom; }
  int RulerLabelInterval() const { return m_zoom < 3 ? 8 : 1; }

  // Client point to map pixels and cells (floor division, not clamped).
  CPoint ClientToMapPixel(CPoint client) const;
  static CPoint PixelToCell(CPoint mapPixel);
  // The cell where a paste puts the block's top-left corner.
  CPoint PasteCell() const { return m_pasteCell; }
  // "CharNo. = %02x, Palette = %x" for the cell under a client point (clamped to the map).
  std::string StatusText(CPoint client) const;

  // A drag of the floating block asked for by a press inside its tracker: the window system
  // runs it with these data and reports the result with EndDrag.
  void EndDrag(DropEffect effect) override;

  // The target rectangle shown while a drag is over the view (empty when none).
  const PixelRect& DragTarget() const { return m_dragTarget; }
  const PixelRect& RubberBand() const { return m_band; }
  // The rectangle the stamp tool shows and would stamp.
  const PixelRect& StampTarget() const { return m_stampTarget; }

  static std::vector<ScreenMenuItem> ContextMenu();
  // The roles of the view's document (the neutral ones while it has none).
  const ScreenServices& Services() const override;

private:
  enum class Mode { None, Band, Resize, Hand, Stamp, Zoom };

  int CellPixels() const { return 8 * m_zoom; }
  bool SpaceHeld() const;
  CRect CellsToLogical(const PixelRect& cells) const;
  CPoint ClampCell(CPoint cell) const;
  int ActiveTool() const;
  void UpdateCursor();
  void InvalidateCells(const PixelRect& cells);
  void ShowStatus(CPoint client) const;
  int HitHandle(CPoint logical) const;
  bool HitTracker(CPoint logical) const;
  PixelRect StampRectAt(CPoint cell) const;
  // The stamp over the cells with the pattern in force now (empty when there is none).
  ScrStroke StampStroke(const PixelRect& cells) const;
  // Labels of the cells whose character is not available: "%03X" or "CLR" over the palette
  // and flips ("%d%s%s" in one piece when joined).
  void DrawLabels(CDrawContext& dc, const CScrMap& cells, const PixelRect& where, const PixelRect& visible, bool tiled,
                  bool joined) const;
  void DrawLabel(CDrawContext& dc, const CRect& cellBox, const ScrCell& cell, ITextRenderer& font, bool joined) const;
  void DrawTiled(CDrawContext& dc, const CScrMap& picture, const PixelRect& target, const PixelRect& visible) const;
  bool AcceptDrag(const CDataObject& data, CPoint p);

  int m_zoom = 2;
  bool m_grid = true;
  Mode m_mode = Mode::None;
  int m_tool = 0;
  CPoint m_pressClient;
  CPoint m_pressCell;
  CPoint m_scrollAtPress;
  bool m_dragged = false;
  int m_handle = -1;
  PixelRect m_band;
  CPoint m_pasteCell{0, 0};
  // Stamp tool.
  CScrMap m_stampPattern;
  bool m_havePattern = false;
  PixelRect m_stampTarget;
  // A drag over the view.
  CScrMap m_dragPicture;
  PixelRect m_dragTarget;
  // A drag of this view's block waiting for the window system.
  // Space held (the window reports the key; the platform may not know it).
  bool m_spaceDown = false;
};

}  // namespace zq
