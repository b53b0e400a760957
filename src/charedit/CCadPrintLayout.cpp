/*
 * Lays out a character bank for printing: the constructor splits the bank's character rows into
 * pages that fit between the header and the page number, then places the 16 by 16 colour block
 * after the last rows or, when it would not fit, on a page of its own. PaintPage draws a page from
 * that plan: the header, the page's rows (when it has any), the colour block on the one page that
 * carries it, and the page number. CellRect and ColourSquare use the same geometry helpers as the
 * painting code, so their positions match what is printed.
 */
#include "charedit/CCadPrintLayout.h"

#include <algorithm>
#include <utility>

#include "chardata/CCharPainter.h"
#include "common/TextFormat.h"
#include "palette/PaletteColor.h"

namespace zq {

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
}  // namespace

CCadPrintLayout::CCadPrintLayout(const PrintSheet& sheet, const CCharBank& bank, std::string name,
                                 std::string palettePath)
    : CPrintLayout(sheet), m_bank(bank), m_name(std::move(name)), m_palettePath(std::move(palettePath)) {
  // A character is 8 bank pixels wide, so the zoom is the character size in sheet pixels divided
  // by 8, and at least 1. Example: a size that converts to 100 sheet pixels gives zoom 12 and a
  // cell of 96.
  m_zoom = std::max(1, Mm(sheet.settings.CharacterSizeMm()) / 8);
  m_cell = 8 * m_zoom;
  m_labelHeight = std::max(1, Mm(2.5));

  const CRect area = Printable();
  // The lowest y the bank or the colour block may reach, leaving a line of the 3 mm page-number
  // font plus 2 mm.
  const int limit = area.bottom - Font(Mm(3)).LineHeight() - Mm(2);  // above the page number
  const int rows = m_bank.Height() / 8;
  int row = 0;
  while (row < rows) {
    // Every page takes at least one row, even when none fits, so the loop always advances.
    // Example: 1000 pixels between BankTop and the limit with a 96-pixel cell give 10 rows per
    // page; 32 rows then become pages 0-10, 10-20, 20-30 and 30-32.
    const int fit = std::max(1, (limit - BankTop()) / m_cell);
    const int end = std::min(rows, row + fit);
    m_pages.push_back(Page{row, end, false, 0});
    row = end;
  }
  int coloursTop = HeaderBottom();
  // The colour block would start 5 mm below the rows of the last page.
  if (!m_pages.empty()) coloursTop = BankTop() + (m_pages.back().endRow - m_pages.back().firstRow) * m_cell + Mm(5);
  // With no bank rows at all, or when the block would cross the limit, a page without rows is
  // added and the block starts right below its header.
  if (m_pages.empty() || coloursTop + ColourBlockHeight() > limit) {
    m_pages.push_back(Page{0, 0, false, 0});
    coloursTop = HeaderBottom();
  }
  m_pages.back().colours = true;
  m_pages.back().coloursTop = coloursTop;
  // The colour block is always on the last page.
  m_colourPage = int(m_pages.size()) - 1;
}

int CCadPrintLayout::BankTop() const { return HeaderBottom() + Font(m_labelHeight).LineHeight() + Mm(1); }

// The bank is indented by the width of "000 " so the row labels fit at its left.
int CCadPrintLayout::BankLeft() const { return Printable().left + Font(m_labelHeight).MeasureText("000 ").cx; }

int CCadPrintLayout::PageOfRow(int row) const {
  // A linear search; a row outside the bank, or the row-less colour page (firstRow equals endRow),
  // gives -1.
  for (size_t p = 0; p < m_pages.size(); ++p)
    if (row >= m_pages[p].firstRow && row < m_pages[p].endRow) return int(p);
  return -1;
}

CRect CCadPrintLayout::CellRect(int column, int row) const {
  const int page = PageOfRow(row);
  if (page < 0) return CRect();
  const int x = BankLeft() + column * m_cell;
  // Each page starts its rows at BankTop, so y counts from the page's first row.
  const int y = BankTop() + (row - m_pages[size_t(page)].firstRow) * m_cell;
  return CRect(x, y, x + m_cell, y + m_cell);
}

int CCadPrintLayout::ColourColumnWidth() const {
  return std::max(Mm(10), Font(m_labelHeight).MeasureText("0000").cx + Mm(1));
}

int CCadPrintLayout::ColourRowHeight() const { return Mm(6) + Font(m_labelHeight).LineHeight() + Mm(1.5); }

int CCadPrintLayout::ColourBlockHeight() const {
  return Font(m_labelHeight).LineHeight() + Mm(1) + 16 * ColourRowHeight();
}

