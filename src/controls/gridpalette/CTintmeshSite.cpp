/*
 * Clipboard, timers and the about box go to the process-wide Platform(); the about box is an
 * OK-only information message box.
 */
#include "controls/gridpalette/CTintmeshSite.h"

#include "framework/IPlatform.h"

namespace zq {

void CTintmeshSite::SetClipboard(const CDataObject& data) { Platform().SetClipboard(data); }

CDataObject CTintmeshSite::GetClipboard() { return Platform().GetClipboard(); }

int CTintmeshSite::SetTimer(int milliseconds, std::function<void()> callback) {
  return Platform().SetTimer(milliseconds, std::move(callback));
}

void CTintmeshSite::KillTimer(int id) { Platform().KillTimer(id); }

void CTintmeshSite::ShowAbout(const std::string& text, const std::string& caption) {
  Platform().MessageBox(text, caption, MB_OK | MB_ICONINFORMATION);
}

// A function-local static, created on first use and shared by every control that has no site of
// its own.
CTintmeshSite& CTintmeshSite::Default() {
  static CTintmeshSite site;
  return site;
}

}  // namespace zq
