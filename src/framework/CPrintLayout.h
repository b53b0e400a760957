#pragma once
// What a document prints, computed without a window system: a layout knows its pages for one
// sheet size and resolution and paints any page into a draw context whose surface is the
// sheet. The Qt layer hands the painted sheets to the printer, the preview or a PDF.
#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "framework/CDrawContext.h"
#include "framework/ITextRenderer.h"

namespace zq {

// The "Printer" setting in its stored order, with names for the fields.
struct PrintSettings {
  std::array<int, 21> values{10, 8, 6, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 5, 5, 5, 4};

  bool CharacterGrid() const { return values[4] != 0; }
  bool ScreenCharacters() const { return values[5] != 0; }
  bool ScreenNumbers() const { return values[6] != 0; }
  bool ScreenGrid() const { return values[7] != 0; }
  int MarginLeft() const { return values[13]; }
  int MarginTop() const { return values[14]; }
  int MarginRight() const { return values[15]; }
  int MarginBottom() const { return values[16]; }
  int CharacterSizeMm() const { return values[17]; }
  int ScreenSizeMm() const { return values[18]; }
};

// Fonts for printing by pixel height: serif on paper, the bitmap font in tests.
class IPrintFonts {
public:
  virtual ~IPrintFonts() = default;
  virtual const ITextRenderer& Font(int pixelHeight) const = 0;
};

// The built-in bitmap font scaled to the nearest whole factor.
class CBitmapPrintFonts : public IPrintFonts {
public:
  const ITextRenderer& Font(int pixelHeight) const override;

private:
  mutable std::array<std::unique_ptr<ITextRenderer>, 16> m_fonts;
};

struct PrintSheet {
  int width = 0;  // pixels of the whole sheet
  int height = 0;
  int dpi = 300;
  std::tm time{};  // the date and time in the header
  const IPrintFonts* fonts = nullptr;
  PrintSettings settings;
};

class CPrintLayout {
public:
  explicit CPrintLayout(const PrintSheet& sheet);
  virtual ~CPrintLayout() = default;

  virtual int PageCount() const = 0;
  // Paints page `page` (from 0) on a white sheet.
  virtual void PaintPage(CDrawContext& dc, int page) const = 0;

  const PrintSheet& Sheet() const { return m_sheet; }
  int Mm(double mm) const;  // millimetres to sheet pixels
  // The sheet inside the margins.
  CRect Printable() const;

  // "%04d-%02d-%02d (%s) %02d:%02d" with the weekday "Sun" ... "Sat".
  static std::string DateText(const std::tm& t);

protected:
  // The header in a serif font 3 mm high: the date at the top right, then one line per
  // label and value, each value 9 maximum character widths from the left margin; a rule
  // 4 1/3 lines below the top. Returns the first y below the rule and its gap.
  int PaintHeader(CDrawContext& dc, const std::pair<std::string_view, std::string>* lines, int count) const;
  // "%d / %d" centred at the foot of the printable area.
  void PaintPageNumber(CDrawContext& dc, int page) const;
  const ITextRenderer& Font(int pixelHeight) const;
  int HeaderBottom() const;
  // Text drawn with a given font.
  static void Text(CDrawContext& dc, const ITextRenderer& font, int x, int y, std::string_view text,
                   COLORREF colour = RGB(0, 0, 0));

private:
  PrintSheet m_sheet;
  CBitmapPrintFonts m_fallback;
};

}  // namespace zq
