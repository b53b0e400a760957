/*
 * Converts the nine grid numbers to and from the comma-separated text kept in the settings, using
 * the same fixed order in both directions.
 */
#include "charedit/CGridSetting.h"

#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"

namespace zq {

CGridSetting CGridSetting::Parse(const std::string& text) {
  CGridSetting g;
  // The order here must match ToText, or stored values would land in the wrong fields.
  int v[9] = {int(g.thickGrid), int(g.thinGrid), int(g.screenRegion), int(g.objCenterLine), g.showRegion,
              g.dotGridMinZoom, g.regionX,       g.regionY,           g.thickInterval};
  SplitInts(text, v, 9);
  // Only the low 24 bits are kept, so, for example, -1 becomes 0xFFFFFF.
  g.thickGrid = COLORREF(v[0]) & 0xFFFFFF;
  g.thinGrid = COLORREF(v[1]) & 0xFFFFFF;
  g.screenRegion = COLORREF(v[2]) & 0xFFFFFF;
  g.objCenterLine = COLORREF(v[3]) & 0xFFFFFF;
  g.showRegion = v[4];
  g.dotGridMinZoom = v[5];
  g.regionX = v[6];
  g.regionY = v[7];
  g.thickInterval = v[8];
  return g;
}

std::string CGridSetting::ToText() const {
  int v[9] = {int(thickGrid), int(thinGrid), int(screenRegion), int(objCenterLine), showRegion,
              dotGridMinZoom, regionX,       regionY,           thickInterval};
  return JoinInts(v, 9);
}

CGridSetting CGridSetting::Read(const CSettingsStore& store) {
  return Parse(store.GetString("Settings", "GridSeting"));
}

}  // namespace zq
