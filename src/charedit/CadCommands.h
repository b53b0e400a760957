#pragma once
// Command numbers of the character editor: the tools (the toolbar button of each tool) and
// the commands the character document and view handle.
namespace zq {

enum CadTool : int {
  kToolZoom = 32814,
  kToolMark = 32775,
  kToolPen = 32776,
  kToolLine = 32777,
  kToolBox = 32778,
  kToolBoxFill = 32779,
  kToolCircle = 32780,
  kToolCircleFill = 32786,
  kToolPaint = 32781,
  kToolPalette = 32852,
  kToolColorChange = 32875,
  kToolHand = 33039,
  kToolReorder = 33105,
  kToolStamp = 33104,
};

enum CadCommand : int {
  ID_CAD_DELETE = 32813,
  ID_CAD_VFLIP = 32832,
  ID_CAD_HFLIP = 32833,
  ID_CAD_ROT90 = 32834,
  ID_CAD_ROT180 = 32835,
  ID_CAD_ROT270 = 32836,
  ID_CAD_8X16 = 32888,
  ID_CAD_VOLUNTARY = 32889,
  ID_CAD_TRY_AGAIN = 32893,
  ID_CAD_SELECT_ALL = 32894,
  ID_CAD_COLOR_CHANGE = 32899,
  ID_CAD_PROPERTIES = 32904,
  ID_CAD_CONDENSE = 32950,
  ID_CAD_TO_4BIT = 32957,
  ID_CAD_TO_8BIT = 32958,
  ID_CAD_PALETTE0 = 32959,  // ... ID_CAD_PALETTE0 + 15 = "PaletteF"
  ID_CAD_PALETTEF = 32974,
  ID_CAD_BLOCK0 = 33073,  // "Block0" ... "Block3", then "Obj" (33077)
  ID_CAD_OBJ = 33077,
  // View commands.
  ID_VIEW_ZOOM_IN = 32773,
  ID_VIEW_ZOOM_OUT = 32774,
  ID_VIEW_GRID = 32789,
  ID_VIEW_ZOOM_X1 = 32797,  // ... x16 = 32812
  ID_VIEW_ZOOM_X16 = 32812,
};

}  // namespace zq
