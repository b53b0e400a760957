/*
 * Keeps the shared tool state and decides which tool applies to the active document. A tool chosen
 * by the user is stored as-is in currentTool; EffectiveTool then narrows it per document kind and
 * selection, and ToolChecked and ToolEnabled build tool bar state on that.
 */
#include "app/CToolState.h"

#include "charedit/CadCommands.h"

namespace zq {

// endsSelections is true for the drawing tools Pen through ColorChange and false for Zoom, Mark,
// Hand, Reorder and Stamp.
const std::array<CToolState::ToolInfo, 14>& CToolState::Tools() {
  static const std::array<ToolInfo, 14> tools{{
      {kToolZoom, "Zoom", false},
      {kToolMark, "Mark", false},
      {kToolPen, "Pen", true},
      {kToolLine, "Line", true},
      {kToolBox, "Box", true},
      {kToolBoxFill, "Box Fill", true},
      {kToolCircle, "Circle", true},
      {kToolCircleFill, "Circle Fill", true},
      {kToolPaint, "Paint", true},
      {kToolPalette, "PALETTE", true},
      {kToolColorChange, "ColorChange", true},
      {kToolHand, "Hand", false},
      {kToolReorder, "Reorder", false},
      {kToolStamp, "Stamp", false},
  }};
  return tools;
}

// Linear search; null for an id that is not a tool.
const CToolState::ToolInfo* CToolState::FindTool(int id) {
  for (const ToolInfo& t : Tools())
    if (t.id == id) return &t;
  return nullptr;
}

namespace {
bool OneOf(int t, std::initializer_list<int> ids) {
  for (int id : ids)
    if (t == id) return true;
  return false;
}
}  // namespace

// With source 2 on, choosing 2 turns the layout off but leaves fixedLayoutSource at 2. Choosing 3
// instead switches to 3 and stays on.
void CToolState::ChooseFixedLayout(int source) {
  if (fixedLayoutOn && fixedLayoutSource == source) {
    fixedLayoutOn = false;
    return;
  }
  fixedLayoutOn = true;
  fixedLayoutSource = source;
}

// Character documents: with a selection, only Zoom, Hand and Reorder are kept and any other tool
// becomes Mark; without one, only Stamp becomes Mark. Screens: with a selection, only Zoom, Hand
// and Stamp are kept. Screens without a selection and OBJ documents keep Mark, Zoom, Palette, Hand
// and Stamp. For example, Pen on a screen applies as Mark.
int CToolState::EffectiveTool(DocKind kind, bool hasSelection) const {
  const int t = currentTool;
  switch (kind) {
    case kCharacter:
      if (hasSelection) return OneOf(t, {kToolZoom, kToolHand, kToolReorder}) ? t : kToolMark;
      return t == kToolStamp ? kToolMark : t;
    case kScreen:
      if (hasSelection && !OneOf(t, {kToolZoom, kToolHand, kToolStamp})) return kToolMark;
      return OneOf(t, {kToolMark, kToolZoom, kToolPalette, kToolHand, kToolStamp}) ? t : kToolMark;
    case kObj: return OneOf(t, {kToolMark, kToolZoom, kToolPalette, kToolHand, kToolStamp}) ? t : kToolMark;
    default: return 0;
  }
}

// No tool is checked without a character, screen or OBJ document, matching EffectiveTool's 0.
bool CToolState::ToolChecked(int id, DocKind kind, bool hasSelection) const {
  if (kind == kNone || kind == kOther) return false;
  return id == EffectiveTool(kind, hasSelection);
}

// Screens and OBJ documents enable the same five tools EffectiveTool keeps for them. Character and
// other documents enable every tool.
bool CToolState::ToolEnabled(int id, DocKind kind) {
  switch (kind) {
    case kNone: return false;
    case kCharacter: return true;
    case kScreen:
    case kObj: return OneOf(id, {kToolMark, kToolZoom, kToolPalette, kToolHand, kToolStamp});
    default: return true;
  }
}

}  // namespace zq
