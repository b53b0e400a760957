/*
 * A palette grid control that keeps a colour, display colour, flag and mapping entry per cell.
 * Cell index is offset plus row times columns plus column, so the grid shows a window of the
 * palette. RecalcLayout turns the client size and style bits into the cell rectangle and the
 * marker and label strips, which painting and hit testing both read. Mouse presses move through
 * the Press states; a pending press that moves past the threshold starts a drag, and the same
 * control can be the drop target. Linear insert-mode drops of its own run rearrange a kept copy of
 * the cells and report the mapping; other drops overwrite cells and select what was written.
 */
#include "controls/gridpalette/CTintmeshCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "framework/CDrawContext.h"
#include "framework/CSurface.h"

namespace zq {
namespace {

// Identities handed out in this process, so that two controls never share one.
std::set<uint32_t>& UsedIdentities() {
  // A function-local static, so the set exists before the first control's constructor asks for an
  // identity.
  static std::set<uint32_t> used;
  return used;
}

// Draws random values until one is nonzero and not held by a live control; the destructor erases
// the identity so it can be handed out again.
uint32_t NewIdentity() {
  static std::mt19937 rng{std::random_device{}()};
  uint32_t id = 0;
  do {
    id = rng();
  } while (id == 0 || UsedIdentities().count(id));
  UsedIdentities().insert(id);
  return id;
}

// Colour tables made by CreatePalette, by handle.
struct PaletteTables {
  std::map<uint32_t, std::vector<uint32_t>> tables;
  // Handles start at 1, and CreatePalette skips 0 when the counter wraps, so 0 stays its return
  // for an empty palette.
  uint32_t next = 1;
};
PaletteTables& Tables() {
  static PaletteTables t;
  return t;
}

// Rounds toward negative infinity: FloorDiv(-1, 16) is -1 where plain division gives 0, so a point
// one pixel left of the cells maps to column -1, not column 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Keeps pointer-derived grid coordinates far from integer overflow.
int ClampCoord(int64_t v) {
  // 1 << 24 leaves room for later sums such as a column minus a grabbed column to stay far inside
  // int range.
  constexpr int64_t kLimit = 1 << 24;
  return int(std::clamp<int64_t>(v, -kLimit, kLimit));
}

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
int16_t To16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

COLORREF Brighten(COLORREF c) {
  // Moves each channel a third of the way toward 255: 0 becomes 85 and 255 stays 255.
  auto ch = [](int v) { return (v * 2 + 255) / 3; };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

COLORREF Halve(COLORREF c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

// The common luma weights, giving 0 for black and 255 for white.
int Luminance(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

std::string Hex(int n, bool twoDigits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, twoDigits ? "%02X" : "%X", n);
  return buf;
}

// Left and right strips run beside the rows, so a hit there names a row; a top or bottom strip
// names a column.
bool IsRowStrip(int hit) {
  return hit == kHitLeftMarker || hit == kHitRightMarker || hit == kHitLeftLabel || hit == kHitRightLabel;
}

}  // namespace

// RecalcLayout runs at once so m_layout matches the empty client before the first paint or hit
// test.
CTintmeshCtrl::CTintmeshCtrl() : m_site(&CTintmeshSite::Default()), m_identity(NewIdentity()) { RecalcLayout(); }

// The timer goes first because its callback captures this; the identity is then freed for later
// controls.
CTintmeshCtrl::~CTintmeshCtrl() {
  StopTimer();
  UsedIdentities().erase(m_identity);
}

void CTintmeshCtrl::SetSite(CTintmeshSite* site) {
  StopTimer();  // a timer belongs to the site that started it
  m_site = site ? site : &CTintmeshSite::Default();
}

void CTintmeshCtrl::SetSystemColors(const TintmeshSystemColors& colors) {
  m_sys = colors;
  Invalidate();
}

void CTintmeshCtrl::SetDisplayBitsPerPixel(int bits) {
  m_bitsPerPixel = bits;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Properties

void CTintmeshCtrl::SetEnableShadowPalette(bool on) {
  m_shadowPalette = on;
  Invalidate();
}

// The style decides which marker and label strips take space, so the layout is rebuilt before the
// repaint.
void CTintmeshCtrl::SetStyle(int32_t style) {
  m_style = style;
  m_modified = true;
  RecalcLayout();
  Invalidate();
}

void CTintmeshCtrl::SetEnableLineDraw(bool on) {
  m_lineDraw = on;
  Invalidate();
}

void CTintmeshCtrl::SetSelectMode(int16_t mode) {
  // Any nonzero mode becomes 1, the linear mode that selects an index range; 0 selects a rectangle
  // of cells.
  m_selectMode = mode ? 1 : 0;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Methods

void CTintmeshCtrl::SetViewPort(int16_t x, int16_t y, int16_t offset) {
  // Negative sizes become 0; with 16 columns the row count is cut to kMaxCells / 16 so every cell
  // stays nameable.
  m_columns = std::max<int>(0, x);
  m_rows = std::max<int>(0, y);
  // Cell numbers are 16-bit: a grid never holds more cells than they can name.
  if (m_columns > 0 && m_rows > kMaxCells / m_columns) m_rows = kMaxCells / m_columns;
  m_offset = std::max<int>(0, offset);
  RecalcLayout();
  Invalidate();
}

bool CTintmeshCtrl::SetPaletteSize(int16_t max) {
  // A non-positive size empties every per-cell array; the mapping restarts as the identity 0, 1,
  // ..., n-1.
  const size_t n = max > 0 ? size_t(max) : 0;
  m_colors.assign(n, 0);
  m_display.assign(n, 0);
  m_flags.assign(n, 0);
  m_mapping.resize(n);
  std::iota(m_mapping.begin(), m_mapping.end(), 0);
  // After shrinking, cursors and selection ends past the new count are dropped before anything
  // draws them.
  ClampCursors();
  Invalidate();
  return n > 0;
}

void CTintmeshCtrl::ClampCursors() {
  // A cursor or selection end that names a cell no longer there would address nothing.
  for (int16_t& c : m_cursor)
    if (c >= CellCount()) c = -1;
  // Both ends are cleared together, so a selection never keeps one end.
  if (m_selStart >= CellCount() || m_selEnd >= CellCount()) m_selStart = m_selEnd = -1;
}

// An index without a colour reads as 0; the setters ignore it.
int32_t CTintmeshCtrl::GetPalette(int16_t i) const { return ValidIndex(i) ? int32_t(m_colors[size_t(i)]) : 0; }

void CTintmeshCtrl::SetPalette(int16_t i, int32_t col) {
  if (!ValidIndex(i)) return;
  // No repaint here, because cells are drawn from the display colours, which SetWindowsPalette
  // changes.
  m_colors[size_t(i)] = uint32_t(col);
}

int32_t CTintmeshCtrl::GetWindowsPalette(int16_t i) const { return ValidIndex(i) ? int32_t(m_display[size_t(i)]) : 0; }

void CTintmeshCtrl::SetWindowsPalette(int16_t i, int32_t colour) {
  if (!ValidIndex(i)) return;
  m_display[size_t(i)] = uint32_t(colour);
  Invalidate();
}

bool CTintmeshCtrl::SetDefault() {
  SetPaletteSize(256);
  m_columns = 16;
  m_rows = 16;
  m_offset = 0;
  for (int i = 0; i < 256; ++i) {
    // A grey ramp over all three channels: 0 gives 0, 128 gives 127 and 255 gives 254.
    const uint32_t g = uint32_t(i * 255 / 256);
    m_colors[size_t(i)] = m_display[size_t(i)] = g | (g << 8) | (g << 16);
  }
  m_style = 255;
  m_modified = true;
  RecalcLayout();
  Invalidate();
  return true;
}

// Columns and rows come back through the references and the offset as the result.
int16_t CTintmeshCtrl::GetViewPort(int16_t& x, int16_t& y) const {
  x = int16_t(m_columns);
  y = int16_t(m_rows);
  return int16_t(m_offset);
}

bool CTintmeshCtrl::SetSelection(int16_t selector, int16_t no) {
  if (selector < 0 || selector > 3) return false;
  // Only selectors 0 to 3 exist; -1 and -2 are accepted along with any existing cell, and only
  // cursor 0 also moves the selection.
  if (no < -2 || no >= CellCount()) return false;
  m_cursor[selector] = no;
  if (selector == 0) {
    // A hidden or absent cursor 0 means no selection (-1), never a negative cell.
    m_selStart = m_selEnd = no >= 0 ? no : int16_t(-1);
  }
  Invalidate();
  return true;
}

int16_t CTintmeshCtrl::GetSelection(int16_t selector) const {
  return (selector >= 0 && selector <= 3) ? m_cursor[selector] : int16_t(-1);
}

// Both corners must be on the grid and name existing colours; they are stored as start and end
// indices, and SelectionRect rebuilds the rectangle from them in either order.
bool CTintmeshCtrl::SetSelections(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!InGrid(left, top) || !InGrid(right, bottom)) return false;
  const int a = IndexOf(left, top), b = IndexOf(right, bottom);
  if (!ValidIndex(a) || !ValidIndex(b)) return false;
  m_selStart = int16_t(a);
  m_selEnd = int16_t(b);
  Invalidate();
  return true;
}

// The inverse of the cell index: index 20 with offset 4 and 16 columns gives k = 16, so row 1,
// column 0; indices below the offset give negative rows.
bool CTintmeshCtrl::CellOf(int index, int& column, int& row) const {
  if (m_columns <= 0) return false;
  const int64_t k = int64_t(index) - m_offset;
  row = int(FloorDiv(k, m_columns));
  column = int(k - int64_t(row) * m_columns);
  return true;
}

bool CTintmeshCtrl::SelectionRect(int& left, int& top, int& right, int& bottom) const {
  int c0, r0, c1, r1;
  if (!HasSelection() || !CellOf(m_selStart, c0, r0) || !CellOf(m_selEnd, c1, r1)) return false;
  left = std::min(c0, c1);
  right = std::max(c0, c1);
  top = std::min(r0, r1);
  bottom = std::max(r0, r1);
  return true;
}

bool CTintmeshCtrl::GetSelections(int16_t& left, int16_t& top, int16_t& right, int16_t& bottom) const {
  int l, t, r, b;
  if (!SelectionRect(l, t, r, b)) {
    left = top = right = bottom = -1;
    return false;
  }
  // Coordinates are saturated to 16 bits rather than wrapped.
  left = To16(l);
  top = To16(t);
  right = To16(r);
  bottom = To16(b);
  return true;
}

// In linear mode every index between the ends counts; otherwise the ends span a rectangle. With 16
// columns and ends 1 and 18, linear mode covers 1 to 18 while rectangular mode covers 1, 2, 17 and
// 18.
bool CTintmeshCtrl::InSelection(int index) const {
  if (!HasSelection()) return false;
  if (m_selectMode == 1) return index >= std::min(m_selStart, m_selEnd) && index <= std::max(m_selStart, m_selEnd);
  int l, t, r, b, c, w;
  if (!SelectionRect(l, t, r, b) || !CellOf(index, c, w)) return false;
  return c >= l && c <= r && w >= t && w <= b;
}

bool CTintmeshCtrl::IsSelect(int16_t column, int16_t row) const {
  return InGrid(column, row) && InSelection(IndexOf(column, row));
}

CColorBlock CTintmeshCtrl::BlockOfRect(int left, int top, int right, int bottom) const {
  // The block takes the rectangle's size; cells whose index has no colour stay 0.
  CColorBlock block(right - left + 1, bottom - top + 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const int i = IndexOf(c, r);
      if (!ValidIndex(i)) continue;  // a corner of the rectangle past the last colour
      block.Color(c - left, r - top) = m_colors[size_t(i)];
      block.DisplayColor(c - left, r - top) = m_display[size_t(i)];
    }
  return block;
}

bool CTintmeshCtrl::CopyToClipboard() {
  if (!HasSelection() || m_selStart >= CellCount() || m_selEnd >= CellCount()) return false;
  int l, t, r, b;
  if (!SelectionRect(l, t, r, b)) return false;
  CColorBlock block = BlockOfRect(l, t, r, b);
  CDataObject data;
  // The block goes on the clipboard in the "ZQ.Colors2" form, and the event reports the corner and
  // size saturated to 16 bits.
  data.SetData(kFormat, block.ToClipboardBytes());
  m_site->SetClipboard(data);
  if (m_events) m_events->Copied(To16(l), To16(t), To16(block.Width()), To16(block.Height()));
  return true;
}

bool CTintmeshCtrl::CanPaste() { return m_site->GetClipboard().HasFormat(kFormat); }

bool CTintmeshCtrl::Paste(int16_t x, int16_t y) {
  CDataObject data = m_site->GetClipboard();
  const Bytes* bytes = data.GetData(kFormat);
  CColorBlock block;
  if (!bytes || !CColorBlock::FromClipboardBytes(*bytes, block)) return false;
  int written = 0;
  // The loops start at -x and -y so block parts left of or above the grid are skipped, and stop at
  // the grid edge. A 4 by 4 block pasted at (-1, 14) into 16 rows writes block columns 1 to 3 of
  // block rows 0 and 1.
  for (int j = std::max(0, -int(y)); j < block.Height() && y + j < m_rows; ++j)
    for (int i = std::max(0, -int(x)); i < block.Width() && x + i < m_columns; ++i) {
      const int idx = IndexOf(x + i, y + j);
      if (!ValidIndex(idx)) continue;
      m_colors[size_t(idx)] = block.Color(i, j);
      m_display[size_t(idx)] = block.DisplayColor(i, j);
      ++written;
    }
  // A paste that writes no cell reports failure and fires no event.
  if (written == 0) return false;
  Invalidate();
  if (m_events) m_events->Pasted(x, y);
  return true;
}

uint32_t CTintmeshCtrl::CreatePalette() const {
  // The table copies the display colours without their top byte into a process-wide map; the
  // handle stays valid until DeletePalette removes it.
  if (m_display.empty()) return 0;
  std::vector<uint32_t> entries(m_display.size());
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = m_display[i] & 0xFFFFFF;
  PaletteTables& t = Tables();
  uint32_t handle = t.next++;
  // Skipping 0 on wrap keeps 0 free as the empty-palette result.
  if (t.next == 0) t.next = 1;
  t.tables[handle] = std::move(entries);
  return handle;
}

const std::vector<uint32_t>* CTintmeshCtrl::PaletteEntries(uint32_t handle) {
  auto it = Tables().tables.find(handle);
  // std::map keeps entries in place, so the pointer stays valid until that handle is deleted.
  return it == Tables().tables.end() ? nullptr : &it->second;
}

bool CTintmeshCtrl::DeletePalette(uint32_t handle) { return Tables().tables.erase(handle) != 0; }

int32_t CTintmeshCtrl::GetFlag(int16_t i) const { return ValidIndex(i) ? m_flags[size_t(i)] : 0; }

bool CTintmeshCtrl::SetFlag(int16_t i, int32_t flag) {
  if (!ValidIndex(i)) return false;
  m_flags[size_t(i)] = flag;
  Invalidate();
  return true;
}

void CTintmeshCtrl::InvertCheckSelections(int16_t column, int16_t row) {
  if (!InGrid(column, row)) return;
  auto toggle = [this](int i) {
    // A flag with bit 0 set becomes 0, any other becomes 1, so higher bits are dropped.
    if (ValidIndex(i)) m_flags[size_t(i)] = (m_flags[size_t(i)] & 1) ? 0 : 1;
  };
  const int idx = IndexOf(column, row);
  if (!InSelection(idx)) {
    // Outside the selected range only the cell itself changes.
    toggle(idx);
  } else if (m_selectMode == 1) {
    for (int i = std::min(m_selStart, m_selEnd); i <= std::max(m_selStart, m_selEnd); ++i) toggle(i);
  } else {
    // InSelection held in this branch, so SelectionRect succeeds and fills the corners.
    int l, t, r, b;
    SelectionRect(l, t, r, b);
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) toggle(IndexOf(x, y));
  }
  Invalidate();
}

// Works from the stored ends in either select mode: start 5 and end 2 give start 2 and length 4.
bool CTintmeshCtrl::GetSelectLine(int16_t& start, int16_t& len) const {
  if (m_selStart == -1 || m_selEnd == -1) return false;
  start = std::min(m_selStart, m_selEnd);
  len = int16_t(std::abs(m_selEnd - m_selStart) + 1);
  return true;
}

std::string CTintmeshCtrl::AboutText() const {
  char buf[96];
  // The high half of kVersion is printed as the major number and the low half as the minor, so
  // 0x10002 prints 1.2.
  std::snprintf(buf, sizeof buf, "Tintmesh Control, Version %u.%u", unsigned(kVersion >> 16),
                unsigned(kVersion & 0xFFFF));
  return buf;
}

void CTintmeshCtrl::AboutBox() { m_site->ShowAbout(AboutText(), "About Tintmesh Control"); }

int32_t CTintmeshCtrl::GetMapping(int16_t i) const {
  // Indices outside the mapping give -1, not 0 as the colour getters do.
  return (i >= 0 && size_t(i) < m_mapping.size()) ? m_mapping[size_t(i)] : -1;
}

// ---------------------------------------------------------------------------------------------
// Layout

void CTintmeshCtrl::SetClientSize(CSize size) {
  m_client = CSize(std::max(0, size.cx), std::max(0, size.cy));
  RecalcLayout();
  Invalidate();
}

// Markers are up to 8 pixels but at most half a cell; labels are up to 14 but at most one row
// high, and half as wide, doubled for more than 10 columns. A 256 by 256 client with a 16 by 16
// grid gets 8-pixel markers, 14-pixel-high labels and 14-pixel-wide labels.
void CTintmeshCtrl::RecalcLayout() {
  TintmeshLayout L;
  const int w = m_client.cx, h = m_client.cy;
  L.client = m_client;
  if (m_columns > 0 && m_rows > 0) {
    L.markerWidth = std::min(8, w / m_columns / 2);
    L.markerHeight = std::min(8, h / m_rows / 2);
    L.labelHeight = std::min(14, h / m_rows);
    L.labelWidth = L.labelHeight / 2 * (m_columns > 10 ? 2 : 1);
  }
  const int s = m_style;
  const int leftLabel = (s & kStyleLeftLabels) ? L.labelWidth : 0;
  const int leftMarker = (s & kStyleLeftMarker) ? L.markerWidth : 0;
  const int topLabel = (s & kStyleTopLabels) ? L.labelHeight : 0;
  const int topMarker = (s & kStyleTopMarker) ? L.markerHeight : 0;
  const int rightMarker = (s & kStyleRightMarker) ? L.markerWidth : 0;
  const int rightLabel = (s & kStyleRightLabels) ? L.labelWidth : 0;
  const int bottomMarker = (s & kStyleBottomMarker) ? L.markerHeight : 0;
  const int bottomLabel = (s & kStyleBottomLabels) ? L.labelHeight : 0;
  const int bw = kBorderWidth;

  L.cells = CRect(leftLabel + leftMarker + bw, topLabel + topMarker + bw, w - rightMarker - rightLabel - bw,
                  h - bottomMarker - bottomLabel - bw);
  // A client too small for the strips would give a negative rectangle; it is collapsed to zero
  // size at its top-left corner.
  if (L.cells.IsEmpty()) L.cells = CRect(L.cells.left, L.cells.top, L.cells.left, L.cells.top);
  L.frame = L.cells;
  L.frame.Inflate(bw);

  // Labels sit at the outer edge, markers between them and the border.
  const int top = L.cells.top, bottom = L.cells.bottom, left = L.cells.left, right = L.cells.right;
  // A strip whose style bit is off has zero size and is never stored, so its entry keeps its
  // default.
  auto strip = [&](int code, CRect r) {
    if (!r.IsEmpty()) L.strips[code] = r;
  };
  strip(kHitLeftLabel, CRect(0, top, leftLabel, bottom));
  strip(kHitLeftMarker, CRect(leftLabel, top, leftLabel + leftMarker, bottom));
  strip(kHitTopLabel, CRect(left, 0, right, topLabel));
  strip(kHitTopMarker, CRect(left, topLabel, right, topLabel + topMarker));
  strip(kHitRightMarker, CRect(L.frame.right, top, L.frame.right + rightMarker, bottom));
  strip(kHitRightLabel, CRect(L.frame.right + rightMarker, top, L.frame.right + rightMarker + rightLabel, bottom));
  strip(kHitBottomMarker, CRect(left, L.frame.bottom, right, L.frame.bottom + bottomMarker));
  strip(kHitBottomLabel,
        CRect(left, L.frame.bottom + bottomMarker, right, L.frame.bottom + bottomMarker + bottomLabel));

  // Labels of 6 pixels or less use "Small Fonts"; the point size is 0.64 of the label height.
  L.labelFont.face = L.labelHeight <= 6 ? "Small Fonts" : "Arial";
  L.labelFont.points = 0.64 * L.labelHeight;
  L.labelFont.weight = 400;
  m_layout = L;
}

int CTintmeshCtrl::ColumnLeft(int column) const {
  const CRect& c = m_layout.cells;
  // Edges are proportional: 100 pixels over 3 columns give edges at 0, 33, 66 and 100, so cells
  // can differ by a pixel.
  return m_columns > 0 ? c.left + int(int64_t(column) * c.Width() / m_columns) : c.left;
}

int CTintmeshCtrl::RowTop(int row) const {
  const CRect& c = m_layout.cells;
  return m_rows > 0 ? c.top + int(int64_t(row) * c.Height() / m_rows) : c.top;
}

int CTintmeshCtrl::ColumnAtX(int x) const {
  const CRect& c = m_layout.cells;
  if (c.Width() <= 0 || m_columns <= 0) return -1;
  // The inverse of ColumnLeft with floor rounding, multiplied in 64 bits before dividing; a point
  // left of the cells gives a negative column.
  return ClampCoord(FloorDiv(int64_t(x - c.left) * m_columns, c.Width()));
}

int CTintmeshCtrl::RowAtY(int y) const {
  const CRect& c = m_layout.cells;
  if (c.Height() <= 0 || m_rows <= 0) return -1;
  return ClampCoord(FloorDiv(int64_t(y - c.top) * m_rows, c.Height()));
}

CRect CTintmeshCtrl::CellRect(int column, int row) const {
  if (m_columns <= 0 || m_rows <= 0) return CRect();
  return CRect(ColumnLeft(column), RowTop(row), ColumnLeft(column + 1), RowTop(row + 1));
}

int CTintmeshCtrl::ClampedCellAt(CPoint p) const {
  // Every point maps to the nearest grid cell, so dragging out of the grid keeps extending the
  // selection to the edge. The last clamp covers grid cells past the last colour.
  if (m_columns <= 0 || m_rows <= 0 || CellCount() == 0) return -1;
  const int c = std::clamp(ColumnAtX(p.x), 0, m_columns - 1);
  const int r = std::clamp(RowAtY(p.y), 0, m_rows - 1);
  return std::clamp(IndexOf(c, r), 0, CellCount() - 1);
}

// Cells are tested first, then the border, then the strips in code order; rowOrColumn is filled
// only for a strip hit.
int16_t CTintmeshCtrl::HitTestEx(CPoint p, int* rowOrColumn) const {
  if (rowOrColumn) *rowOrColumn = -1;
  if (CellCount() == 0 || m_columns <= 0 || m_rows <= 0) return kHitNone;
  const TintmeshLayout& L = m_layout;
  if (L.cells.PtInRect(p)) return kHitCell;
  if (L.frame.PtInRect(p)) return kHitBorder;
  for (int code = kHitLeftMarker; code <= kHitBottomLabel; ++code) {
    if (!L.strips[code].PtInRect(p)) continue;
    if (rowOrColumn) *rowOrColumn = IsRowStrip(code) ? RowAtY(p.y) : ColumnAtX(p.x);
    return int16_t(code);
  }
  return kHitNone;
}

// ---------------------------------------------------------------------------------------------
// Persistence

void CTintmeshCtrl::DoPropExchange(CTintmeshPropExchange& px) {
  // One routine saves and loads: each Exchange call writes the local on save or replaces it on
  // load, and on load the members are set from the locals at the end.
  const bool loading = px.IsLoading();

  // Stock properties: extent and font.
  int32_t ex = m_client.cx, ey = m_client.cy;
  px.ExchangeInt("ExtentX", ex, 0);
  px.ExchangeInt("ExtentY", ey, 0);
  TintmeshFont font = m_font;
  int32_t weight = font.weight;
  px.ExchangeString("FontName", font.face, "Arial");
  px.ExchangeDouble("FontSize", font.points, 9.0);
  px.ExchangeInt("FontWeight", weight, 400);

  int32_t max = CellCount(), cx = m_columns, cy = m_rows, offset = m_offset;
  int32_t style = m_style;
  bool lineDraw = m_lineDraw, insertMode = m_insertMode, shadow = m_shadowPalette;
  px.ExchangeInt("max", max, 0);
  // The palette is resized as soon as "max" is read, so the colour loops below run over the loaded
  // count.
  if (loading) SetPaletteSize(int16_t(std::clamp(max, 0, kMaxCells)));
  px.ExchangeInt("size.cx", cx, 0);
  px.ExchangeInt("size.cy", cy, 0);
  px.ExchangeInt("offset", offset, 0);
  px.ExchangeInt("style", style, kStyleDefault);
  px.ExchangeBool("EnableLineDraw", lineDraw, false);
  px.ExchangeBool("EnableInsertMode", insertMode, false);
  px.ExchangeBool("EnableShadowPalette", shadow, true);

  char name[32];
  for (int i = 0; i < CellCount(); ++i) {
    std::snprintf(name, sizeof name, "color%d", i);
    uint32_t c = m_colors[size_t(i)];
    px.ExchangeUInt(name, c, kDefaultStoredColor);
    // On load each colorN sets both the colour and its display colour; files with wincolN entries
    // then override the display colour.
    if (loading) m_colors[size_t(i)] = m_display[size_t(i)] = c;
  }
  if (px.Version() > 0x10000) {
    for (int i = 0; i < CellCount(); ++i) {
      std::snprintf(name, sizeof name, "wincol%d", i);
      uint32_t c = m_display[size_t(i)];
      // The default is the current display value, so a missing wincolN keeps the colour copied
      // from colorN.
      px.ExchangeUInt(name, c, m_display[size_t(i)]);
      if (loading) m_display[size_t(i)] = c;
    }
  }
  // Only versions above 0x20000 carry the select mode; this control writes 0x10002, so it is
  // neither saved nor loaded by it.
  int32_t selectMode = m_selectMode;
  if (px.Version() > 0x20000) px.ExchangeInt("SelectMode", selectMode, 0);

  // Saving stops here; the loaded values are applied below.
  if (!loading) return;
  m_client = CSize(std::max(0, ex), std::max(0, ey));
  m_font = font;
  m_font.weight = weight;
  m_style = style;
  m_lineDraw = lineDraw;
  m_insertMode = insertMode;
  m_shadowPalette = shadow;
  m_selectMode = selectMode ? 1 : 0;
  // SetViewPort runs after the style and client size are set, so its row cap and layout see the
  // loaded values; m_modified is cleared after it.
  SetViewPort(To16(std::clamp(cx, 0, kMaxCells)), To16(std::clamp(cy, 0, kMaxCells)),
              To16(std::clamp(offset, 0, kMaxCells)));
  m_modified = false;
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CTintmeshCtrl::StartTimer() {
  // Only one timer runs at a time; starting again cancels the earlier one.
  StopTimer();
  m_timerId = m_site->SetTimer(kSingleCellDragDelay, [this] { OnTimer(); });
}

void CTintmeshCtrl::StopTimer() {
  if (m_timerId == 0) return;
  m_site->KillTimer(m_timerId);
  m_timerId = 0;
}

void CTintmeshCtrl::OnTimer() {
  StopTimer();
  // Held long enough on one cell: that cell becomes a selection the next move drags.
  if (m_press != Press::Selecting || !(m_selEnd < 0 || m_selEnd == m_selStart) || m_selStart < 0) return;
  m_selEnd = m_selStart;
  m_press = Press::Pending;
  m_pendingFromTimer = true;
  m_pressPoint = m_lastPoint;
  m_pressIndex = m_selStart;
  CellOf(m_selStart, m_pressColumn, m_pressRow);
  Invalidate();
}

void CTintmeshCtrl::OnCancelMode() {
  StopTimer();
  if (m_press == Press::None) return;
  // Read before the state is cleared, since only a marker drag changes what is drawn.
  const bool marker = m_press == Press::Marker;
  m_press = Press::None;
  m_pendingFromTimer = false;
  m_site->SetCapture(false);
  if (marker) Invalidate();  // the dragged marker goes back to the text colour
}

// Starts from cursor 0's cell, or (0, 0) without a cursor, and replaces its row or column. It
// returns false when the cell has no colour or is unchanged, and drag callers fire ThumbMove only
// on true.
bool CTintmeshCtrl::MoveCursorByMarker(int hit, int rowOrColumn) {
  if (m_columns <= 0 || m_rows <= 0) return false;
  int column = 0, row = 0;
  if (m_cursor[0] >= 0 && CellOf(m_cursor[0], column, row)) {
    // Cursor 0 may lie outside the shown grid, for instance below the offset; it is pulled to the
    // nearest grid cell first.
    column = std::clamp(column, 0, m_columns - 1);
    row = std::clamp(row, 0, m_rows - 1);
  }
  if (IsRowStrip(hit))
    row = std::clamp(rowOrColumn, 0, m_rows - 1);
  else
    column = std::clamp(rowOrColumn, 0, m_columns - 1);
  const int idx = IndexOf(column, row);
  if (!ValidIndex(idx) || idx == m_cursor[0]) return false;
  m_cursor[0] = int16_t(idx);
  Invalidate();
  return true;
}

void CTintmeshCtrl::OnLButtonDown(unsigned flags, CPoint p) {
  OnCancelMode();  // whatever an earlier press left behind (a release we never saw)
  m_lastPoint = p;
  int rowOrColumn = -1;
  const int hit = HitTestEx(p, &rowOrColumn);
  if (hit == kHitCell) {
    const int column = ColumnAtX(p.x), row = RowAtY(p.y);
    const int idx = IndexOf(column, row);
    if (!ValidIndex(idx)) return;
    m_pressIndex = idx;
    m_pressColumn = column;
    m_pressRow = row;
    m_pressPoint = p;
    m_site->SetCapture(true);
    // A Ctrl press toggles the mark at once. m_markInside tracks whether the pointer is still on
    // that cell, so leaving it toggles the mark back and returning toggles it again.
    if (flags & MK_CONTROL) {
      m_press = Press::Mark;
      m_markInside = true;
      InvertCheckSelections(int16_t(column), int16_t(row));
      return;
    }
    // A press inside the selection waits: moving past the threshold drags the selection, and a
    // release without moving becomes a click in OnLButtonUp.
    if (InSelection(idx)) {
      m_press = Press::Pending;
      m_pendingFromTimer = false;
      return;
    }
    m_cursor[0] = int16_t(idx);
    m_selStart = int16_t(idx);
    // The end stays -1 until the pointer moves or the timer fires, so a press alone leaves no
    // selection.
    m_selEnd = -1;
    m_press = Press::Selecting;
    Invalidate();
    StartTimer();
    if (m_events) m_events->ClickPalette(int16_t(idx));
    return;
  }
  // Marker presses capture the mouse so moves keep steering the cursor; label presses below move
  // it once and only when a cursor exists.
  if (hit >= kHitLeftMarker && hit <= kHitBottomMarker) {
    MoveCursorByMarker(hit, rowOrColumn);
    m_press = Press::Marker;
    m_markerHit = hit;
    m_site->SetCapture(true);
    Invalidate();
    if (m_events) m_events->ThumbMove(int16_t(hit), m_cursor[0]);
    return;
  }
  if (hit >= kHitLeftLabel && hit <= kHitBottomLabel) {
    if (m_cursor[0] < 0) return;
    MoveCursorByMarker(hit, rowOrColumn);
    if (m_events) m_events->ThumbMove(int16_t(hit), m_cursor[0]);
  }
}

void CTintmeshCtrl::OnMouseMove(unsigned flags, CPoint p) {
  m_lastPoint = p;
  if (m_press == Press::None) return;
  if (!(flags & MK_LBUTTON)) {  // the button went up where we could not see it
    OnCancelMode();
    return;
  }
  switch (m_press) {
    case Press::Selecting: {
      // ClampedCellAt keeps the end on the nearest grid cell even with the pointer outside the
      // control.
      const int idx = ClampedCellAt(p);
      if (idx >= 0 && idx != m_selEnd) {
        m_selEnd = int16_t(idx);
        Invalidate();
      }
      break;
    }
    case Press::Pending:
      // Either axis moving more than m_dragThreshold pixels from the press point starts the drag.
      if (std::abs(p.x - m_pressPoint.x) > m_dragThreshold || std::abs(p.y - m_pressPoint.y) > m_dragThreshold)
        StartDrag();
      break;
    case Press::Mark: {
      // Toggling only when inside-ness changes makes leaving and re-entering the cell undo and
      // redo the mark.
      const bool inside = HitTestEx(p, nullptr) == kHitCell && ColumnAtX(p.x) == m_pressColumn &&
                          RowAtY(p.y) == m_pressRow;
      if (inside != m_markInside) {
        m_markInside = inside;
        InvertCheckSelections(int16_t(m_pressColumn), int16_t(m_pressRow));
      }
      break;
    }
    case Press::Marker: {
      // The dragged marker follows the pointer's row or column, and ThumbMove fires only when
      // cursor 0 actually moved.
      const int rc = IsRowStrip(m_markerHit) ? RowAtY(p.y) : ColumnAtX(p.x);
      if (MoveCursorByMarker(m_markerHit, rc) && m_events) m_events->ThumbMove(int16_t(m_markerHit), m_cursor[0]);
      break;
    }
    case Press::None: break;
  }
}

void CTintmeshCtrl::OnLButtonUp(unsigned /*flags*/, CPoint p) {
  m_lastPoint = p;
  // Both values are read before OnCancelMode clears the press.
  const bool clickOnSelection = m_press == Press::Pending && !m_pendingFromTimer;
  const int idx = m_pressIndex;
  OnCancelMode();
  if (clickOnSelection && ValidIndex(idx)) {
    // Pressed inside the selection and let go without dragging: an ordinary click on that cell.
    m_cursor[0] = int16_t(idx);
    m_selStart = m_selEnd = int16_t(idx);
    Invalidate();
    if (m_events) m_events->ClickPalette(int16_t(idx));
  }
}

bool CTintmeshCtrl::OnKeyDown(int key, unsigned /*flags*/) {
  int dc = 0, dr = 0;
  switch (key) {
    // Arrow virtual-key codes; any other key returns false so the caller can handle it.
    case 0x25: dc = -1; break;  // left
    case 0x26: dr = -1; break;  // up
    case 0x27: dc = 1; break;   // right
    case 0x28: dr = 1; break;   // down
    default: return false;
  }
  int column, row;
  if (m_cursor[0] < 0 || !CellOf(m_cursor[0], column, row)) return false;
  column += dc;
  row += dr;
  const int idx = IndexOf(column, row);
  // A step off the grid or onto a missing colour still counts as handled but changes nothing.
  if (!InGrid(column, row) || !ValidIndex(idx)) return true;
  m_cursor[0] = int16_t(idx);
  m_selStart = m_selEnd = int16_t(idx);
  Invalidate();
  if (m_events) m_events->ClickPalette(int16_t(idx));
  return true;
}

void CTintmeshCtrl::StartDrag() {
  const int pressIndex = m_pressIndex, pressColumn = m_pressColumn, pressRow = m_pressRow;
  // The press and capture end before the drag loop runs, so moves during the drag do not reach the
  // press handling.
  OnCancelMode();
  if (!HasSelection()) return;

  CColorDragBlock d;
  d.source = m_identity;
  d.selectMode = m_selectMode;
  // Linear mode sends the run as one row and remembers its start and length, which OnDragEnter
  // needs to recognise an insert-move back onto this control.
  if (m_selectMode == 1) {
    const int s = std::min(m_selStart, m_selEnd), e = std::max(m_selStart, m_selEnd);
    d.block = CColorBlock(e - s + 1, 1);
    for (int i = s; i <= e; ++i) {
      d.block.Color(i - s, 0) = m_colors[size_t(i)];
      d.block.DisplayColor(i - s, 0) = m_display[size_t(i)];
    }
    // The grabbed position is the pressed index within the run, clamped for a press that came from
    // the timer path.
    d.grabColumn = std::clamp(pressIndex - s, 0, e - s);
    d.grabRow = 0;
    m_dragRunStart = s;
    m_dragRunLen = e - s + 1;
  } else {
    int l, t, r, b;
    SelectionRect(l, t, r, b);
    d.block = BlockOfRect(l, t, r, b);
    // The grabbed cell is the pressed cell's place in the rectangle; a drop puts that cell under
    // the pointer.
    d.grabColumn = std::clamp(pressColumn - l, 0, r - l);
    d.grabRow = std::clamp(pressRow - t, 0, b - t);
    m_dragRunStart = 0;
    m_dragRunLen = 0;
  }

  CDataObject data;
  data.SetData(kFormat, d.ToBytes());
  // m_dragSource is true only during DoDragDrop, which lets OnDragEnter tell this control's own
  // drag from another's.
  m_dragSource = true;
  m_site->DoDragDrop(data);  // the source keeps its cells whatever the target did
  m_dragSource = false;
  if (m_dropInsert) RestoreKept();  // a drag cancelled over us without a leave
  ResetDrop();
  // After any drag the selection collapses to cursor 0, or to none without one.
  m_selStart = m_selEnd = m_cursor[0] >= 0 ? m_cursor[0] : int16_t(-1);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Drop target

void CTintmeshCtrl::ResetDrop() {
  m_dropActive = false;
  m_dropInsert = false;
  m_dropData = CColorDragBlock();
  m_keptColors.clear();
  m_keptDisplay.clear();
  m_dropOutline.clear();
}

void CTintmeshCtrl::RestoreKept() {
  // Restores only when a copy was kept for the current size; the mapping returns to the identity.
  if (m_keptColors.size() != m_colors.size()) return;
  m_colors = m_keptColors;
  m_display = m_keptDisplay;
  std::iota(m_mapping.begin(), m_mapping.end(), 0);
}

CPoint CTintmeshCtrl::DropTarget(const CColorDragBlock& d, CPoint p) const {
  // The target is the cell under the pointer minus the grabbed cell: grabbed (2, 1) over column 5,
  // row 3 gives target (3, 2).
  return CPoint(ClampCoord(int64_t(ColumnAtX(p.x)) - d.grabColumn), ClampCoord(int64_t(RowAtY(p.y)) - d.grabRow));
}

void CTintmeshCtrl::DropCells(const CColorDragBlock& d, CPoint target, std::vector<int>& cells,
                              std::vector<int>& blockCells) const {
  cells.clear();
  blockCells.clear();
  if (m_columns <= 0 || m_rows <= 0) return;
  const int w = d.block.Width(), h = d.block.Height();
  if (d.selectMode == 0) {
    // Rectangular mode clips the block to the grid: a 3 by 2 block at target (-1, 0) uses block
    // columns 1 and 2.
    const int j0 = std::max(0, -target.y), j1 = int(std::min<int64_t>(h, int64_t(m_rows) - target.y));
    const int i0 = std::max(0, -target.x), i1 = int(std::min<int64_t>(w, int64_t(m_columns) - target.x));
    for (int j = j0; j < j1; ++j)
      for (int i = i0; i < i1; ++i) {
        const int idx = IndexOf(target.x + i, target.y + j);
        if (!ValidIndex(idx)) continue;
        cells.push_back(idx);
        blockCells.push_back(j * w + i);
      }
    return;
  }
  // Linear: the block's cells in index order from the target index, inside the visible grid.
  const int64_t first = int64_t(m_offset) + target.x + int64_t(target.y) * m_columns;
  const int64_t lo = std::max<int64_t>(m_offset, first);
  const int64_t hi = std::min<int64_t>(
      {int64_t(m_offset) + VisibleCells(), int64_t(CellCount()), first + int64_t(w) * h});
  for (int64_t idx = lo; idx < hi; ++idx) {
    cells.push_back(int(idx));
    blockCells.push_back(int(idx - first));
  }
}

// mapping[i] is the kept cell shown at position i; only the run's part that lands inside [0,
// count) moves. With count 6, a run at 1 of length 2 and target 3, move gives 0, 3, 4, 1, 2, 5
// while copy gives 0, 1, 2, 1, 2, 5.
bool CTintmeshCtrl::ArrangeRun(int count, int runStart, int runLen, int target, bool move,
                               std::vector<int32_t>& mapping) {
  // The run must lie inside the palette and be non-empty.
  if (count <= 0 || runLen <= 0 || runStart < 0 || runLen > count - runStart) return false;
  const int64_t a = std::max<int64_t>(0, -int64_t(target));
  const int64_t b = std::min<int64_t>(runLen, int64_t(count) - target);
  if (a >= b) return false;                                // no cell of the run would land
  const int from = int(target + a), to = int(target + b);  // landing cells [from, to)
  mapping.resize(size_t(count));
  if (!move) {
    // Copy mode overwrites only the landing cells and leaves every other position on its own cell.
    for (int i = 0; i < count; ++i) mapping[size_t(i)] = (i >= from && i < to) ? runStart + (i - target) : i;
    return true;
  }
  // The cells that move are the landing part of the run; all others keep their order.
  const int moveFirst = runStart + int(a), moveLast = runStart + int(b);  // [moveFirst, moveLast)
  int next = 0;
  for (int i = 0; i < count; ++i) {
    if (i >= from && i < to) {
      mapping[size_t(i)] = runStart + (i - target);
      continue;
    }
    // Move mode fills the other positions in order from the cells left over, jumping past the
    // moving part of the run.
    if (next == moveFirst) next = moveLast;
    mapping[size_t(i)] = next++;
  }
  return true;
}

bool CTintmeshCtrl::ShowInsertMove(CPoint target, bool move) {
  const int64_t t = int64_t(m_offset) + target.x + int64_t(target.y) * m_columns;
  std::vector<int32_t> mapping;
  // The target is kept within half the int range so later int sums with the run length stay in
  // range. A target where nothing lands restores the kept cells and clears the outline.
  if (t < INT32_MIN / 2 || t > INT32_MAX / 2 ||
      !ArrangeRun(CellCount(), m_dragRunStart, m_dragRunLen, int(t), move, mapping)) {
    RestoreKept();
    m_dropOutline.clear();
    Invalidate();
    return false;
  }
  m_mapping = mapping;
  // The mapping is always applied to the kept copies, so each pointer move starts from the
  // arrangement at drag enter.
  for (size_t i = 0; i < mapping.size(); ++i) {
    m_colors[i] = m_keptColors[size_t(mapping[i])];
    m_display[i] = m_keptDisplay[size_t(mapping[i])];
  }
  m_dropOutline.clear();
  // The outline covers the landing cells, clipped to [0, CellCount()).
  const int from = int(std::max<int64_t>(t, 0));
  const int to = int(std::min<int64_t>(t + m_dragRunLen, CellCount()));
  for (int i = from; i < to; ++i) m_dropOutline.push_back(i);
  Invalidate();
  return true;
}

DropEffect CTintmeshCtrl::DragOverCore(unsigned keys, CPoint p) {
  // Ctrl asks for a copy; anything else moves.
  const DropEffect effect = (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  const CPoint target = DropTarget(m_dropData, p);
  // In insert mode DROPEFFECT_NONE tells the source that no cell of the run would land.
  if (m_dropInsert) return ShowInsertMove(target, effect == DROPEFFECT_MOVE) ? effect : DROPEFFECT_NONE;
  std::vector<int> blockCells;
  // Other drops only outline the cells they would write; the cells change in OnDrop.
  DropCells(m_dropData, target, m_dropOutline, blockCells);
  Invalidate();
  return effect;
}

DropEffect CTintmeshCtrl::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) {
  // Leftovers of an earlier insert drag are undone before the new data is looked at.
  if (m_dropInsert) RestoreKept();
  ResetDrop();
  const Bytes* bytes = data.GetData(kFormat);
  CColorDragBlock parsed;
  if (!bytes || !CColorDragBlock::FromBytes(*bytes, parsed)) {
    Invalidate();
    return DROPEFFECT_NONE;
  }
  m_dropActive = true;
  m_dropData = std::move(parsed);
  // Our own run dragged back onto us in linear insert mode rearranges the grid.
  m_dropInsert = m_insertMode && m_selectMode == 1 && m_dropData.selectMode == 1 && m_dropData.source == m_identity &&
                 m_dragSource && m_dropData.block.Count() == m_dragRunLen;
  if (m_dropInsert) {
    // The cells at drag enter are kept; every rearrangement is built from them.
    m_keptColors = m_colors;
    m_keptDisplay = m_display;
  }
  return DragOverCore(keys, p);
}

DropEffect CTintmeshCtrl::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  // A DragOver without an enter starts one.
  if (!m_dropActive) return OnDragEnter(data, keys, p);
  return DragOverCore(keys, p);
}

void CTintmeshCtrl::OnDragLeave() {
  if (m_dropInsert) RestoreKept();
  ResetDrop();
  Invalidate();
}

bool CTintmeshCtrl::OnDrop(const CDataObject& data, DropEffect effect, CPoint p) {
  // The effect is turned back into keys so the drop chooses copy or move as the drag did.
  const unsigned keys = effect == DROPEFFECT_COPY ? unsigned(MK_CONTROL) : 0u;
  // A drop without an enter parses the data now; it fails only when the data cannot be read, since
  // an insert drop that lands nothing still leaves the drop active.
  if (!m_dropActive && OnDragEnter(data, keys, p) == DROPEFFECT_NONE && !m_dropActive) return false;
  const CPoint target = DropTarget(m_dropData, p);

  if (m_dropInsert) {
    if (!ShowInsertMove(target, effect != DROPEFFECT_COPY)) {
      ResetDrop();
      Invalidate();
      return false;
    }
    // ResetDrop leaves the cells and m_mapping alone, so the shown arrangement stays; the copy is
    // taken for the event.
    const std::vector<int32_t> mapping = m_mapping;
    ResetDrop();  // the shown arrangement stays
    Invalidate();
    if (m_events) m_events->Moved(mapping.data(), int(mapping.size()));
    return true;
  }

  std::vector<int> cells, blockCells;
  DropCells(m_dropData, target, cells, blockCells);
  const CColorBlock& block = m_dropData.block;
  // The bounding box of the written cells becomes the rectangular selection.
  int minC = INT32_MAX, minR = INT32_MAX, maxC = INT32_MIN, maxR = INT32_MIN;
  for (size_t k = 0; k < cells.size(); ++k) {
    const size_t idx = size_t(cells[k]), b = size_t(blockCells[k]);
    m_colors[idx] = block.Colors()[b];
    m_display[idx] = block.DisplayColors()[b];
    int c, r;
    CellOf(cells[k], c, r);
    minC = std::min(minC, c);
    minR = std::min(minR, r);
    maxC = std::max(maxC, c);
    maxR = std::max(maxR, r);
  }
  const int sourceMode = m_dropData.selectMode;
  ResetDrop();
  if (cells.empty()) {
    Invalidate();
    return false;
  }
  // The written range, clipped to the grid, becomes the selection.
  if (sourceMode == 0) {
    m_selStart = int16_t(IndexOf(minC, minR));
    m_selEnd = int16_t(IndexOf(maxC, maxR));
  } else {
    m_selStart = int16_t(cells.front());
    m_selEnd = int16_t(cells.back());
  }
  Invalidate();
  if (m_events) m_events->Pasted(To16(target.x), To16(target.y));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Painting

void CTintmeshCtrl::Paint(CSurface& surface) const {
  // The surface takes the client size before drawing.
  surface.Resize(m_client.cx, m_client.cy);
  CDrawContext dc(surface);
  Draw(dc);
}

void CTintmeshCtrl::Draw(CDrawContext& dc) const {
  if (m_text) dc.SetTextRenderer(m_text);
  // A control without cells draws a crossed box instead of a grid.
  if (CellCount() == 0 || m_columns <= 0 || m_rows <= 0) {
    DrawEmpty(dc);
    return;
  }
  dc.FillRect(CRect(CPoint(0, 0), m_client), m_sys.buttonFace);
  DrawFrameRings(dc);
  DrawMarkersAndLabels(dc);
  DrawCells(dc);

  int c0 = 0, r0 = 0;
  const bool cursorVisible = m_cursor[0] >= 0 && CellOf(m_cursor[0], c0, r0) && InGrid(c0, r0);
  if (m_lineDraw && cursorVisible) {
    const CRect& cells = m_layout.cells;
    dc.Rectangle(CRect(cells.left, RowTop(r0), cells.right, RowTop(r0 + 1)), kRowFrameColor);
  }
  if (HasSelection()) {
    // Selection flags are built for the shown positions, offset through offset + VisibleCells(),
    // then outlined as one shape.
    std::vector<bool> selected(static_cast<size_t>(VisibleCells()));
    for (int k = 0; k < VisibleCells(); ++k) selected[size_t(k)] = InSelection(m_offset + k);
    DrawOutline(dc, selected, kSelectionColor);
  }
  // Cursors are drawn from 3 down to 0, so cursor 0's frame ends on top.
  for (int i = 3; i >= 0; --i) DrawCursorFrame(dc, m_cursor[i]);
  if (!m_dropOutline.empty()) {
    std::vector<bool> target(static_cast<size_t>(VisibleCells()));
    // Drop indices are turned into shown positions; those outside the window are skipped.
    for (int idx : m_dropOutline) {
      const int k = idx - m_offset;
      if (k >= 0 && k < VisibleCells()) target[size_t(k)] = true;
    }
    DrawOutline(dc, target, kDropOutlineColor);
  }
}

void CTintmeshCtrl::DrawEmpty(CDrawContext& dc) const {
  const CRect all(CPoint(0, 0), m_client);
  dc.FillRect(all, m_sys.buttonFace);
  if (all.IsEmpty()) return;
  dc.SolidLine(0, 0, all.right - 1, all.bottom - 1, m_sys.buttonText);
  dc.SolidLine(all.right - 1, 0, 0, all.bottom - 1, m_sys.buttonText);
  dc.Rectangle(all, m_sys.buttonText);
}

void CTintmeshCtrl::DrawFrameRings(CDrawContext& dc) const {
  // Ring 0 is black, just outside the cells; later rings draw the sunken edge.
  for (int i = 0; i < kBorderWidth; ++i) {
    CRect r = m_layout.cells;
    r.Inflate(i + 1);
    if (i == 0) {
      dc.Rectangle(r, RGB(0, 0, 0));
      continue;
    }
    // Outer rings give the sunken look: shadow above and left, light below and right.
    dc.SolidLine(r.left, r.top, r.right - 1, r.top, m_sys.shadow);
    dc.SolidLine(r.left, r.top, r.left, r.bottom - 1, m_sys.shadow);
    dc.SolidLine(r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, m_sys.light);
    dc.SolidLine(r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, m_sys.light);
  }
}

void CTintmeshCtrl::DrawMarkersAndLabels(CDrawContext& dc) const {
  const TintmeshLayout& L = m_layout;
  int c0 = 0, r0 = 0;
  const bool cursorVisible = m_cursor[0] >= 0 && CellOf(m_cursor[0], c0, r0) && InGrid(c0, r0);
  auto markerColour = [&](int code) {
    return (m_press == Press::Marker && m_markerHit == code) ? kDraggedMarkerColor : m_sys.buttonText;
  };

  if (cursorVisible) {
    // Row markers point at the row of cursor 0, column markers at its column.
    const int y0 = RowTop(r0), y1 = RowTop(r0 + 1);
    // Markers centre on the cursor's row; half is bounded by the strip width and half the row
    // height, and is at least 1.
    const int cy = (y0 + y1 - 1) / 2;
    for (int code : {int(kHitLeftMarker), int(kHitRightMarker)}) {
      const CRect& s = L.strips[code];
      if (s.IsEmpty()) continue;
      const int half = std::max(1, std::min(s.Width() - 1, (y1 - y0 - 1) / 2));
      // The left marker's tip is at its right edge, pointing at the cells; the right marker points
      // left.
      const int tipX = code == kHitLeftMarker ? s.right - 1 : s.left;
      const int baseX = code == kHitLeftMarker ? s.left : s.right - 1;
      const CPoint pts[3] = {CPoint(baseX, cy - half), CPoint(tipX, cy), CPoint(baseX, cy + half)};
      dc.Polygon(pts, 3, markerColour(code));
    }
    const int x0 = ColumnLeft(c0), x1 = ColumnLeft(c0 + 1);
    const int cx = (x0 + x1 - 1) / 2;
    for (int code : {int(kHitTopMarker), int(kHitBottomMarker)}) {
      const CRect& s = L.strips[code];
      if (s.IsEmpty()) continue;
      const int half = std::max(1, std::min(s.Height() - 1, (x1 - x0 - 1) / 2));
      const int tipY = code == kHitTopMarker ? s.bottom - 1 : s.top;
      const int baseY = code == kHitTopMarker ? s.top : s.bottom - 1;
      const CPoint pts[3] = {CPoint(cx - half, baseY), CPoint(cx, tipY), CPoint(cx + half, baseY)};
      dc.Polygon(pts, 3, markerColour(code));
    }
  }

  // Labels are hex, with two digits for more than 16 rows or columns: 16 rows show 0 to F, 17 show
  // 00 to 10.
  const bool twoDigitRows = m_rows > 16, twoDigitColumns = m_columns > 16;
  for (int code : {int(kHitLeftLabel), int(kHitRightLabel)}) {
    const CRect& s = L.strips[code];
    if (s.IsEmpty()) continue;
    for (int r = 0; r < m_rows; ++r)
      dc.DrawTextInRect(CRect(s.left, RowTop(r), s.right, RowTop(r + 1)), Hex(r, twoDigitRows), m_sys.buttonText,
                        DT_CENTER | DT_VCENTER);
  }
  for (int code : {int(kHitTopLabel), int(kHitBottomLabel)}) {
    const CRect& s = L.strips[code];
    if (s.IsEmpty()) continue;
    for (int c = 0; c < m_columns; ++c)
      dc.DrawTextInRect(CRect(ColumnLeft(c), s.top, ColumnLeft(c + 1), s.bottom), Hex(c, twoDigitColumns),
                        m_sys.buttonText, DT_CENTER | DT_VCENTER);
  }
}

void CTintmeshCtrl::DrawCells(CDrawContext& dc) const {
  // The bevel needs the shadow palette on and a display of at least 16 bits per pixel.
  const bool bevel = m_shadowPalette && m_bitsPerPixel >= 16;
  const CRect clip = dc.ClipBox();
  for (int r = 0; r < m_rows; ++r) {
    const int y0 = RowTop(r), y1 = RowTop(r + 1);
    // Rows and columns outside the clip box or of zero size are skipped.
    if (y1 <= y0 || y1 <= clip.top || y0 >= clip.bottom) continue;
    for (int c = 0; c < m_columns; ++c) {
      const int x0 = ColumnLeft(c), x1 = ColumnLeft(c + 1);
      if (x1 <= x0 || x1 <= clip.left || x0 >= clip.right) continue;
      const int idx = IndexOf(c, r);
      const bool valid = ValidIndex(idx);
      // Grid cells past the last colour are drawn black.
      const COLORREF colour = valid ? (m_display[size_t(idx)] & 0xFFFFFF) : 0;
      const CRect cell(x0, y0, x1, y1);
      dc.FillRect(cell, colour);
      if (bevel) {
        // The top and left edges take the brightened colour, the bottom and right the halved one.
        const COLORREF lit = Brighten(colour), dark = Halve(colour);
        dc.FillRect(CRect(x0, y0, x1, y0 + 1), lit);
        dc.FillRect(CRect(x0, y0, x0 + 1, y1), lit);
        dc.FillRect(CRect(x0, y1 - 1, x1, y1), dark);
        dc.FillRect(CRect(x1 - 1, y0, x1, y1), dark);
      }
      if (valid && (m_flags[size_t(idx)] & 1)) {
        // The mark: a small square in the colour that stands out from the cell, ringed in
        // the other one where the cell has room.
        const bool darkCell = Luminance(colour) < 128;
        const COLORREF inner = darkCell ? RGB(255, 255, 255) : RGB(0, 0, 0);
        const COLORREF ring = darkCell ? RGB(0, 0, 0) : RGB(255, 255, 255);
        // The mark is a third of the cell's shorter side, at least 2: an 18-pixel cell gets a
        // 6-pixel mark, and only cells of 6 pixels or more get the ring.
        const int side = std::max(2, std::min(cell.Width(), cell.Height()) / 3);
        const CPoint mid = cell.CenterPoint();
        CRect mark(mid.x - side / 2, mid.y - side / 2, mid.x - side / 2 + side, mid.y - side / 2 + side);
        if (std::min(cell.Width(), cell.Height()) >= 6) {
          CRect outer = mark;
          outer.Inflate(1);
          dc.FillRect(outer, ring);
        }
        dc.FillRect(mark, inner);
      }
    }
  }
}

void CTintmeshCtrl::DrawCursorFrame(CDrawContext& dc, int index) const {
  int c, r;
  if (index < 0 || !CellOf(index, c, r) || !InGrid(c, r)) return;
  CRect rc = CellRect(c, r);
  // Rings run from outside in: black, white, white, black; drawing stops once the rectangle is
  // empty.
  static constexpr COLORREF kRings[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
  rc.Inflate(1);  // the outer black ring sits on the cell's edge with its neighbours
  for (COLORREF ring : kRings) {
    if (rc.IsEmpty()) break;
    dc.Rectangle(rc, ring);
    rc.Inflate(-1);
  }
}

void CTintmeshCtrl::DrawOutline(CDrawContext& dc, const std::vector<bool>& in, COLORREF colour) const {
  // `in` is read at r * m_columns + c, one entry per grid cell.
  auto inside = [&](int c, int r) {
    return c >= 0 && r >= 0 && c < m_columns && r < m_rows && in[size_t(r * m_columns + c)];
  };
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_columns; ++c) {
      if (!in[size_t(r * m_columns + c)]) continue;
      const CRect rc = CellRect(c, r);
      if (rc.IsEmpty()) continue;
      // Each edge is drawn only where the neighbour is outside the set, so adjacent cells share
      // one outline around the whole shape.
      if (!inside(c - 1, r)) dc.SolidLine(rc.left, rc.top, rc.left, rc.bottom - 1, colour);
      if (!inside(c + 1, r)) dc.SolidLine(rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1, colour);
      if (!inside(c, r - 1)) dc.SolidLine(rc.left, rc.top, rc.right - 1, rc.top, colour);
      if (!inside(c, r + 1)) dc.SolidLine(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, colour);
    }
}

}  // namespace zq
