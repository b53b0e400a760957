#include "charedit/CChrPaletteFrm.h"

#include "charedit/CChrPaletteDoc.h"

namespace zq {

CChrPaletteFrm::~CChrPaletteFrm() {
  if (auto gone = std::move(m_goneObserver)) gone();
}

void CChrPaletteFrm::OnUpdateFrameTitle() { SetTitle(CChrPaletteDoc::kTitle); }

CChrPaletteDoc* CChrPaletteFrm::PaletteDocument() const { return dynamic_cast<CChrPaletteDoc*>(GetDocument()); }

void CChrPaletteFrm::OnListChoice(int index) {
  if (CChrPaletteDoc* doc = PaletteDocument()) doc->ChooseEntry(index);
}

}  // namespace zq
