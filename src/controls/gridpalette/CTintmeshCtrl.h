#pragma once
// The grid palette control: a set of colours shown as a grid of cells with optional row and
// column markers and hexadecimal labels. The user selects a cell, a rectangle or a run of
// cells, marks cells with Ctrl, and copies, pastes and drags blocks of colours between grids
// ("ZQ.Colors2"). Everything here is free of any window system: the control paints into a
// CSurface, takes input in framework terms and reaches its window through CTintmeshSite; its
// events go to an ITintmeshEvents listener.
//
// Cursors and selection ends are colour indices (offset + column + row * columns); the methods
// that take a column and a row count them in the grid.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/gridpalette/CColorBlock.h"
#include "controls/gridpalette/CColorDragBlock.h"
#include "controls/gridpalette/CTintmeshPropExchange.h"
#include "controls/gridpalette/CTintmeshSite.h"
#include "controls/gridpalette/ITintmeshEvents.h"
#include "controls/gridpalette/TintmeshTypes.h"
#include "framework/CDataObject.h"
#include "framework/CView.h"
#include "framework/Geometry.h"

namespace zq {

class CDrawContext;
class CSurface;
class ITextRenderer;

class CTintmeshCtrl {
public:
  static constexpr uint32_t kVersion = 0x10002;
  static constexpr const char* kFormat = "ZQ.Colors2";
  static constexpr const char* kProgId = "TINTMESH.TintmeshCtrl.1";
  static constexpr int kSingleCellDragDelay = 500;  // milliseconds
  static constexpr int kMaxCells = 32767;           // cell numbers are 16-bit
  static constexpr int kBorderWidth = 2;
  static constexpr uint32_t kDefaultStoredColor = 0x808080;
  // Colours (COLORREF; the same byte order as PaletteColor).
  static constexpr COLORREF kDraggedMarkerColor = 0x4040FF;
  static constexpr COLORREF kRowFrameColor = 0xC0C0C0;
  static constexpr COLORREF kSelectionColor = 0xFFFFFF;
  static constexpr COLORREF kDropOutlineColor = 192;

  CTintmeshCtrl();
  ~CTintmeshCtrl();
  CTintmeshCtrl(const CTintmeshCtrl&) = delete;
  CTintmeshCtrl& operator=(const CTintmeshCtrl&) = delete;

  // Wiring to the host.
  void SetSite(CTintmeshSite* site);  // nullptr: the windowless default
  CTintmeshSite& Site() const { return *m_site; }
  void SetEvents(ITintmeshEvents* events) { m_events = events; }
  // Label text; nullptr draws with the draw context's own renderer.
  void SetTextRenderer(ITextRenderer* renderer) { m_text = renderer; }
  void SetSystemColors(const TintmeshSystemColors& colors);
  const TintmeshSystemColors& SystemColors() const { return m_sys; }
  // Bits per pixel of the display; below 16 the cells are filled without bevels.
  void SetDisplayBitsPerPixel(int bits);
  // Pixels the pointer must move before a pressed selection is dragged.
  void SetDragThreshold(int pixels) { m_dragThreshold = pixels < 0 ? 0 : pixels; }
  // Identity of this control in the drag form (unique among the controls of the process and
  // random across processes).
  uint32_t Identity() const { return m_identity; }

