#pragma once
// A character document on paper: the header with the document's name, its palette and the
// date; the whole bank at the print zoom (one character is the print settings' character size
// in millimetres) with its grids when the character grid line is on, column labels "%02X"
// above and row labels "%03X" at the left; then the 256 colours as 16 rows of 16 squares,
// each labelled "%04x" with its 15-bit colour, with row and column labels "%01X". What does
// not fit below the header goes on the next sheet: the bank by whole character rows, the
// colours as one block. Every sheet ends with "%d / %d".
#include <string>
#include <vector>

#include "chardata/CCharBank.h"
#include "framework/CPrintLayout.h"

namespace zq {

class CCadPrintLayout : public CPrintLayout {
public:
  // The bank must outlive the layout.
  CCadPrintLayout(const PrintSheet& sheet, const CCharBank& bank, std::string name, std::string palettePath);

  int PageCount() const override { return int(m_pages.size()); }
  void PaintPage(CDrawContext& dc, int page) const override;

  // Print zoom: sheet pixels per bank pixel.
  int Zoom() const { return m_zoom; }
  // Where the bank's cell (column, row) lands, and on which page; page -1 when not printed.
  int PageOfRow(int row) const;
  CRect CellRect(int column, int row) const;
  // Where colour square i (0-255) lands on its page, and that page.
  int ColourPage() const { return m_colourPage; }
  CRect ColourSquare(int index) const;

private:
  struct Page {
    int firstRow = 0;  // bank rows firstRow .. endRow - 1
    int endRow = 0;
    bool colours = false;
    int coloursTop = 0;
  };

  int BankTop() const;  // the top of the bank's cells on a page
  int BankLeft() const;
  void PaintBank(CDrawContext& dc, const Page& page) const;
  void PaintColours(CDrawContext& dc, int top) const;
  int ColourColumnWidth() const;
  int ColourRowHeight() const;
  int ColourBlockHeight() const;

  const CCharBank& m_bank;
  std::string m_name;
  std::string m_palettePath;
  int m_zoom = 1;
  int m_cell = 8;          // sheet pixels of one character
  int m_labelHeight = 10;  // pixels of the label font
  int m_colourPage = -1;
  std::vector<Page> m_pages;
};

}  // namespace zq
