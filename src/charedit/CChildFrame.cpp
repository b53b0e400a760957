#include "charedit/CChildFrame.h"

#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"

namespace zq {

std::string CChildFrame::CharacterTitle(const std::string& path, bool full8Bit, bool modified) {
  std::string name = path.empty() ? std::string("無題") : PathFileName(path);
  std::string t = Format("%s Character[%s", full8Bit ? "BG専用8bit 1024ｷｬﾗﾓｰﾄﾞ" : "", name.c_str());
  return t + (modified ? " *]" : "]");
}

void CChildFrame::OnUpdateFrameTitle() {
  if (!GetActiveView()) return;
  if (auto* doc = dynamic_cast<CCadDoc*>(GetDocument())) {
    SetTitle(CharacterTitle(doc->GetPathName(), doc->IsFull8Bit(), doc->IsModified()));
    return;
  }
  CFrameWnd::OnUpdateFrameTitle();
}

}  // namespace zq
