#pragma once
// The tool state role: the shared editing state of the tool bars (current and effective tool,
// pen width, the two mode switches) and the Color Change bar's range. Views read it to describe
// an edit to their document; the application keeps it. The defaults are the start-up state
// without any tool in force.
#include "charedit/CadCommands.h"

namespace zq {

class IToolServices {
public:
  virtual ~IToolServices() = default;

  // The tool the active document applies now (a CadTool), 0 when none.
  virtual int EffectiveTool() { return 0; }
  // The tool last chosen (a CadTool), before the document's selection state is applied.
  virtual int CurrentTool() { return kToolMark; }
  // Chooses a tool as its tool bar button does (ending selections where the tool says so).
  virtual void SelectTool(int /*toolId*/) {}
  virtual int PenWidth() { return 1; }
  virtual bool SelectByCharUnit() { return true; }
  virtual bool EyedropperMode() { return false; }
  // The two mode switches (keys D and I, the right button with the Mark tool).
  virtual void ToggleSelectByCharUnit() {}
  virtual void ToggleEyedropperMode() {}
  // The Color Change bar's source range and destination start; false when a field is out of
  // range.
  virtual bool GetColorChangeRange(int& low, int& high, int& start) {
    low = 0;
    high = 15;
    start = 16;
    return true;
  }
};

IToolServices& NeutralToolServices();

}  // namespace zq
