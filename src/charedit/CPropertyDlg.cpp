/*
 * Models the palette list: Init loads the open palettes and selects the related one, Browse adds a
 * chosen file, and Select or SetText set the text that ResultPath resolves against the character
 * file. Paths are compared case-insensitively, so AddEntry returns an existing index rather than
 * adding a duplicate.
 */
#include "charedit/CPropertyDlg.h"

#include "common/PathRules.h"
#include "framework/IPlatform.h"

namespace zq {

int CPropertyDlg::AddEntry(const std::string& path) {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (PathEqualNoCase(m_entries[i], path)) return int(i);
  m_entries.push_back(path);
  return int(m_entries.size()) - 1;
}

void CPropertyDlg::Init(const std::string& characterPath, const std::vector<std::string>& openPalettes,
                        const std::string& relatedPalette) {
  m_characterPath = characterPath;
  m_entries = openPalettes;
  m_selected = -1;
  m_text.clear();
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (!relatedPalette.empty() && PathEqualNoCase(m_entries[i], relatedPalette)) {
      Select(int(i));
      return;
    }
  if (!relatedPalette.empty()) Select(AddEntry(MakeStoredPath(m_characterPath, relatedPalette)));
}

bool CPropertyDlg::Browse() {
  FileDialogRequest req;
  req.open = true;
  req.filter = kBrowseFilter;
  req.defaultExt = ".acl";
  req.initialPath = PathFolder(m_characterPath);
  std::string path;
  if (!Platform().FileDialog(req, path)) return false;
  Select(AddEntry(MakeStoredPath(m_characterPath, path)));
  return true;
}

void CPropertyDlg::Select(int index) {
  // An out-of-range index such as -1 clears both the selection and the text, so ResultPath then
  // returns an empty string.
  if (index < 0 || index >= int(m_entries.size())) {
    m_selected = -1;
    m_text.clear();
    return;
  }
  m_selected = index;
  m_text = m_entries[size_t(index)];
}

std::string CPropertyDlg::ResultPath() const {
  if (m_text.empty()) return std::string();
  return ResolveStoredPath(m_characterPath, m_text);
}

}  // namespace zq
