#pragma once
// One edit of a screen tool as the screen view hands it to its document: the cells, and the
// palette row or stamp pattern in force, so the document asks nobody while it edits.
#include "chardata/PixelRect.h"
#include "common/ByteOrder.h"

namespace zq {

enum class ScrToolAction {
  kPaletteRect,  // the palette of the cells becomes `palette`
  kStamp,        // the stamp pattern repeated over the cells
};

struct ScrStroke {
  ScrToolAction action = ScrToolAction::kPaletteRect;
  PixelRect cells;             // inclusive, in cells
  int palette = 0;             // the palette bar's selected row
  Bytes stampPattern;          // "ZQ.CADscrdata" layout; empty: no pattern
  bool stampOnlyData = false;  // the pattern's numbers are in 8-bit units already
};

}  // namespace zq
