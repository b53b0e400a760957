/*
 * Fills a palette set with the fixed default colour ramp.
 */
#include "palette/PaletteSet.h"

namespace zq {

void FillDefaultPalette(PaletteSet& set) {
  // Entry 255 gives red 252, green 252, blue 255.
  for (int i = 0; i < PaletteSet::kEntries; ++i)
    set.entries[size_t(i)] = MakePaletteColor(((i >> 5) & 7) * 36, ((i >> 2) & 7) * 36, (i & 3) * 85);
}

}  // namespace zq
