#pragma once
// The new-character choice: a normal bank in 4-bit or 8-bit mode, or a screen-only bank in
// full 8-bit mode.
#include "framework/CDialogModel.h"

namespace zq {

class CNewCharacterDlg : public CDialogModel {
public:
  enum Type { Normal = 0, ScreenOnly = 1 };
  enum Mode { FourBit = 0, EightBit = 1 };

  std::string Caption() const override { return "New Character"; }

  Type type = Normal;
  Mode mode = FourBit;

  // Normal 4-bit: 2; normal 8-bit: 3; screen only: 6.
  int SelectedKind() const { return type == ScreenOnly ? 6 : (mode == EightBit ? 3 : 2); }
};

}  // namespace zq
