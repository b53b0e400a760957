#pragma once
// The nine numbers of the "GridSeting" setting: four colours (red in the low byte) and five
// options. Character windows use the thick and thin grid colours and the smallest zoom with a
// pixel grid; the rest belongs to screen and OBJ windows.
#include <string>

#include "framework/CSurface.h"

namespace zq {

class CSettingsStore;

struct CGridSetting {
  COLORREF thickGrid = 0x00FF00;  // lines between characters
  COLORREF thinGrid = 0x008000;   // lines between pixels
  COLORREF screenRegion = 0x0000FF;
  COLORREF objCenterLine = 0x0000FF;
  int showRegion = 0;
  int dotGridMinZoom = 6;
  int regionX = 0;
  int regionY = 0;
  int thickInterval = 8;

  // "%i,%i,..." as stored; values missing from the text keep their defaults.
  static CGridSetting Parse(const std::string& text);
  std::string ToText() const;
  // Section "Settings", value "GridSeting".
  static CGridSetting Read(const CSettingsStore& store);
};

}  // namespace zq
