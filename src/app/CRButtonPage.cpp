/*
 * Copies the two right-click options between the page's flags and the settings' two-entry list.
 */
#include "app/CRButtonPage.h"

#include "app/CAppSettings.h"

namespace zq {

void CRButtonPage::Load(const CAppSettings& settings) {
  // Any non-zero stored value counts as on.
  toggleUnit = settings.rButtonSeting[0] != 0;
  zoomOut = settings.rButtonSeting[1] != 0;
}

void CRButtonPage::Store(CAppSettings& settings) const {
  // Writes both entries at once as 1 or 0.
  settings.rButtonSeting = {toggleUnit ? 1 : 0, zoomOut ? 1 : 0};
}

}  // namespace zq
