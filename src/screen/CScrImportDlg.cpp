/*
 * Holds the fields of the screen import dialog: the screen file path, a list of character file
 * paths, and the index of the selected entry. SetCharacterFiles fills the list, the browse methods
 * add to it through the platform file dialog, and OnOK refuses to close until a screen path is
 * set.
 */
#include "screen/CScrImportDlg.h"

#include "common/PathRules.h"
#include "framework/IPlatform.h"

namespace zq {

void CScrImportDlg::SetCharacterFiles(std::vector<std::string> paths) {
  characterFiles = std::move(paths);
  // An empty list gives -1, so RelatedCharacter then returns "".
  selected = characterFiles.empty() ? -1 : 0;
}

bool CScrImportDlg::BrowseScreen() {
  FileDialogRequest req;
  req.open = true;
  req.filter = kScreenFilter;
  req.defaultExt = ".scr";
  req.initialPath = screenPath;
  std::string path;
  if (!Platform().FileDialog(req, path) || path.empty()) return false;
  screenPath = path;
  return true;
}

bool CScrImportDlg::BrowseCharacter() {
  FileDialogRequest req;
  req.open = true;
  req.filter = kCharacterFilter;
  req.defaultExt = ".dcg";
  std::string path;
  if (!Platform().FileDialog(req, path) || path.empty()) return false;
  // The new entry is made absolute and selected: with three entries, it becomes index 3.
  characterFiles.push_back(MakeAbsolutePath(path));
  selected = int(characterFiles.size()) - 1;
  return true;
}

std::string CScrImportDlg::RelatedCharacter() const {
  // A negative or stale index gives "" instead of reading past the list.
  if (selected < 0 || selected >= int(characterFiles.size())) return std::string();
  return characterFiles[size_t(selected)];
}

bool CScrImportDlg::OnOK() {
  if (screenPath.empty()) {
    ShowMessage("Choose the screen file to import.");
    return false;
  }
  return true;
}

}  // namespace zq
