/*
 * Opens the file dialog for the bitmap or PNG picture to import, before the options.
 */
#include "chardata/CBmpImportDlg.h"

#include "framework/IPlatform.h"

namespace zq {

bool CBmpImportDlg::ChooseFile(std::string& path) {
  FileDialogRequest request;
  request.open = true;
  request.filter = kFileFilter;
  request.defaultExt = kFileExt;
  return Platform().FileDialog(request, path);
}

}  // namespace zq
