#pragma once
// "OBJ Import": the legacy OBJ file to read and the character file it draws with.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CObjImportDlg : public CDialogModel {
public:
  struct CharacterItem {
    std::string shown;  // the path shortened to 40 characters
    std::string full;
  };

  // The open character documents' paths fill the "Related Character" list; the first is chosen.
  explicit CObjImportDlg(const std::vector<std::string>& characterPaths);

  std::string Caption() const override { return "OBJ Import"; }
  static constexpr const char* kObjLabel = "OBJ";
  static constexpr const char* kCharacterLabel = "Related Character";
  static constexpr const char* kBrowseLabel = "Browse";

  // "OBJ" field.
  std::string objPath;
  const std::vector<CharacterItem>& Characters() const { return m_characters; }
  int Selected() const { return m_selected; }
  void Select(int index);
  // The full path of the chosen character file; "" when none is chosen.
  std::string SelectedCharacter() const;

  // "Browse" beside "OBJ": a file dialog for "*.obj"; the choice fills the field.
  bool BrowseObj();
  // "Browse" beside "Related Character": the chosen file is added to the list and chosen.
  bool BrowseCharacter();
  void AddCharacter(const std::string& path);

  static std::string Shorten(const std::string& path, size_t length = 40);

private:
  std::vector<CharacterItem> m_characters;
  int m_selected = -1;
};

}  // namespace zq
