#pragma once
// Command ids of the OBJ editor and its entry list. The ones the character editor and the
// screen share keep their numbers (and the tool ids); the OBJ editor's own commands are new.
#include "charedit/CadCommands.h"

namespace zq {

enum ObjCommand : int {
  kCmdObjZoomIn = ID_VIEW_ZOOM_IN,
  kCmdObjZoomOut = ID_VIEW_ZOOM_OUT,
  kCmdObjGrid = ID_VIEW_GRID,       // "DISPLAY/DON'T DISPLAY GRID"
  kCmdObjZoomX1 = ID_VIEW_ZOOM_X1,  // to kCmdObjZoomX1 + 15 for x16
  kCmdObjDelete = ID_CAD_DELETE,    // "DELETE SELECTED RANGE"
  kCmdObjFlipVertical = ID_CAD_VFLIP,
  kCmdObjFlipHorizontal = ID_CAD_HFLIP,
  kCmdObjPalette0 = ID_CAD_PALETTE0,  // to kCmdObjPalette0 + 15 for PaletteF
  kCmdObj4Bit = ID_CAD_TO_4BIT,
  kCmdObj8Bit = ID_CAD_TO_8BIT,
  kCmdObjSelectAll = ID_CAD_SELECT_ALL,
  kCmdObjWindow = 33044,  // "OBJWindow"

  kCmdObjAddSequence = 33400,     // "ADD NEW SEQUENCE"
  kCmdObjDeleteSequence = 33401,  // "DELETE SEQUENCE"
  kCmdObjGroup = 33402,
  kCmdObjGroupCancel = 33403,
  kCmdObjFlipVerticalCentre = 33404,    // "Vertical Flip(CenterLine)"
  kCmdObjFlipHorizontalCentre = 33405,  // "Horizontal Flip(Center Line)"
  kCmdObjCopyFlipVertical = 33406,      // the four "Copy & Flip" commands, in the flips' order
  kCmdObjCopyFlipHorizontal = 33407,
  kCmdObjCopyFlipVerticalCentre = 33408,
  kCmdObjCopyFlipHorizontalCentre = 33409,
  kCmdObjVerticalSize8 = 33410,    // to + 3 for 64 dots
  kCmdObjHorizontalSize8 = 33414,  // to + 3 for 64 dots
  kCmdObjMosaicOff = 33418,
  kCmdObjMosaicOn = 33419,
  kCmdObjModeNormal = 33420,       // "Normal OBJ"
  kCmdObjModeTranslucent = 33421,  // "Translucent OBJ"
  kCmdObjModeWindow = 33422,       // "OBJ Window"
  kCmdObjRotationOff = 33423,
  kCmdObjRotationOn = 33424,
  kCmdObjDoubleOff = 33425,
  kCmdObjDoubleOn = 33426,
  kCmdObjRotationParam0 = 33427,  // to + 31
  kCmdObjPriority1 = 33459,       // to + 3 for "Priority4"
  kCmdObjProperties = 33463,      // "EDIT PROPERTY OF OBJ"
  kCmdObjPreviewSet0 = 33464,     // "DISPLAY PREVIEW SET-UP ON OBJ0" to + 3
  kCmdObjAnimation = 33468,       // "Animation": a new animation frame
  // Menu items that switch the application's tool; the tool buttons keep their own ids.
  kCmdObjChangePalette = 33469,  // "CHANGE PALETTE"
  kCmdObjZoomTool = 33470,       // "ZOOM IN (OUT) FOCUSING ON SPECIFIED LOCATION"
  kCmdObjShowList = 33471,       // the document's object-list command: the thumbnail list
};

}  // namespace zq
