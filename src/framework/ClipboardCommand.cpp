#include "framework/ClipboardCommand.h"

#include "framework/CCmdTarget.h"
#include "framework/IPlatform.h"

namespace zq {

bool RunClipboardCommand(int id, const FillDataObject& copy, const FillDataObject& cut) {
  if (id != ID_EDIT_COPY && id != ID_EDIT_CUT) return false;
  CDataObject data;
  // A document with nothing selected leaves the clipboard as it was.
  if ((id == ID_EDIT_COPY ? copy : cut)(data)) Platform().SetClipboard(data);
  return true;
}

}  // namespace zq
