#pragma once
// The screen window's option values (grid page, right-click page, shortcut page) and its
// default window. The defaults are the options' initial values.
#include "framework/CSurface.h"

namespace zq {

struct ScreenViewOptions {
  COLORREF thickGrid = RGB(0, 255, 0);
  COLORREF thinGrid = RGB(0, 128, 0);
  COLORREF regionColor = RGB(255, 0, 0);
  COLORREF buttonFace = RGB(212, 208, 200);
  bool showRegion = false;  // "Indicate available region"
  int regionX = 0;          // top-left cell of the 30 x 20 region
  int regionY = 0;
  int thickInterval = 8;         // every n-th cell line is thick
  bool zKeyZooms = true;         // Z and X zoom (else Z picks the zoom tool)
  bool rightButtonZoom = false;  // with the zoom tool the right button zooms out
  bool stampDrag = false;        // the stamp spans press cell to pointer cell
};

// "DefaultScrWindow": magnification, position and size in cells of a new screen window.
struct ScreenWindowDefaults {
  int zoom = 3;
  int x = 0;
  int y = 0;
  int width = 20;
  int height = 18;
};

class IScreenSettings {
public:
  virtual ~IScreenSettings() = default;
  virtual ScreenViewOptions ViewOptions() { return ScreenViewOptions(); }
  virtual ScreenWindowDefaults DefaultScreenWindow() { return ScreenWindowDefaults(); }
};

IScreenSettings& NeutralScreenSettings();

}  // namespace zq
