#pragma once
// What the screen window asks of the window system beyond the windows role: its stored
// placement, its activation, and its context menu. The defaults place and show nothing.
#include <string>
#include <vector>

#include "framework/CPlacement.h"
#include "framework/Geometry.h"

namespace zq {

class CScrDoc;

// One entry of the screen window's context menu; an entry with children is a submenu.
struct ScreenMenuItem {
  std::string text;
  int command = 0;
  std::vector<ScreenMenuItem> children;
};

class IScreenWindows {
public:
  virtual ~IScreenWindows() = default;

  // The placement a new screen view takes: the environment file being loaded ("Sv:%s"), else
  // the settings store ("%s:ScrViewPos%d"); false when neither has one.
  virtual bool StoredViewPlacement(const std::string& /*path*/, int /*viewIndex*/, CPlacement& /*out*/) {
    return false;
  }
  // A screen view became active: the character window and the preview follow its link, the
  // fixed layout takes screens as its source.
  virtual void ScreenViewActivated(CScrDoc& /*doc*/) {}
  // Shows the context menu at a client point of the active screen view; the chosen entry's
  // command goes through the ordinary command routing.
  virtual void ShowContextMenu(const std::vector<ScreenMenuItem>& /*items*/, CPoint /*clientPoint*/) {}
};

IScreenWindows& NeutralScreenWindows();

}  // namespace zq