  // Properties.
  bool GetEnableInsertMode() const { return m_insertMode; }
  void SetEnableInsertMode(bool on) { m_insertMode = on; }
  bool GetEnableShadowPalette() const { return m_shadowPalette; }
  void SetEnableShadowPalette(bool on);
  int32_t GetStyle() const { return m_style; }
  void SetStyle(int32_t style);  // marks the control modified, lays out and redraws
  bool GetEnableLineDraw() const { return m_lineDraw; }
  void SetEnableLineDraw(bool on);
  int16_t GetSelectMode() const { return m_selectMode; }
  void SetSelectMode(int16_t mode);                       // 0 rectangle, 1 linear; other values count as 1
  const TintmeshFont& GetFont() const { return m_font; }  // the stock font
  void SetFont(const TintmeshFont& font) { m_font = font; }
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // Methods, in dispatch order.
  void SetViewPort(int16_t x, int16_t y, int16_t offset);
  bool SetPaletteSize(int16_t max);
  int32_t GetPalette(int16_t i) const;
  void SetPalette(int16_t i, int32_t col);
  bool SetDefault();
  int16_t GetPaletteSize() const { return int16_t(m_colors.size()); }
  int16_t GetViewPort(int16_t& x, int16_t& y) const;
  bool SetSelection(int16_t selector, int16_t no);
  int16_t GetSelection(int16_t selector) const;
  bool SetSelections(int16_t left, int16_t top, int16_t right, int16_t bottom);
  bool GetSelections(int16_t& left, int16_t& top, int16_t& right, int16_t& bottom) const;
  bool CopyToClipboard();
  bool CanPaste();
  bool Paste(int16_t x, int16_t y);
  uint32_t CreatePalette() const;
  int16_t HitTest(int32_t x, int32_t y) const { return HitTestEx(CPoint(x, y), nullptr); }
  void RecalcLayout();
  int32_t GetFlag(int16_t i) const;
  bool SetFlag(int16_t i, int32_t flag);
  void InvertCheckSelections(int16_t column, int16_t row);
  bool IsSelect(int16_t column, int16_t row) const;
  int32_t GetWindowsPalette(int16_t i) const;
  void SetWindowsPalette(int16_t i, int32_t colour);
  bool GetSelectLine(int16_t& start, int16_t& len) const;
  void Refresh() { m_site->Invalidate(); }
  void AboutBox();

  // The colour table CreatePalette built for `handle` (0x00BBGGRR entries, one per cell), or
  // nullptr; DeletePalette releases it.
  static const std::vector<uint32_t>* PaletteEntries(uint32_t handle);
  static bool DeletePalette(uint32_t handle);

  // Layout and geometry.
  void SetClientSize(CSize size);  // lays out again
  CSize ClientSize() const { return m_client; }
  const TintmeshLayout& Layout() const { return m_layout; }
  // Hit code at a point; for a strip, the row (row strips) or column under the point.
  int16_t HitTestEx(CPoint p, int* rowOrColumn) const;
  // Pixels of grid cell (column, row) (empty when the grid has no cells).
  CRect CellRect(int column, int row) const;
  int16_t GetBorderWidth() const { return int16_t(kBorderWidth); }

  // After an insert move: for each cell, the index its colours came from.
  int32_t GetMapping(int16_t i) const;
  const std::vector<int32_t>& Mapping() const { return m_mapping; }

  // Properties to and from a store, in the control's order and with its version rule.
  void DoPropExchange(CTintmeshPropExchange& px);
  std::string AboutText() const;

  // Painting: the whole client area (Paint sizes the surface to it first).
  void Draw(CDrawContext& dc) const;
  void Paint(CSurface& surface) const;

  // Input (client coordinates; MK_ flags).
  void OnLButtonDown(unsigned flags, CPoint p);
  void OnMouseMove(unsigned flags, CPoint p);
  void OnLButtonUp(unsigned flags, CPoint p);
  void OnCancelMode();                      // the window lost the pointer: end whatever the press started
  bool OnKeyDown(int key, unsigned flags);  // arrow keys move cursor 0; true when used

  // Drop target.
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p);
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p);
  void OnDragLeave();
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p);

  // A drag started by this control is running.
  bool IsDragSource() const { return m_dragSource; }
  // The press is waiting for the pointer to move to drag the selection.
  bool IsDragPending() const { return m_press == Press::Pending; }
  // Drag-form data is over the control (between drag enter and leave or drop).
  bool HasDropData() const { return m_dropActive; }

  // The arrangement an insert move shows: `runLen` cells from `runStart` of an order of
  // `count` cells placed from `target` (move: taken out and inserted, the others closing up;
  // copy: written over). Only the part of the run that lands in [0, count) moves; the cells
  // that would fall off stay among the others. False when no cell lands.
  static bool ArrangeRun(int count, int runStart, int runLen, int target, bool move, std::vector<int32_t>& mapping);

