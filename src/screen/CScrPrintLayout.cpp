/*
 * Lays out a screen map for printing, one page per 32 x 32 cell block. The constructor turns the
 * screen character size into sheet pixels per cell and counts the blocks. PageCells maps a page to
 * its cells, and BlockOrigin and CellRect place those cells on the sheet. PaintPage draws, in
 * order, the header, the picture, the cell labels, the grid, the column and row labels, and the
 * page number.
 */
#include "screen/CScrPrintLayout.h"

#include <algorithm>
#include <utility>

#include "common/TextFormat.h"

namespace zq {

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
}  // namespace

CScrPrintLayout::CScrPrintLayout(const PrintSheet& sheet, const ScreenPrintSource& source)
    : CPrintLayout(sheet), m_source(source) {
  // The cell size is at least one sheet pixel, so a tiny setting still gives a drawable grid.
  m_cell = std::max(1, Mm(sheet.settings.ScreenSizeMm()));
  const int width = m_source.map ? m_source.map->Width() : 0;
  const int height = m_source.map ? m_source.map->Height() : 0;
  // The counts use integer division with a minimum of 1: a 64-wide map gives 2 block columns, and
  // a 16-wide map gives 1.
  m_blocksAcross = std::max(1, width / kBlockCells);
  m_blocksDown = std::max(1, height / kBlockCells);
}

std::string CScrPrintLayout::CharacterText() const {
  const std::string& p = m_source.linkPath;
  // The link path is shown only when it contains ".acg" or ".ACG" anywhere; otherwise the header
  // field is empty.
  return p.find(".acg") != std::string::npos || p.find(".ACG") != std::string::npos ? p : std::string();
}

PixelRect CScrPrintLayout::PageCells(int page) const {
  // Pages run across first. With 2 blocks across, page 3 starts at cell (32, 32).
  const int x = (page % m_blocksAcross) * kBlockCells;
  const int y = (page / m_blocksAcross) * kBlockCells;
  const int width = m_source.map ? m_source.map->Width() : 0;
  const int height = m_source.map ? m_source.map->Height() : 0;
  // The block is cut at the map edge: on a 16 x 16 map, page 0 covers cells 0..15.
  return PixelRect(x, y, std::min(width, x + kBlockCells) - 1, std::min(height, y + kBlockCells) - 1);
}

CPoint CScrPrintLayout::BlockOrigin() const {
  const CRect area = Printable();
  // Centred across the sheet: the block's left edge 16 cells (128 map pixels) left of the centre.
  const int x = (area.left + area.right) / 2 - kBlockCells / 2 * m_cell;
  // The block starts below the header by the taller of a 3 mm text line and a label line, which
  // leaves room for the column labels above it.
  const int labelLine = Font(m_cell * 5 / 8).LineHeight();
  const int y = HeaderBottom() + std::max(Font(Mm(3)).LineHeight(), labelLine);
  return CPoint(x, y);
}

CRect CScrPrintLayout::CellRect(int page, int x, int y) const {
  const PixelRect cells = PageCells(page);
  const CPoint o = BlockOrigin();
  // Cell coordinates are made relative to the page's first cell before scaling to sheet pixels.
  const int left = o.x + (x - cells.x1) * m_cell, top = o.y + (y - cells.y1) * m_cell;
  return CRect(left, top, left + m_cell, top + m_cell);
}

