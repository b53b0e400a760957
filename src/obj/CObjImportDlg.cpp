/*
 * Holds the import dialog's state: the OBJ path field and a list of character files, each stored
 * as a shortened label with its full path, plus one selected index. Both Browse actions use the
 * platform file dialog; a cancelled dialog changes nothing and returns false.
 */
#include "obj/CObjImportDlg.h"

#include "framework/IPlatform.h"

namespace zq {

CObjImportDlg::CObjImportDlg(const std::vector<std::string>& characterPaths) {
  for (const std::string& p : characterPaths) m_characters.push_back({Shorten(p), p});
  // -1 means nothing is selected; the first character is selected when any are given.
  m_selected = m_characters.empty() ? -1 : 0;
}

void CObjImportDlg::Select(int index) {
  // Indices outside -1 to size-1 are ignored; -1 clears the selection.
  if (index >= -1 && index < int(m_characters.size())) m_selected = index;
}

std::string CObjImportDlg::SelectedCharacter() const {
  return m_selected >= 0 ? m_characters[size_t(m_selected)].full : std::string();
}

bool CObjImportDlg::BrowseObj() {
  FileDialogRequest req;
  req.open = true;
  req.defaultExt = "obj";
  req.filter = "OBJ files (*.obj)|*.obj||";
  req.initialPath = objPath;
  std::string chosen;
  if (!Platform().FileDialog(req, chosen)) return false;
  objPath = chosen;
  return true;
}

bool CObjImportDlg::BrowseCharacter() {
  FileDialogRequest req;
  req.open = true;
  req.defaultExt = "dcg";
  req.filter = "DCG files (*.dcg)|*.dcg||";
  std::string chosen;
  if (!Platform().FileDialog(req, chosen)) return false;
  // The chosen path is appended even if it is already listed, and the new entry becomes the
  // selection.
  AddCharacter(chosen);
  return true;
}

void CObjImportDlg::AddCharacter(const std::string& path) {
  m_characters.push_back({Shorten(path), path});
  m_selected = int(m_characters.size()) - 1;
}

std::string CObjImportDlg::Shorten(const std::string& path, size_t length) {
  // For example, a 50-character path with length 40 becomes "..." plus its last 37 characters, 40
  // in all. A length under 4 returns the path unchanged.
  if (path.size() <= length || length < 4) return path;
  return "..." + path.substr(path.size() - (length - 3));
}

}  // namespace zq
