#pragma once
// File New's choice of document type, by the third field of each offered type's string.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CNewTypeDlg : public CDialogModel {
public:
  std::string Caption() const override { return "New"; }
  bool OnOK() override { return selected >= 0 && selected < int(choices.size()); }

  std::vector<std::string> choices;
  int selected = 0;
};

}  // namespace zq
