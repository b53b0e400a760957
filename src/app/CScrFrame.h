#pragma once
// The frame of a screen window: the character windows' frame with the screen's title rule.
#include "charedit/CChildFrame.h"

namespace zq {

class CScrFrame : public CChildFrame {
public:
  // "[%dbit] Screen[%s" + "]" or " *]".
  void OnUpdateFrameTitle() override;
};

}  // namespace zq
