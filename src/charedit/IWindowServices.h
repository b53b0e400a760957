#pragma once
// The windows role: where editor windows are placed (environment file, stored placements, the
// fixed layout), the bars the keys show and hide, and the status bar's editor pane. The
// defaults place nothing and show nothing.
#include <string>

#include "framework/CPlacement.h"

namespace zq {

class IWindowServices {
public:
  virtual ~IWindowServices() = default;

  // While an environment file is being loaded: the fourteen numbers of its view list line
  // that begins with `key` ("Cv:", "Sv:") followed by the document's path. False otherwise.
  virtual bool EnvironmentViewPlacement(const std::string& /*key*/, const std::string& /*path*/, CPlacement& /*out*/) {
    return false;
  }
  // A view took the placement stored as "%s:CharViewPos%d" with an index above 0.
  virtual void StoredViewPlacementTaken(const std::string& /*path*/, int /*index*/) {}
  // A character or screen view of the document was opened (for an environment being
  // collected).
  virtual void ViewOpened(const std::string& /*path*/) {}
  // The fixed window layout: while it is on, frames are placed by it and not limited in size.
  virtual bool FixedLayoutOn() { return false; }
  // Lays out the frames of a kind (1 character, 2 screen) again by the fixed layout.
  virtual void LayOutFixedWindows(int /*kind*/) {}
  // Keys O and P: show or hide the palette bar and the preview settings bar.
  virtual void TogglePaletteBar() {}
  virtual void TogglePreviewBar() {}
  // The editor pane of the status bar.
  virtual void SetStatusText(const std::string& /*text*/) {}
};

IWindowServices& NeutralWindowServices();

}  // namespace zq
