#include "palette/PaletteColor.h"

namespace zq {

PaletteColor ExpandColor(HardwareColor h) {
  const uint32_t r5 = h & 31, g5 = (h >> 5) & 31, b5 = (h >> 10) & 31, flag = (h >> 15) & 1;
  const uint32_t red = (r5 << 3) | (r5 >> 2);
  const uint32_t blue = (b5 << 3) | (b5 >> 2);
  // Green repeats only its top two bits; its bit 2 carries the flag so that a load and a save
  // reproduce every word bit for bit.
  const uint32_t green = (g5 << 3) | (flag << 2) | (g5 >> 3);
  return red | green << 8 | blue << 16;
}

HardwareColor PackColor15(PaletteColor c) {
  return HardwareColor(((BlueOf(c) >> 3) << 10) | ((GreenOf(c) >> 3) << 5) | (RedOf(c) >> 3));
}

HardwareColor PackColor(PaletteColor c) { return HardwareColor(PackColor15(c) | (((c >> 10) & 1) << 15)); }

}  // namespace zq
