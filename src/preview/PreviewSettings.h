#pragma once
// What the preview project holds: the sources of the target's backgrounds and OBJ layer,
// where their data goes in video memory, the palettes, and the display registers' settings.
// Numbers are stored as the user set them; the register words take the bits they need.
#include <array>
#include <string>

namespace zq {

// Source slots as the transfer's slot mask numbers them.
enum PreviewSlot : int {
  kSlotCharacter0 = 0,  // character banks 0-4 (bank 4: the OBJ characters)
  kSlotScreen0 = 5,     // screens 0-3
  kSlotObj0 = 9,        // OBJ slots 0-3
  kSlotCount = 13,
};

// The copy of the application's display options the project keeps, and the three
// document-property options; [0] is "Ignore property of all documents".
struct PreviewDisplayOptions {
  int defaultWindow = 0;
  std::array<int, 5> characterWindow{3, 0, 0, 16, 16};
  std::array<int, 5> screenWindow{3, 0, 0, 20, 18};
  std::array<int, 5> objWindow{5, 0, 0, 8, 8};
  std::array<int, 9> grid{0xFF00, 0x8000, 0xFF, 0xFF, 0, 6, 0, 0, 8};
  std::array<int, 4> animation{4, 96, 1, 2};
  std::array<int, 3> documentOptions{};
};

// Flags of six: BG0, BG1, BG2, BG3, OBJ, colour effect (window contents) or backdrop, BG0,
// BG1, BG2, BG3, OBJ (blend targets).
using SixFlags = std::array<int, 6>;

struct PreviewSettings {
  // The tool state when the project was taken from the application.
  int tool = 32776;
  int penWidth = 1;
  int selectByCharUnit = 0;
  int eyedropper = 0;
  int drive = 0;
  std::string currentDirectory;
  // Base of the relative paths the preview bar shows.
  std::string workingDirectory;

  std::array<std::string, 5> characterSources;
  std::array<std::string, 4> screenSources;
  // Only source 0 names the OBJ document; the others are kept as the user set them.
  std::array<std::string, 4> objSources;
  std::string environmentFile;

  // The OBJ (animation) of the OBJ document that slot i shows.
  std::array<int, 4> objNumbers{};
  // 16 KB character blocks of banks 0-4 and 2 KB screen blocks of screens 0-3.
  std::array<int, 5> characterBlocks{0, 1, 2, 3, 4};
  std::array<int, 4> screenBlocks{28, 29, 30, 31};
  int bgPaletteEnabled = 1;
  int objPaletteEnabled = 1;
  std::array<int, 4> objEnabled{};
  std::array<int, 4> bgEnabled{};
  int bgMode = 0;
  std::array<int, 4> bgPriority{};
  std::array<int, 4> bgMosaic{};
  SixFlags objWindowContents{};
  SixFlags firstTarget{};   // backdrop, BG0-BG3, OBJ
  SixFlags secondTarget{};  // the same order
  SixFlags window0Inside{};
  SixFlags windowOutside{};
  SixFlags window1Inside{};
  int objWindowOn = 0;
  int window0On = 0;
  int window1On = 0;
  int blendA = 0;
  int blendB = 0;
  int brightnessY = 0;
  int mosaicBgHeight = 0;
  int mosaicBgWidth = 0;
  int mosaicObjHeight = 0;
  int mosaicObjWidth = 0;
  int blendEffect = 0;           // 0 none, 1 alpha, 2 brighter, 3 darker
  std::array<int, 4> window0{};  // left, right, top, bottom
  std::array<int, 4> window1{};
  std::string bgPalette;
  std::string objPalette;

  PreviewDisplayOptions display;

  // The source path of a slot of the slot mask (0-12); "" for other numbers.
  const std::string& Source(int slot) const;
  std::string* SourceSlot(int slot);
};

}  // namespace zq
