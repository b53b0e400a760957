/*
 * Lets the import dialog choose a colour file, and refuses OK while its path is empty.
 */
#include "palette/CColImportDlg.h"

#include "framework/IPlatform.h"

namespace zq {

bool CColImportDlg::BrowseColor() {
  FileDialogRequest request;
  request.open = true;
  request.filter = kFilter;
  request.defaultExt = ".col";
  request.initialPath = m_color;
  std::string path;
  // Cancelling, or getting an empty path, leaves the field as it was.
  if (!Platform().FileDialog(request, path) || path.empty()) return false;
  m_color = path;
  return true;
}

bool CColImportDlg::OnOK() {
  if (m_color.empty()) {
    ShowMessage(kMsgNoColor, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

}  // namespace zq
