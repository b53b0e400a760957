#pragma once
// The COL import dialog ("Import") without its window: a "Color" path with a "Browse" button
// and the choice "BG" or "OBJ". OK hands the path to the import command, which opens it as the
// Open Color command does; the BG/OBJ choice is kept for the window but changes nothing.
#include <string>

#include "framework/CDialogModel.h"

namespace zq {

class CColImportDlg : public CDialogModel {
public:
  static constexpr const char* kCaption = "Import";
  static constexpr const char* kColorLabel = "Color";
  static constexpr const char* kBrowseLabel = "Browse";
  static constexpr const char* kBgLabel = "BG";
  static constexpr const char* kObjLabel = "OBJ";
  static constexpr const char* kFilter =
      "ALL files (*.COL;*.DCG)|*.COL;*.DCG|COL files (*.COL)|*.col|DCG files (*.DCG)|*.dcg||";
  static constexpr const char* kMsgNoColor = "Enter the color file to import.";

  enum Target : int { kBg = 0, kObj = 1 };

  std::string Caption() const override { return kCaption; }

  const std::string& Color() const { return m_color; }
  void SetColor(std::string path) { m_color = std::move(path); }
  Target Choice() const { return m_target; }
  void SetChoice(Target t) { m_target = t; }

  // The "Browse" button: an open-file dialog starting at the field's path; true when a file
  // was chosen (it goes into the field).
  bool BrowseColor();

  // Refuses (with a message) while "Color" is empty: there would be nothing to open.
  bool OnOK() override;

private:
  std::string m_color;
  Target m_target = kBg;
};

}  // namespace zq
