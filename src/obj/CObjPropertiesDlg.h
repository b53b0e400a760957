#pragma once
// "Properties" of an OBJ document: the character files of banks 0 and 1, shown relative to the
// document's folder.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CObjDoc;

class CObjPropertiesDlg : public CDialogModel {
public:
  // The lists offer every open character document; the current bank paths are chosen.
  CObjPropertiesDlg(CObjDoc& doc, const std::vector<std::string>& openCharacterPaths);

  std::string Caption() const override { return "Properties"; }
  std::string GroupCaption() const { return "Character"; }
  static constexpr const char* kBankLabels[2] = {"Bank0:", "Bank1:"};
  static constexpr const char* kBrowseLabel = "Browse";

  // "Bank0:" and "Bank1:": the list and the chosen (or typed) text of each.
  std::vector<std::string> items[2];
  std::string text[2];

  // "Browse": a file dialog; the choice, made relative, is added to that list and chosen.
  bool Browse(int bank);
  // Both texts made absolute and stored, bank 0 then bank 1; hint 4. Not a modification.
  bool OnOK() override;

private:
  std::string Relative(const std::string& path) const;
  CObjDoc& m_doc;
  std::string m_initial[2];
};

}  // namespace zq
