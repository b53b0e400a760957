#pragma once
// Command ids of the screen document and view. The ones shared with the character editor are
// its numbers (and its tool ids); only the screen's own commands are new here.
#include "charedit/CadCommands.h"

namespace zq {

enum ScrCommand : int {
  kCmdScrZoomIn = ID_VIEW_ZOOM_IN,
  kCmdScrZoomOut = ID_VIEW_ZOOM_OUT,
  kCmdScrGrid = ID_VIEW_GRID,
  kCmdScrZoomX1 = ID_VIEW_ZOOM_X1,  // to kCmdScrZoomX1 + 15 for x16
  kCmdScrDelete = ID_CAD_DELETE,
  kCmdScrFlipVertical = ID_CAD_VFLIP,
  kCmdScrFlipHorizontal = ID_CAD_HFLIP,
  kCmdScrTryAgain = ID_CAD_TRY_AGAIN,
  kCmdScrSelectAll = ID_CAD_SELECT_ALL,
  kCmdScrPalette0 = ID_CAD_PALETTE0,  // to kCmdScrPalette0 + 15 for PaletteF
  kCmdScrProperties = 33210,
  kCmdScrScreen0 = 33211,  // to kCmdScrScreen0 + 3 for Screen3
  kCmdScrBg = 33215,
  kCmdScrObj = 33216,
};

}  // namespace zq