CRect CCadPrintLayout::ColourSquare(int index) const {
  const int width = ColourColumnWidth();
  // The square is at most 6 mm and stays 2 mm narrower than its column, centred in it.
  const int side = std::min(Mm(6), width - Mm(2));
  const int left = Printable().left + Font(m_labelHeight).MeasureText("0 ").cx;
  const int top = m_pages[size_t(m_colourPage)].coloursTop + Font(m_labelHeight).LineHeight() + Mm(1);
  // Index 0x25 lands in column 5 of row 2.
  const int x = left + (index % 16) * width + (width - side) / 2;
  const int y = top + (index / 16) * ColourRowHeight();
  return CRect(x, y, x + side, y + side);
}

void CCadPrintLayout::PaintPage(CDrawContext& dc, int page) const {
  if (page < 0 || page >= PageCount()) return;
  const Page& p = m_pages[size_t(page)];
  const std::pair<std::string_view, std::string> lines[] = {{"CHARACTER       :", m_name},
                                                            {"COLOR           :", m_palettePath}};
  PaintHeader(dc, lines, 2);
  // The colour-only page has no rows, so the bank is skipped there.
  if (p.endRow > p.firstRow) PaintBank(dc, p);
  if (p.colours) PaintColours(dc, p.coloursTop);
  PaintPageNumber(dc, page);
}

void CCadPrintLayout::PaintBank(CDrawContext& dc, const Page& page) const {
  const ITextRenderer& font = Font(m_labelHeight);
  const int left = BankLeft();
  const int top = BankTop();
  const int columns = m_bank.Width() / 8;
  const int labelTop = top - font.LineHeight() - Mm(1);
  for (int c = 0; c < columns; ++c) {
    const std::string label = Format("%02X", c);
    Text(dc, font, left + c * m_cell + (m_cell - font.MeasureText(label).cx) / 2, labelTop, label);
  }
  for (int r = page.firstRow; r < page.endRow; ++r) {
    // The row label is the row index times 0x10, e.g. row 3 shows "030".
    const std::string label = Format("%03X", r * 0x10);
    const int y = top + (r - page.firstRow) * m_cell + (m_cell - font.LineHeight()) / 2;
    Text(dc, font, left - font.MeasureText(label + " ").cx, y, label);
  }

  // The painter works in bank pixels times the zoom: the page's first row goes to `top`, and
  // only this page's rows (with the closing grid line) may be written.
  const CPoint org = dc.ViewportOrg();
  const CRect clip = dc.SurfaceClip();
  CRect cells(left, top, left + columns * m_cell + 1, top + (page.endRow - page.firstRow) * m_cell + 1);
  dc.IntersectClipRect(cells);
  dc.OffsetViewportOrg(left, top - page.firstRow * m_cell);
  CharPaintScene scene;
  scene.bank = &m_bank;
  scene.zoom = m_zoom;
  scene.gridOn = Sheet().settings.CharacterGrid();
  scene.printing = true;
  scene.background = RGB(255, 255, 255);
  CCharPainter painter;
  painter.Paint(dc, scene);
  // The origin and clip are restored so that the colour block and page number are not shifted or
  // cut.
  dc.SetViewportOrg(org);
  dc.SetClipRect(clip);
}

void CCadPrintLayout::PaintColours(CDrawContext& dc, int top) const {
  const ITextRenderer& font = Font(m_labelHeight);
  for (int c = 0; c < 16; ++c) {
    const CRect square = ColourSquare(c);
    const std::string label = Format("%01X", c);
    // The column labels go at `top`; ColourSquare puts the squares one label line plus 1 mm lower.
    Text(dc, font, square.left + (square.Width() - font.MeasureText(label).cx) / 2, top, label);
  }
  for (int i = 0; i < 256; ++i) {
    const CRect square = ColourSquare(i);
    const uint32_t entry = m_bank.GetColor(i);  // 0x00RRGGBB
    const int r = int(entry >> 16 & 0xFF), g = int(entry >> 8 & 0xFF), b = int(entry & 0xFF);
    dc.FillRect(square, RGB(r, g, b));
    dc.Rectangle(square, kBlack);
    // The label is the colour packed into its 15-bit form, as four lowercase hex digits.
    const std::string label = Format("%04x", PackColor15(MakePaletteColor(r, g, b)));
    const int labelX = square.left + (square.Width() - font.MeasureText(label).cx) / 2;
    Text(dc, font, labelX, square.bottom + Mm(0.5), label);
    // The first square of each row of 16 also gets the row's digit at the printable left edge.
    if (i % 16 == 0) {
      const std::string row = Format("%01X", i / 16);
      Text(dc, font, Printable().left, square.top + (square.Height() - font.LineHeight()) / 2, row);
    }
  }
}

}  // namespace zq
