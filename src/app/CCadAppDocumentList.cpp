// The application's side of the document list bar and the character palette window.
#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "charedit/CChrPaletteDoc.h"
#include "common/PathRules.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CView.h"
#include "obj/CObjDoc.h"
#include "screen/CScrDoc.h"

namespace zq {

// Collects paths in character, screen, OBJ template order. A missing template is skipped, and
// documents with an empty path name are left out.
std::vector<std::string> CCadApp::EditorDocumentPaths() const {
  std::vector<std::string> paths;
  for (CDocTemplate* t : {CharacterTemplate(), ScreenTemplate(), ObjTemplate()})
    if (t)
      for (const auto& d : t->Documents())
        if (!d->GetPathName().empty()) paths.push_back(d->GetPathName());
  return paths;
}

void CCadApp::ActivateEditorDocument(const std::string& path) {
  // The template is chosen by extension alone. Any other extension leaves it null, so nothing is
  // activated.
  CDocTemplate* t = ExtensionIs(path, ".acg")   ? CharacterTemplate()
                    : ExtensionIs(path, ".asc") ? ScreenTemplate()
                    : ExtensionIs(path, ".aob") ? ObjTemplate()
                                                : nullptr;
  CDocument* doc = t ? t->FindDocument(path) : nullptr;
  // Needs a found document with at least one view and a main frame. The first view's parent frame
  // is the one brought forward.
  if (!doc || doc->Views().empty() || !GetMainFrame()) return;
  if (CFrameWnd* f = doc->Views().front()->GetParentFrame()) GetMainFrame()->ActivateFrame(f);
}

// Returns the first document of the palette template that is a CChrPaletteDoc. Returns null when
// there is no template or no such document.
CChrPaletteDoc* CCadApp::ChrPaletteDocument() const {
  if (!ChrPaletteTemplate()) return nullptr;
  for (const auto& d : ChrPaletteTemplate()->Documents())
    if (auto* p = dynamic_cast<CChrPaletteDoc*>(d.get())) return p;
  return nullptr;
}

// Acts as a toggle: an open palette is closed, otherwise the template opens a new one with an
// empty path.
void CCadApp::ToggleChrPalette() {
  if (CChrPaletteDoc* open = ChrPaletteDocument()) {
    open->OnCloseDocument();
    return;
  }
  if (CDocTemplate* t = ChrPaletteTemplate()) t->OpenDocumentFile(std::string(), true);
}

void CCadApp::ShowCharactersOf(const std::string& characterPath) {
  // Does nothing when no palette is open or the path is empty.
  if (CChrPaletteDoc* p = ChrPaletteDocument(); p && !characterPath.empty()) p->ShowDocument(characterPath);
}

}  // namespace zq
