#pragma once
// The colour dialog's integer colour arithmetic: hue 0-1535 (six sectors of 256), saturation
// and value 0-255, and the 32-step gradient between two colours.
#include "palette/PaletteColor.h"

namespace zq {

struct Hsv {
  int h = 0;
  int s = 0;
  int v = 0;
  bool operator==(const Hsv&) const = default;
};

Hsv RgbToHsv(int r, int g, int b);
inline Hsv RgbToHsv(PaletteColor c) { return RgbToHsv(RedOf(c), GreenOf(c), BlueOf(c)); }
PaletteColor HsvToRgb(int h, int s, int v);

// Step a (0-31) from `left` to `right`: per channel left + a * ((right - left) / 31), the
// division truncated toward zero first, so the last step of black to white is 248.
PaletteColor GradientStep(PaletteColor left, PaletteColor right, int a);

}  // namespace zq
