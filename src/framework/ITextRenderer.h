#pragma once
// How a draw context writes text: the Qt layer installs a renderer with real fonts; tests and
// the command line use the built-in bitmap font (CBitmapFont). Text is UTF-8; "\n" starts a
// new line. Positions are the top-left corner of the text box.
#include <cstdint>
#include <string_view>

#include "framework/Geometry.h"

namespace zq {

class CSurface;

class ITextRenderer {
public:
  virtual ~ITextRenderer() = default;

  // Width (of the widest line) and height (lines x LineHeight()) of the text's box.
  virtual CSize MeasureText(std::string_view text) const = 0;
  // Height of one line of text, also for an empty string.
  virtual int LineHeight() const = 0;
  // Draws the glyphs (no background) with their box's top-left at (x, y) in surface
  // coordinates, in `pixel` (0x00RRGGBB), touching only pixels inside `clip` (surface
  // coordinates, already within the surface).
  virtual void DrawText(CSurface& surface, int x, int y, std::string_view text, uint32_t pixel,
                        const CRect& clip) const = 0;
};

// The renderer draw contexts use when none was set on them: the one installed by the
// platform, else the built-in bitmap font. Installing nullptr goes back to the bitmap font.
ITextRenderer& DefaultTextRenderer();
void SetDefaultTextRenderer(ITextRenderer* renderer);

}  // namespace zq
