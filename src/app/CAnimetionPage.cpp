/*
 * Copies the Animetion page's fields to and from the application settings and checks its two spin
 * values against their ranges.
 */
#include "app/CAnimetionPage.h"

#include "app/CAppSettings.h"

namespace zq {

void CAnimetionPage::Load(const CAppSettings& settings) {
  const auto& a = settings.animetionSeting;
  selectFirst = settings.objSelectCtrl != 0;
  size = a[kSizeField];
  // Value 2 of AnimetionSeting has no named field; it holds the auto flag as 0 or 1.
  autoMagnify = a[2] != 0;
  magnification = a[kMagnificationField];
  horizontal = settings.animeEditMode != 0;
}

void CAnimetionPage::Store(CAppSettings& settings) const {
  auto& a = settings.animetionSeting;
  settings.objSelectCtrl = selectFirst ? 1 : 0;
  a[kSizeField] = size;
  a[2] = autoMagnify ? 1 : 0;
  a[kMagnificationField] = magnification;
  settings.animeEditMode = horizontal ? 1 : 0;
}

bool CAnimetionPage::FindRangeFault(RangeFault& fault) const {
  // Size is checked before magnification, so with both out of range the fault names size, e.g.
  // size 300 reports field 1 with range 32 to 256.
  for (auto [field, value] : {std::pair{int(kSizeField), size}, std::pair{int(kMagnificationField), magnification}})
    if (!Range(field).Contains(value)) {
      fault = {field, Range(field)};
      return true;
    }
  return false;
}

}  // namespace zq
