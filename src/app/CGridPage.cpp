/*
 * Maps the page's named fields onto the nine-slot stored array: slots 0 to 3 are colours, 4 is the
 * region flag and 5 to 8 are numbers. Load and Store are mirror copies by slot. FindRangeFault
 * checks only the four numbers, and EditColour changes one swatch.
 */
#include "app/CGridPage.h"

#include "app/CAppSettings.h"
#include "framework/IPlatform.h"

namespace zq {

SpinRange CGridPage::Range(int field) {
  switch (field) {
    case kPixelGridField: return {5, 16};
    case kRegionXField: return {0, 12};
    case kRegionYField: return {0, 14};
    default: return {1, 32};
  }
}

void CGridPage::Load(const CAppSettings& settings) {
  const auto& g = settings.gridSeting;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint32_t(g[i]);
  // Any non-zero stored flag counts as on; Store writes back 1.
  indicateRegion = g[kIndicateRegionField] != 0;
  pixelGridZoom = g[kPixelGridField];
  regionX = g[kRegionXField];
  regionY = g[kRegionYField];
  thickInterval = g[kIntervalField];
}

void CGridPage::Store(CAppSettings& settings) const {
  auto& g = settings.gridSeting;
  for (size_t i = 0; i < colours.size(); ++i) g[i] = int(colours[i]);
  g[kIndicateRegionField] = indicateRegion ? 1 : 0;
  g[kPixelGridField] = pixelGridZoom;
  g[kRegionXField] = regionX;
  g[kRegionYField] = regionY;
  g[kIntervalField] = thickInterval;
}

bool CGridPage::FindRangeFault(RangeFault& fault) const {
  const std::pair<int, int> fields[] = {{kPixelGridField, pixelGridZoom},
                                        {kRegionXField, regionX},
                                        {kRegionYField, regionY},
                                        {kIntervalField, thickInterval}};
  // Fields are checked in the listed order and only the first fault is reported. With
  // pixelGridZoom 4 and regionX 20, field 5 is reported with range 5 to 16.
  for (auto [field, value] : fields)
    if (!Range(field).Contains(value)) {
      fault = {field, Range(field)};
      return true;
    }
  return false;
}

bool CGridPage::EditColour(int which) {
  // An index outside the four swatches, or a chooser that returns false, leaves the colours as
  // they are.
  if (which < 0 || which >= int(colours.size())) return false;
  uint32_t colour = colours[size_t(which)];
  if (!Platform().ChooseColor(colour)) return false;
  colours[size_t(which)] = colour;
  return true;
}

}  // namespace zq