void CScrPrintLayout::PaintPage(CDrawContext& dc, int page) const {
  // A page number out of range, or a missing map, draws nothing.
  if (page < 0 || page >= PageCount() || !m_source.map) return;
  const std::pair<std::string_view, std::string> lines[] = {{"SCREEN          :", m_source.path},
                                                            {"CHARACTER       :", CharacterText()},
                                                            {"COLOR           :", m_source.palettePath}};
  PaintHeader(dc, lines, 3);

  const CScrMap& map = *m_source.map;
  const PixelRect cells = PageCells(page);
  const CPoint o = BlockOrigin();
  // A block cut at the map edge has fewer than 32 columns or rows.
  const int across = cells.x2 - cells.x1 + 1, down = cells.y2 - cells.y1 + 1;
  const CRect block(o.x, o.y, o.x + across * m_cell, o.y + down * m_cell);
  const PrintSettings& s = Sheet().settings;

  // The picture is drawn only when the setting asks for it and a colour table is present.
  if (s.ScreenCharacters() && m_source.colourTable) {
    const CIndexedImage image{map.Image(), map.ImageWidth(), map.ImageHeight(), map.ImageStride(), false};
    // The source rectangle is in picture pixels, 8 per cell: cells 32..63 give pixels 256..512.
    const CRect src(cells.x1 * 8, cells.y1 * 8, (cells.x2 + 1) * 8, (cells.y2 + 1) * 8);
    dc.BlitIndexed8(block, image, src, m_source.colourTable);
  }
  if (s.ScreenNumbers())
    for (int y = cells.y1; y <= cells.y2; ++y)
      for (int x = cells.x1; x <= cells.x2; ++x) PaintCellLabel(dc, CellRect(page, x, y), map.Cell(x, y));
  if (s.ScreenGrid()) {
    // The interval is at least 1, so the modulo never divides by zero. Thick lines follow map cell
    // numbers, so cell column 32 is thick on page 1 as well.
    const int interval = std::max(1, m_source.thickInterval);
    for (int i = 0; i <= across; ++i)
      dc.SolidLine(block.left + i * m_cell, block.top, block.left + i * m_cell, block.bottom,
                   (cells.x1 + i) % interval == 0 ? m_source.thickGrid : m_source.thinGrid);
    for (int j = 0; j <= down; ++j)
      dc.SolidLine(block.left, block.top + j * m_cell, block.right, block.top + j * m_cell,
                   (cells.y1 + j) % interval == 0 ? m_source.thickGrid : m_source.thinGrid);
  }

  // Labels in a font 5 map pixels high.
  const ITextRenderer& font = Font(m_cell * 5 / 8);
  for (int x = cells.x1; x <= cells.x2; ++x) {
    // Each column label is the map column in hex: column 42 prints "2A".
    const std::string label = Format("%02X", x);
    const CRect box = CellRect(page, x, cells.y1);
    Text(dc, font, box.left + (m_cell - font.MeasureText(label).cx) / 2, block.top - font.LineHeight(), label);
  }
  for (int y = cells.y1; y <= cells.y2; ++y) {
    // Each row label is the map index of the row's first cell: on a 64-wide map, row 3 gives 192,
    // printed "0C0".
    const std::string label = Format("%03X", y * map.Width());
    const CRect box = CellRect(page, cells.x1, y);
    // Row labels end one space left of the block and are centred in the cell's height.
    Text(dc, font, block.left - font.MeasureText(label + " ").cx, box.top + (m_cell - font.LineHeight()) / 2, label);
  }
  PaintPageNumber(dc, page);
}

void CScrPrintLayout::PaintCellLabel(CDrawContext& dc, const CRect& box, const ScrCell& cell) const {
  // As the window labels cells: a font 2 x zoom high, the character (low 9 bits) or "CLR"
  // over the palette and the flips.
  const ITextRenderer& font = Font(std::max(1, m_cell / 4));
  const ScrCell& s = cell.Shown(m_source.clearCode);
  // "CLR" depends on the raw cell's clear flag. Otherwise the shown cell's number is printed from
  // its low 9 bits in hex.
  const std::string first = cell.clear ? std::string("CLR") : Format("%03X", s.character & 0x1FF);
  const std::string palette = Format("%d", s.palette);
  const std::string flips = std::string(s.vflip ? "V" : " ") + (s.hflip ? "H" : " ");
  const int x = box.left + 1, y = box.top + 1;
  Text(dc, font, x, y, first, kBlack);
  Text(dc, font, x, y + font.LineHeight(), palette, kBlack);
  // The flip letters start one "0" width after the palette number.
  Text(dc, font, x + font.MeasureText(palette).cx + font.MeasureText("0").cx, y + font.LineHeight(), flips, kBlack);
}

}  // namespace zq
