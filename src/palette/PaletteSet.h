#pragma once
// A set of 256 colours, seen as 16 palettes of 16: palette p colour c is entry p*16+c.
#include <array>
#include <cstddef>

#include "palette/PaletteColor.h"

namespace zq {

struct PaletteSet {
  static constexpr int kEntries = 256;
  std::array<PaletteColor, kEntries> entries{};

  PaletteColor& operator[](size_t i) { return entries[i]; }
  const PaletteColor& operator[](size_t i) const { return entries[i]; }
  PaletteColor Get(int palette, int colour) const { return entries[size_t(palette * 16 + colour)]; }
  const PaletteColor* data() const { return entries.data(); }
  bool operator==(const PaletteSet&) const = default;
};

// The colour index a pixel shows: a 4-bit pixel value picks a colour of the given palette; an
// 8-bit pixel value is the index itself, whatever the palette.
inline constexpr int ColorIndex(int pixel, int palette, bool eightBit) {
  return eightBit ? (pixel & 0xFF) : ((palette & 15) << 4) | (pixel & 15);
}

// Red 0-252 from bits 5-7, green 0-252 from bits 2-4, blue 0-255 from bits 0-1 of the index.
void FillDefaultPalette(PaletteSet& set);

}  // namespace zq
