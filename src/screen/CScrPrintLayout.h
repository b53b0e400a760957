#pragma once
// A screen on paper: one sheet per 32 x 32 block of the map, block columns first. Each sheet
// has the header (the screen's path, its character file when link slot 0 names one, its
// palette, the date), then the block centred across the sheet one text line below the header,
// a cell being the print settings' screen character size in millimetres: the composed picture,
// the cells' character labels in black and the grid, each as the settings' "Screen" group
// asks, with column labels "%02X" above and row labels "%03X" (the map index of the row's
// first cell) at the left. Every sheet ends with "%d / %d".
#include <string>

#include "framework/CPrintLayout.h"
#include "screen/CScrMap.h"
#include "screen/ScrCell.h"

namespace zq {

struct ScreenPrintSource {
  const CScrMap* map = nullptr;  // composed
  const uint32_t* colourTable = nullptr;
  ScrCell clearCode;
  std::string path;
  std::string linkPath;  // link slot 0
  std::string palettePath;
  COLORREF thickGrid = RGB(0, 255, 0);
  COLORREF thinGrid = RGB(0, 128, 0);
  int thickInterval = 8;
};

class CScrPrintLayout : public CPrintLayout {
public:
  static constexpr int kBlockCells = 32;

  // The map must outlive the layout.
  CScrPrintLayout(const PrintSheet& sheet, const ScreenPrintSource& source);

  int PageCount() const override { return m_blocksAcross * m_blocksDown; }
  void PaintPage(CDrawContext& dc, int page) const override;

  // The map cells page p shows (block column p mod blocks across, block row p div it).
  PixelRect PageCells(int page) const;
  // Sheet pixels of one cell, and where cell (x, y) of the page's block lands.
  int CellSize() const { return m_cell; }
  CRect CellRect(int page, int x, int y) const;
  // What the header shows after "CHARACTER       :".
  std::string CharacterText() const;

private:
  CPoint BlockOrigin() const;
  void PaintCellLabel(CDrawContext& dc, const CRect& box, const ScrCell& cell) const;

  ScreenPrintSource m_source;
  int m_cell = 8;
  int m_blocksAcross = 1;
  int m_blocksDown = 1;
};

}  // namespace zq
