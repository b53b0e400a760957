#pragma once
// What the animation window asks of the application: the animation option values, the OBJ
// editor of its document, the main frame's bars and context menus. Handed to the view when it
// is made; without one every request has a neutral answer (default options, nothing opens).
#include <algorithm>
#include <string>
#include <vector>

#include "framework/CMainFrame.h"
#include "framework/Geometry.h"

namespace zq {

class CFrameWnd;
class CObjDoc;
class CView;

// The animation option page's values that the animation and thumbnail windows draw with.
struct AnimeOptions {
  int cellSize = 96;        // "Size": picture cell in pixels, 32 to 256
  bool autoMagnify = true;  // "auto": pictures fitted to the cell; else "fixed"
  int magnification = 2;    // "Magnifications": the fixed magnification, 1 to 32
  bool horizontal = true;   // edit direction "Horizon"; false: "Vertical"

  // From the stored values: "AnimetionSeting" values 2 to 4 and "AnimeEditMode", each kept
  // within the page's ranges.
  static AnimeOptions FromStored(int size, int autoMode, int magnification, int editMode) {
    AnimeOptions o;
    o.cellSize = std::clamp(size, 32, 256);
    o.autoMagnify = autoMode != 0;
    o.magnification = std::clamp(magnification, 1, 32);
    o.horizontal = editMode != 0;
    return o;
  }
};

class IAnimeViewHost {
public:
  virtual ~IAnimeViewHost() = default;

  virtual AnimeOptions Options() const { return AnimeOptions(); }
  // "OBJWindow": open or activate the OBJ editor of the document.
  virtual void OpenObjEditor(CObjDoc& /*doc*/) {}
  // The O and P keys: the main frame's palette bar and preview settings bar.
  virtual void TogglePaletteBar() {}
  virtual void TogglePreviewBar() {}
  // Shows the menu at a client point of the view and runs the chosen command through the
  // ordinary command routing.
  virtual void ShowContextMenu(CView* /*view*/, const std::vector<CMenuSpec>& /*items*/, CPoint /*client*/) {}
  // The paths of the open character documents (the "Properties" dialog offers them).
  virtual std::vector<std::string> OpenCharacterPaths() { return {}; }
  // The frame has nothing left to show: close it once the current command has returned.
  virtual void CloseFrameLater(CFrameWnd* /*frame*/) {}
};

}  // namespace zq
