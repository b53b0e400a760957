/*
 * Frames an animation window. It finds its animation view among its views, builds the title from
 * the document's file name (or its title when there is no path) and the modified flag, and passes
 * option changes on to the view.
 */
#include "obj/CAnimeChildFrm.h"

#include "common/PathRules.h"
#include "framework/CDocument.h"
#include "obj/CObjAnimeView.h"

namespace zq {

CObjAnimeView* CAnimeChildFrm::AnimeView() const { return dynamic_cast<CObjAnimeView*>(GetActiveView()); }

std::string CAnimeChildFrm::AnimeTitle(const std::string& fileName, bool modified) {
  // For example, ("a.aob", true) gives "Anime[a.aob *]".
  return "Anime[" + fileName + (modified ? " *]" : "]");
}

void CAnimeChildFrm::OnUpdateFrameTitle() {
  CDocument* doc = GetDocument();
  if (!doc) return;
  const std::string& path = doc->GetPathName();
  // A document not yet saved has no path, so its title is used instead.
  SetTitle(AnimeTitle(path.empty() ? doc->GetTitle() : PathFileName(path), doc->IsModified()));
}

void CAnimeChildFrm::OptionsChanged() {
  if (CObjAnimeView* view = AnimeView()) {
    view->UpdateLayout();
    view->Invalidate();
  }
}

}  // namespace zq
