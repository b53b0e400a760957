/*
 * Copies the two radio choices between the page and the application's settings, unchanged and
 * unchecked.
 */
#include "app/CCompPage.h"

#include "app/CAppSettings.h"

namespace zq {

void CCompPage::Load(const CAppSettings& settings) {
  mode = settings.compressMode;
  option = settings.compressOption;
}

void CCompPage::Store(CAppSettings& settings) const {
  settings.compressMode = mode;
  settings.compressOption = option;
}

}  // namespace zq
