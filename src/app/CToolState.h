#pragma once
// The editing state every editor window shares: the current tool (kept as its tool bar
// command), the pen width and the two mode switches, and which tool a document applies now.
#include <array>

#include "charedit/CadCommands.h"

namespace zq {

// Mode switch commands.
enum : int { kCmdMarkMode = 32794, kCmdEyedropperMode = 32819, kCmdEasyPreview = 32895 };
// Fixed layout commands: sources 1 (character), 2 (screen), 3 (OBJ windows).
enum : int { kCmdFixedLayoutFirst = 33100, kCmdFixedLayoutLast = 33102 };

class CToolState {
public:
  // What kind of document is active, for the effective tool.
  enum DocKind { kNone = 0, kCharacter = 1, kScreen = 2, kObj = 3, kOther = 4 };

  // The tool commands in the order of the edit tool bar, and whether choosing each one ends
  // the selections of every document first.
  struct ToolInfo {
    int id;
    const char* tooltip;
    bool endsSelections;
  };
  static const std::array<ToolInfo, 14>& Tools();
  static const ToolInfo* FindTool(int id);
  static bool IsTool(int id) { return FindTool(id) != nullptr; }

  // Pen width commands: 32826 + n for width n.
  static constexpr int kPenWidthFirst = 32827;
  static constexpr int kPenWidthLast = 32831;

  int currentTool = kToolPen;
  int penWidth = 1;
  bool selectByCharUnit = true;
  bool eyedropper = false;
  bool autoPreview = false;
  bool fixedLayoutOn = false;
  int fixedLayoutSource = 0;  // 0 none, 1 character, 2 screen, 3 OBJ

  // A fixed layout command: the current source while on turns it off, else on with that source.
  void ChooseFixedLayout(int source);

  // The tool the active document applies now (0 without a character, screen or OBJ document).
  int EffectiveTool(DocKind kind, bool hasSelection) const;
  // The check mark of a tool command for the active document.
  bool ToolChecked(int id, DocKind kind, bool hasSelection) const;
  // Whether a tool command is enabled for the active document.
  static bool ToolEnabled(int id, DocKind kind);
};

}  // namespace zq
