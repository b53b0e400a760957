/*
 * Keeps the palette frame's title fixed and moves the window into and out of the fixed layout
 * through the ChrPaletteWindow callbacks. Switching the layout on records the current rectangle
 * and places the window at FixedRect of the main client area; switching it off moves the window
 * back to the recorded rectangle. m_layingOut stops the frame's own move and show calls from
 * re-entering OnFrameMoved.
 */
#include "charedit/CChrPaletteFrm.h"

#include "charedit/CChrPaletteDoc.h"

namespace zq {

CChrPaletteFrm::~CChrPaletteFrm() {
  // Moved out first, so the observer runs at most once.
  if (auto gone = std::move(m_goneObserver)) gone();
}

void CChrPaletteFrm::OnUpdateFrameTitle() { SetTitle(CChrPaletteDoc::kTitle); }

CChrPaletteDoc* CChrPaletteFrm::PaletteDocument() const { return dynamic_cast<CChrPaletteDoc*>(GetDocument()); }

void CChrPaletteFrm::SetFixedLayout(bool on) {
  // The rectangle is captured only on an off-to-on switch, so a repeated "on" keeps the first one.
  if (on && !m_fixed && m_window.rect) m_beforeFixed = m_window.rect();
  const bool wasFixed = m_fixed;
  m_fixed = on;
  if (on) {
    OnFrameMoved();
    return;
  }
  if (!wasFixed || !m_window.move) return;
  m_layingOut = true;
  // An empty recorded rectangle leaves the window where it is, and the window is only shown.
  if (m_beforeFixed.right > m_beforeFixed.left && m_beforeFixed.bottom > m_beforeFixed.top)
    m_window.move(m_beforeFixed);
  if (m_window.show) m_window.show(true);
  m_layingOut = false;
}

void CChrPaletteFrm::OnFrameMoved() {
  if (!m_fixed || m_layingOut || !m_window.move || !m_window.mainClient) return;
  const CSize client = m_window.mainClient();
  // For a client area of 800 x 600 the window goes to (0,0)-(240,600); an empty client area is
  // skipped.
  if (client.cx <= 0 || client.cy <= 0) return;
  // Its own move and show come back here as move events.
  m_layingOut = true;
  m_window.move(FixedRect(client));
  if (m_window.show) m_window.show(true);
  m_layingOut = false;
}

void CChrPaletteFrm::OnListChoice(int index) {
  if (CChrPaletteDoc* doc = PaletteDocument()) doc->ChooseEntry(index);
}

}  // namespace zq
