/*
 * Builds the list frame's title from its document and passes option changes to the active list
 * view. ArrangedRect computes the frame's place for the automatic arrangement from the client size
 * alone.
 */
#include "obj/CObjListChildFrm.h"

#include "common/PathRules.h"
#include "framework/CDocument.h"
#include "obj/CObjListView.h"

namespace zq {

std::string CObjListChildFrm::ListTitle(const std::string& fileName, bool modified) {
  return "ObjList[" + fileName + (modified ? " *]" : "]");
}

void CObjListChildFrm::OnUpdateFrameTitle() {
  CDocument* doc = GetDocument();
  if (!doc) return;
  const std::string& path = doc->GetPathName();
  // A document with an empty path uses its own title in place of a file name.
  SetTitle(ListTitle(path.empty() ? doc->GetTitle() : PathFileName(path), doc->IsModified()));
}

// This is nullptr when the active view is not a CObjListView; OptionsChanged then does nothing.
CObjListView* CObjListChildFrm::ListView() const { return dynamic_cast<CObjListView*>(GetActiveView()); }

void CObjListChildFrm::OptionsChanged() {
  if (CObjListView* view = ListView()) view->UpdateLayout();
}

CRect CObjListChildFrm::ArrangedRect(CSize client, int cellSize, bool horizontal) {
  int top = client.cy / 2;
  if (horizontal) {
    const int upper = cellSize + 150;
    // For example, a 1000x800 client with cell 112 and horizontal direction gives upper 262 and
    // top 262 + 538*60/100 = 584, with the left edge at 300.
    top = upper + (client.cy - upper) * 60 / 100;
  }
  return CRect(client.cx * 30 / 100, top, client.cx, client.cy);
}

}  // namespace zq
