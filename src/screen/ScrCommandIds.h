#pragma once
// Command ids of the screen document and view (the shared ones keep the numbers the character
// editor and the application use).
namespace zq {

enum ScrCommand : int {
  kCmdScrZoomIn = 32773,
  kCmdScrZoomOut = 32774,
  kCmdScrGrid = 32789,
  kCmdScrZoomX1 = 32797,   // to kCmdScrZoomX1 + 15 for x16
  kCmdScrDelete = 32813,
  kCmdScrFlipVertical = 32832,
  kCmdScrFlipHorizontal = 32833,
  kCmdScrTryAgain = 32893,
  kCmdScrSelectAll = 32894,
  kCmdScrPalette0 = 32959,  // to kCmdScrPalette0 + 15 for PaletteF
  kCmdScrProperties = 33210,
  kCmdScrScreen0 = 33211,   // to kCmdScrScreen0 + 3 for Screen3
  kCmdScrBg = 33215,
  kCmdScrObj = 33216,
};

// Tool ids of the application's tool state that screens use.
enum ScrTool : int {
  kToolZoom = 32814,
  kToolMark = 32775,
  kToolPalette = 32852,
  kToolHand = 33039,
  kToolStamp = 33104,
};

}  // namespace zq
