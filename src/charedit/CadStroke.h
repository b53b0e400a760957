#pragma once
// One edit of a drawing tool as a character view hands it to its document: what to do, where,
// and the pen, colour and Color Change range in force. The view fills it from the tool state
// and the palette bar, so the document asks nobody while it draws.
#include "framework/Geometry.h"

namespace zq {

enum class CadToolAction {
  kAnchor,  // remembers the point (the start of a shape)
  kPenDot,  // a pen dot, which also starts a freehand line
  kLineTo,  // a line from the previous point
  kBox,     // shapes from the remembered point
  kFilledBox,
  kEllipse,
  kFilledEllipse,
  kFloodFill,
  kPaletteRect,  // the palette of the characters touched
  kColorShift,   // colour shift by the Color Change range
};

// The Color Change bar's source range and destination start.
struct ColorChangeRange {
  bool valid = true;  // false when a field of the bar is out of range: the shift does nothing
  int low = 0;
  int high = 15;
  int start = 16;
};

// The tool in force while a block is dragged or dropped: the Reorder tool changes the marker
// format and what a move does; the character-unit setting snaps the drop to whole cells.
struct CadDragTool {
  CadDragTool(int toolId, bool byCharUnit = false) : tool(toolId), charUnit(byCharUnit) {}  // NOLINT: ids convert
  int tool;
  bool charUnit;
};

struct CadStroke {
  CadToolAction action = CadToolAction::kAnchor;
  CPoint point;  // bank pixels
  int penWidth = 1;
  int palette = 0;  // the selected cell of the palette bar: row
  int colour = 0;   // and column
  ColorChangeRange range;
};

}  // namespace zq
