/*
 * Keeps two parallel vectors, entries for display and full paths, so index k of one matches index
 * k of the other. Refresh rebuilds both, Rename edits matching indices in place, and each change
 * ends in the change handler.
 */
#include "app/CDocumentListModel.h"

#include "common/PathRules.h"

namespace zq {

// The extension alone decides the kind: "a\\b.asc" gets kImageScreen and "b.txt" gets -1.
int CDocumentListModel::ImageOf(const std::string& path) {
  if (ExtensionIs(path, ".acg")) return kImageCharacter;
  if (ExtensionIs(path, ".asc")) return kImageScreen;
  if (ExtensionIs(path, ".aob")) return kImageObj;
  return -1;
}

std::string CDocumentListModel::FileNameOf(const std::string& path) {
  // Stored links may use either separator.
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void CDocumentListModel::Refresh(const std::vector<std::string>& documentPaths) {
  m_entries.clear();
  m_paths.clear();
  for (const std::string& path : documentPaths) {
    // Empty paths skip the extension test; like paths of other kinds they get no entry, so entries
    // and paths stay aligned.
    const int image = path.empty() ? -1 : ImageOf(path);
    if (image < 0) continue;
    m_entries.push_back({FileNameOf(path), image});
    m_paths.push_back(path);
  }
  Changed();
}

void CDocumentListModel::Rename(const std::string& oldPath, const std::string& newPath) {
  bool any = false;
  for (size_t k = 0; k < m_paths.size(); ++k) {
    if (!PathEqualNoCase(m_paths[k], oldPath)) continue;
    m_paths[k] = newPath;
    m_entries[k].text = FileNameOf(newPath);
    const int image = ImageOf(newPath);
    // A new name of another kind keeps the old image, while its text and path still change.
    if (image >= 0) m_entries[k].image = image;
    any = true;
  }
  if (any) Changed();
}

void CDocumentListModel::Activate(int index) {
  if (index < 0 || size_t(index) >= m_paths.size() || !m_activate) return;
  // A copy: bringing a window to the front may refresh this list.
  const std::string path = m_paths[size_t(index)];
  m_activate(path);
}

void CDocumentListModel::SetShown(bool shown) {
  if (shown == m_shown) return;
  m_shown = shown;
  Changed();
}

}  // namespace zq
