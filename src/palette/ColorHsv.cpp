/*
 * Converts between 8-bit RGB and an integer HSV whose hue runs 0..1535 in six 256-step sectors,
 * with s and v in 0..255, and steps between two colours for gradients. All of the arithmetic is
 * integer.
 */
#include "palette/ColorHsv.h"

#include <algorithm>

namespace zq {

Hsv RgbToHsv(int r, int g, int b) {
  Hsv out;
  const int v = std::max({r, g, b});
  const int m = std::min({r, g, b});
  out.v = v;
  // Example (255,0,0): v 255, m 0, s 255. With r == v and b == m, h = 256 - gg = 256 - 255 = 1. A
  // grey has v == m, so rr, gg and bb stay 0; it gets s 0 and hue 256.
  out.s = v == 0 ? 0 : (v - m) * 255 / v;
  int rr = 0, gg = 0, bb = 0;
  if (v != m) {
    rr = (v - r) * 255 / (v - m);
    gg = (v - g) * 255 / (v - m);
    bb = (v - b) * 255 / (v - m);
  }
  int h;
  if (r == v) {
    h = b == m ? 256 - gg : bb + 1280;
  } else if (g == v) {
    h = b == m ? rr + 256 : 768 - bb;
  } else {
    h = r == m ? gg + 768 : 1280 - rr;
  }
  // The double modulo also maps negative values into 0..1535.
  out.h = ((h % 1536) + 1536) % 1536;
  return out;
}

PaletteColor HsvToRgb(int h, int s, int v) {
  const int sector = ((h / 256) % 6 + 6) % 6;
  const int f = ((h % 256) + 256) % 256;
  const int rising = (255 - (255 - f) * (s + 1) / 256) * (v + 1) / 256;
  const int falling = (255 - f * (s + 1) / 256) * (v + 1) / 256;
  const int low = (255 - s) * (v + 1) / 256;
  switch (sector) {
    case 0: return MakePaletteColor(v, rising, low);
    case 1: return MakePaletteColor(falling, v, low);
    case 2: return MakePaletteColor(low, v, rising);
    case 3: return MakePaletteColor(low, falling, v);
    case 4: return MakePaletteColor(rising, low, v);
    default: return MakePaletteColor(v, low, falling);
  }
}

PaletteColor GradientStep(PaletteColor left, PaletteColor right, int a) {
  // The per-channel step (r - l) / 31 truncates, so step 31 can stop short of the right end.
  // Example: 0 to 255 moves by 8 and ends at 248.
  auto channel = [a](int l, int r) { return l + a * ((r - l) / 31); };
  return MakePaletteColor(channel(RedOf(left), RedOf(right)), channel(GreenOf(left), GreenOf(right)),
                          channel(BlueOf(left), BlueOf(right)));
}

}  // namespace zq
