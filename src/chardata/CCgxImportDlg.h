#pragma once
// The CGX import dialog ("Import") without its window: a "Character" field and a "Color"
// field, each with a "Browse" button. Choosing a character file also fills an empty "Color"
// field with the palette file that belongs to it: the ".col" file of the same name in the same
// folder, else the only ".col" file of that folder. OK hands both paths to the import command,
// which imports the characters and then opens the colour file as a palette when one is named.
#include <string>

#include "framework/CDialogModel.h"

namespace zq {

class CCgxImportDlg : public CDialogModel {
public:
  static constexpr const char* kCaption = "Import";
  static constexpr const char* kCharacterLabel = "Character";
  static constexpr const char* kColorLabel = "Color";
  static constexpr const char* kBrowseLabel = "Browse";
  static constexpr const char* kCharacterFilter = "CGX files (*.cgx)|*.cgx||";
  static constexpr const char* kCharacterExt = ".cgx";
  static constexpr const char* kColorFilter = "COL files (*.col)|*.col||";
  static constexpr const char* kColorExt = ".col";
  static constexpr const char* kMsgNoCharacter = "Enter the character file to import.";

  std::string Caption() const override { return kCaption; }

  const std::string& Character() const { return m_character; }
  const std::string& Color() const { return m_color; }
  // What the user typed into the fields.
  void SetCharacter(std::string path) { m_character = std::move(path); }
  void SetColor(std::string path) { m_color = std::move(path); }

  // The "Browse" buttons: an open-file dialog; the chosen path goes into the field. True when
  // a file was chosen.
  bool BrowseCharacter();
  bool BrowseColor();
  // Fills an empty "Color" field from the character path (see above); true when it did.
  bool AutoFillColor();

  // Refuses (with a message) while "Character" is empty: there would be nothing to import.
  bool OnOK() override;

private:
  std::string m_character;
  std::string m_color;
};

}  // namespace zq
