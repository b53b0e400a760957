#pragma once
// The built-in text renderer: a fixed 5 x 8 pixel bitmap font (ASCII 32..126) in a 6 x 9 cell,
// optionally scaled by a whole factor. Every other character shows as a hollow box one cell
// wide; tab counts as a space and carriage return takes no room. Used when no Qt font renderer
// is installed: tests, the command line, rendering without a display.
#include <cstdint>
#include <string_view>

#include "framework/ITextRenderer.h"

namespace zq {

class CBitmapFont : public ITextRenderer {
public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 8;  // rows 0-6 above the baseline, row 7 for descenders
  static constexpr int kCellWidth = 6;
  static constexpr int kCellHeight = 9;

  explicit CBitmapFont(int scale = 1);

  int Scale() const { return m_scale; }
  int CharWidth() const { return kCellWidth * m_scale; }

  CSize MeasureText(std::string_view text) const override;
  int LineHeight() const override { return kCellHeight * m_scale; }
  void DrawText(CSurface& surface, int x, int y, std::string_view text, uint32_t pixel,
                const CRect& clip) const override;

  // The 8 rows of the glyph drawn for a character (bit 4 = leftmost column); characters
  // without a glyph of their own give the box.
  static const uint8_t* GlyphRows(uint32_t ch);

private:
  int m_scale;
};

}  // namespace zq