private:
  enum class Press { None, Selecting, Pending, Mark, Marker };

  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  int CellCount() const { return int(m_colors.size()); }
  int VisibleCells() const { return m_columns * m_rows; }
  bool ValidIndex(int i) const { return i >= 0 && i < CellCount(); }
  int IndexOf(int column, int row) const { return m_offset + column + row * m_columns; }
  // Grid column and row of a colour index (floor division; may lie outside the grid).
  bool CellOf(int index, int& column, int& row) const;
  bool InGrid(int column, int row) const { return column >= 0 && row >= 0 && column < m_columns && row < m_rows; }
  bool HasSelection() const { return m_selStart >= 0 && m_selEnd >= 0; }
  bool InSelection(int index) const;
  // The normalized rectangle the two ends span (grid coordinates, inclusive).
  bool SelectionRect(int& left, int& top, int& right, int& bottom) const;
  CColorBlock BlockOfRect(int left, int top, int right, int bottom) const;

  int ColumnLeft(int column) const;
  int RowTop(int row) const;
  // Grid column / row under a pixel (floor; outside the grid for points outside the cells).
  int ColumnAtX(int x) const;
  int RowAtY(int y) const;
  int ClampedCellAt(CPoint p) const;  // colour index of the nearest cell, -1 without cells

  void Invalidate() { m_site->Invalidate(); }
  void StartTimer();
  void StopTimer();
  void OnTimer();
  void StartDrag();
  bool MoveCursorByMarker(int hit, int rowOrColumn);  // true when cursor 0 moved
  void ClampCursors();

  // Drop helpers.
  void ResetDrop();
  void RestoreKept();
  CPoint DropTarget(const CColorDragBlock& d, CPoint p) const;
  // Cells a drop at `target` would write (colour indices, block cell order alongside).
  void DropCells(const CColorDragBlock& d, CPoint target, std::vector<int>& cells, std::vector<int>& blockCells) const;
  bool ShowInsertMove(CPoint target, bool move);
  DropEffect DragOverCore(unsigned keys, CPoint p);

  // Painting helpers.
  void DrawEmpty(CDrawContext& dc) const;
  void DrawFrameRings(CDrawContext& dc) const;
  void DrawMarkersAndLabels(CDrawContext& dc) const;
  void DrawCells(CDrawContext& dc) const;
  void DrawCursorFrame(CDrawContext& dc, int index) const;
  void DrawOutline(CDrawContext& dc, const std::vector<bool>& visibleCells, COLORREF colour) const;

  // Properties and data.
  bool m_insertMode = false;
  bool m_shadowPalette = true;
  int32_t m_style = kStyleDefault;
  bool m_lineDraw = false;
  int16_t m_selectMode = 0;
  bool m_modified = false;
  TintmeshFont m_font{"Arial", 9.0, 400};
  int m_columns = 0;
  int m_rows = 0;
  int m_offset = 0;
  std::vector<uint32_t> m_colors;
  std::vector<uint32_t> m_display;
  std::vector<int32_t> m_flags;
  std::vector<int32_t> m_mapping;
  int16_t m_cursor[4] = {-1, -1, -1, -1};
  int16_t m_selStart = -1;
  int16_t m_selEnd = -1;

  // Window and layout.
  CTintmeshSite* m_site;
  ITintmeshEvents* m_events = nullptr;
  ITextRenderer* m_text = nullptr;
  TintmeshSystemColors m_sys;
  int m_bitsPerPixel = 32;
  int m_dragThreshold = 2;
  uint32_t m_identity;
  CSize m_client;
  TintmeshLayout m_layout;

  // The press in progress.
  Press m_press = Press::None;
  CPoint m_pressPoint;
  int m_pressIndex = -1;
  int m_pressColumn = 0;
  int m_pressRow = 0;
  bool m_markInside = false;
  bool m_pendingFromTimer = false;
  int m_markerHit = 0;
  int m_timerId = 0;
  CPoint m_lastPoint;

  // The drag this control started.
  bool m_dragSource = false;
  int m_dragRunStart = 0;
  int m_dragRunLen = 0;

  // A drag over this control.
  bool m_dropActive = false;
  bool m_dropInsert = false;
  CColorDragBlock m_dropData;
  std::vector<uint32_t> m_keptColors;
  std::vector<uint32_t> m_keptDisplay;
  std::vector<int> m_dropOutline;  // colour indices outlined in dark red
};

}  // namespace zq
