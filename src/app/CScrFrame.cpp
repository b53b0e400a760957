/*
 * Titles a screen window from its document's path, bit mode and modified flag.
 */
#include "app/CScrFrame.h"

#include "screen/CScrDoc.h"

namespace zq {

void CScrFrame::OnUpdateFrameTitle() {
  // Without an active view the title is left as it is.
  if (!GetActiveView()) return;
  if (auto* doc = dynamic_cast<CScrDoc*>(GetDocument())) {
    SetTitle(CScrDoc::FrameTitle(doc->GetPathName(), doc->BitMode(), doc->IsModified()));
    return;
  }
  // A frame whose document is not a screen gets the character frame's title.
  CChildFrame::OnUpdateFrameTitle();
}

}  // namespace zq
