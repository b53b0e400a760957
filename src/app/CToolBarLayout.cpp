/*
 * Defines the button tables of the edit, view and fixed-layout tool bars, and turns stored
 * visibility lists into ordered command id lists. Index i of a visibility list refers to entry i
 * of the matching table. Find gives a button's labels by command id across all three tables.
 */
#include "app/CToolBarLayout.h"

#include <cstddef>

#include "app/CToolState.h"
#include "charedit/CadCommands.h"

namespace zq {
namespace {
// The OBJ window button (the OBJ editor's windows).
constexpr int kCmdObjWindow = 33044;
}  // namespace

// Entries 0–13 are the tools (same order as CToolState::Tools), 14–18 the flips and rotations, and
// 19–21 the mode buttons. EditToolBar's groups depend on these boundaries.
const std::array<ToolBarButton, 22>& CToolBarLayout::EditButtons() {
  static const std::array<ToolBarButton, 22> b{{
      {kToolZoom, "Zoom", "Zoom"},
      {kToolMark, "Mark", "Mark"},
      {kToolPen, "Pen", "Pen"},
      {kToolLine, "Line", "Line"},
      {kToolBox, "Box", "Box"},
      {kToolBoxFill, "BoxF", "Box Fill"},
      {kToolCircle, "Circle", "Circle"},
      {kToolCircleFill, "CircleF", "Circle Fill"},
      {kToolPaint, "Paint", "Paint"},
      {kToolPalette, "Pal", "PALETTE"},
      {kToolColorChange, "ColChg", "ColorChange"},
      {kToolHand, "Hand", "Hand"},
      {kToolReorder, "Reorder", "Reorder"},
      {kToolStamp, "Stamp", "Stamp"},
      {ID_CAD_VFLIP, "VFlip", "Vertical Flip"},
      {ID_CAD_HFLIP, "HFlip", "Horizontal Flip"},
      {ID_CAD_ROT90, "R90", "Rotate 90"},
      {ID_CAD_ROT180, "R180", "Rotate 180"},
      {ID_CAD_ROT270, "R270", "Rotate 270"},
      {kCmdEyedropperMode, "Pick", "Eyedropper"},
      {kCmdMarkMode, "Unit", "Character Unit"},
      {ID_VIEW_GRID, "Grid", "Grid"},
  }};
  return b;
}

// Entry 0 is the OBJ window button. Entries 1–16 are zoom steps x1 to x16, assumed to be
// consecutive command ids starting at ID_VIEW_ZOOM_X1.
const std::array<ToolBarButton, 17>& CToolBarLayout::ViewButtons() {
  static const std::array<ToolBarButton, 17> b{{
      {kCmdObjWindow, "OBJWindow", "OBJWindow"},
      {ID_VIEW_ZOOM_X1, "x1", "x1"},
      {ID_VIEW_ZOOM_X1 + 1, "x2", "x2"},
      {ID_VIEW_ZOOM_X1 + 2, "x3", "x3"},
      {ID_VIEW_ZOOM_X1 + 3, "x4", "x4"},
      {ID_VIEW_ZOOM_X1 + 4, "x5", "x5"},
      {ID_VIEW_ZOOM_X1 + 5, "x6", "x6"},
      {ID_VIEW_ZOOM_X1 + 6, "x7", "x7"},
      {ID_VIEW_ZOOM_X1 + 7, "x8", "x8"},
      {ID_VIEW_ZOOM_X1 + 8, "x9", "x9"},
      {ID_VIEW_ZOOM_X1 + 9, "x10", "x10"},
      {ID_VIEW_ZOOM_X1 + 10, "x11", "x11"},
      {ID_VIEW_ZOOM_X1 + 11, "x12", "x12"},
      {ID_VIEW_ZOOM_X1 + 12, "x13", "x13"},
      {ID_VIEW_ZOOM_X1 + 13, "x14", "x14"},
      {ID_VIEW_ZOOM_X1 + 14, "x15", "x15"},
      {ID_VIEW_ZOOM_X1 + 15, "x16", "x16"},
  }};
  return b;
}

// Three consecutive ids, from kCmdFixedLayoutFirst through kCmdFixedLayoutLast.
const std::array<ToolBarButton, 3>& CToolBarLayout::LinkButtons() {
  static const std::array<ToolBarButton, 3> b{{
      {kCmdFixedLayoutFirst, "ChrLink", "Fixed layout: character windows"},
      {kCmdFixedLayoutFirst + 1, "ScrLink", "Fixed layout: screen windows"},
      {kCmdFixedLayoutLast, "ObjLink", "Fixed layout: OBJ windows"},
  }};
  return b;
}

// For example, with visible tools Zoom and Pen, no visible transforms and Grid visible, the result
// is Zoom, Pen, 0, Grid. The empty transform group adds no separator.
std::vector<int> CToolBarLayout::EditToolBar(const std::array<int, 22>& visible) {
  std::vector<int> out;
  const auto& b = EditButtons();
  // A group only adds a separator when at least one of its buttons is visible and separatorAfter
  // is set.
  auto group = [&](std::size_t from, std::size_t to, bool separatorAfter) {
    bool any = false;
    for (std::size_t i = from; i < to; ++i)
      if (visible[i]) {
        out.push_back(b[i].id);
        any = true;
      }
    if (any && separatorAfter) out.push_back(0);
  };
  group(0, 14, true);
  group(14, 19, true);
  group(19, 22, false);
  return out;
}

// Every one of the 17 entries is checked in table order; a non-zero entry shows the button.
std::vector<int> CToolBarLayout::ViewToolBar(const std::array<int, 17>& visible) {
  std::vector<int> out;
  for (std::size_t i = 0; i < 17; ++i)
    if (visible[i]) out.push_back(ViewButtons()[i].id);
  return out;
}

// Searches the edit, view and link tables in that order and returns the first match. The pointer
// refers to a function-local static table, so it stays valid; null for an unknown id.
const ToolBarButton* CToolBarLayout::Find(int id) {
  for (const auto& b : EditButtons())
    if (b.id == id) return &b;
  for (const auto& b : ViewButtons())
    if (b.id == id) return &b;
  for (const auto& b : LinkButtons())
    if (b.id == id) return &b;
  return nullptr;
}

}  // namespace zq
