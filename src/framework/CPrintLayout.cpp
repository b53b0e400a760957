/*
 * Holds the page geometry and painting helpers shared by print layouts: millimetre-to-pixel
 * conversion, the margin rectangle, the header with its date and label and value lines, and the
 * page number footer. Fonts come from the sheet's IPrintFonts when one is set, otherwise from a
 * bitmap font cached per scale factor. Text drawing swaps the draw context's renderer for one call
 * and puts it back. HeaderBottom yields the same bottom that PaintHeader returns, without painting
 * anything.
 */
#include "framework/CPrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/CBitmapFont.h"

namespace zq {

const ITextRenderer& CBitmapPrintFonts::Font(int pixelHeight) const {
  // Rounds the height to the nearest whole number of cells and clamps the factor to 1 through the
  // array size: one and a half cells gives factor 2, under half a cell gives 0 and is clamped to
  // 1. Each factor's font is created on first request and then kept.
  const int scale = std::clamp((pixelHeight + CBitmapFont::kCellHeight / 2) / CBitmapFont::kCellHeight, 1,
                               int(m_fonts.size()));
  auto& font = m_fonts[size_t(scale - 1)];
  if (!font) font = std::make_unique<CBitmapFont>(scale);
  return *font;
}

CPrintLayout::CPrintLayout(const PrintSheet& sheet) : m_sheet(sheet) {}

// Rounds to the nearest pixel: 10 mm at 300 dpi is 118.11, so 118.
int CPrintLayout::Mm(double mm) const { return int(std::lround(mm * m_sheet.dpi / 25.4)); }

CRect CPrintLayout::Printable() const {
  const PrintSettings& s = m_sheet.settings;
  // The margins are millimetres from the settings; right and bottom are measured inward from the
  // sheet's far edges.
  return CRect(Mm(s.MarginLeft()), Mm(s.MarginTop()), m_sheet.width - Mm(s.MarginRight()),
               m_sheet.height - Mm(s.MarginBottom()));
}

std::string CPrintLayout::DateText(const std::tm& t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d (%s) %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                kDays[std::clamp(t.tm_wday, 0, 6)], t.tm_hour, t.tm_min);
  return text;
}

const ITextRenderer& CPrintLayout::Font(int pixelHeight) const {
  return m_sheet.fonts ? m_sheet.fonts->Font(pixelHeight) : m_fallback.Font(pixelHeight);
}

void CPrintLayout::Text(CDrawContext& dc, const ITextRenderer& font, int x, int y, std::string_view text,
                        COLORREF colour) {
  // The previous renderer is restored afterwards so that callers keep drawing in their own font.
  ITextRenderer& before = dc.TextRenderer();
  dc.SetTextRenderer(const_cast<ITextRenderer*>(&font));
  dc.DrawText(x, y, text, colour);
  dc.SetTextRenderer(&before);
}

int CPrintLayout::HeaderBottom() const {
  // PaintHeader draws its rule at the same line * 13 / 3 offset, so the two must change together;
  // with a 36-pixel line at 300 dpi this gives top + 156 + 1 + 20.
  const int line = Font(Mm(3)).LineHeight();
  // The rule 4 1/3 lines below the top, then a gap of 20 printer pixels at 300 dpi.
  return Printable().top + line * 13 / 3 + 1 + m_sheet.dpi * 20 / 300;
}

int CPrintLayout::PaintHeader(CDrawContext& dc, const std::pair<std::string_view, std::string>* lines,
                              int count) const {
  const ITextRenderer& font = Font(Mm(3));
  const CRect area = Printable();
  const int line = font.LineHeight();
  const std::string date = DateText(m_sheet.time);
  // Right-aligned by subtracting the measured width of the date from the right margin.
  Text(dc, font, area.right - font.MeasureText(date).cx, area.top, date);
  // Values line up 9 widest characters from the margin, or after the longest label when a
  // proportional font makes the labels wider.
  int valueX = area.left + 9 * font.MeasureText("W").cx;
  // Only moves valueX right, never left of the nine-character column.
  for (int i = 0; i < count; ++i)
    valueX = std::max(valueX, area.left + font.MeasureText(lines[i].first).cx + font.MeasureText(" ").cx);
  for (int i = 0; i < count; ++i) {
    const int y = area.top + line * (i + 1);
    Text(dc, font, area.left, y, lines[i].first);
    Text(dc, font, valueX, y, lines[i].second);
  }
  const int ruleY = area.top + line * 13 / 3;
  dc.SolidLine(area.left, ruleY, area.right - 1, ruleY, RGB(0, 0, 0));
  // Returning HeaderBottom rather than a value computed here keeps both answers equal.
  return HeaderBottom();
}

void CPrintLayout::PaintPageNumber(CDrawContext& dc, int page) const {
  char text[32];
  // Shown one-based: page 0 of 3 prints "1 / 3".
  std::snprintf(text, sizeof text, "%d / %d", page + 1, PageCount());
  const ITextRenderer& font = Font(Mm(3));
  const CRect area = Printable();
  const CSize size = font.MeasureText(text);
  // Centred horizontally, with the bottom of the text on the bottom of the printable area.
  Text(dc, font, (area.left + area.right - size.cx) / 2, area.bottom - size.cy, text);
}

}  // namespace zq
