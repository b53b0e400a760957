#pragma once
// The screen import dialog ("Import"): the ".scr" file and the character document the new
// screen is linked to.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CScrImportDlg : public CDialogModel {
public:
  static constexpr const char* kScreenFilter = "SCR files (*.scr)|*.scr||";
  static constexpr const char* kCharacterFilter = "DCG files (*.dcg)|*.dcg||";

  std::string Caption() const override { return "Import"; }

  std::string screenPath;                   // "Screen"
  std::vector<std::string> characterFiles;  // "Related Character": full paths
  int selected = -1;

  // The list of the open character documents; the first entry is selected.
  void SetCharacterFiles(std::vector<std::string> paths);
  // The two "Browse" buttons.
  bool BrowseScreen();
  bool BrowseCharacter();
  // The selected entry ("" when none).
  std::string RelatedCharacter() const;

  bool OnOK() override;
};

}  // namespace zq
