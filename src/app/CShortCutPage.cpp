/*
 * Maps the Z key mode between the page's flag and the setting: non-zero reads as true, and true
 * stores 1.
 */
#include "app/CShortCutPage.h"

#include "app/CAppSettings.h"

namespace zq {

void CShortCutPage::Load(const CAppSettings& settings) { keysZoom = settings.zKeyMode != 0; }

void CShortCutPage::Store(CAppSettings& settings) const { settings.zKeyMode = keysZoom ? 1 : 0; }

}  // namespace zq
