#pragma once
// The program's stored settings: the integer values, strings and number lists of the section
// "Settings", read once at start-up and written back at exit.
#include <array>
#include <string>

#include "charedit/CadCommands.h"

namespace zq {

class CSettingsStore;

class CAppSettings {
public:
  static constexpr const char* kSection = "Settings";

  // Integer values.
  int currentDrive = 0;
  int tools = kToolPen;
  int markMode = 1;
  int colorPickMode = 0;
  int penSize = 1;
  int emulator = 0;
  int autoPreview = 0;
  int previewBG = 1;
  int previewOBJ = 1;
  int compressMode = 0;
  int compressOption = 0;
  int zKeyMode = 1;
  int animeEditMode = 1;
  int paletteSyncMode = 0;
  int palettePreviewYMP = 0;
  int objSelectCtrl = 1;

  // Strings.
  std::string envFile;
  std::string currentPath;
  std::array<std::string, 5> charFileBank;  // "CharFileBank0".."4"
  std::array<std::string, 4> scrFile;       // "ScrFile0".."3"
  std::array<std::string, 4> objFile;       // "ObjFile0".."3"
  std::string previewColorBG;               // the preview's BG and OBJ palette paths
  std::string previewColorOBJ;
  std::string windowPos;  // main window placement, ten numbers

  // Number lists.
  std::array<int, 21> printer{10, 8, 6, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 5, 5, 5, 4};
  std::array<int, 1> defaultWindow{0};
  std::array<int, 5> defaultChrWindow{3, 0, 0, 16, 16};
  std::array<int, 5> defaultScrWindow{3, 0, 0, 20, 18};
  std::array<int, 5> defaultObjWindow{5, 0, 0, 8, 8};
  std::array<int, 9> gridSeting{0xFF00, 0x8000, 0xFF, 0xFF, 0, 6, 0, 0, 8};
  std::array<int, 4> animetionSeting{4, 96, 1, 2};
  std::array<int, 8> objChangeSeting{0, 0, 0, 0, 0, 0, 0, 255};
  std::array<int, 2> rButtonSeting{0, 0};
  std::array<int, 4> fixedLayout{0, 0, 0, 0};
  std::array<int, 22> editToolBar{};  // visibility of the edit tool bar's buttons
  std::array<int, 17> viewToolBar{};  // and of the view tool bar's

  CAppSettings();
  // Reads every value; those missing keep their defaults (with the read fix-ups).
  void Load(const CSettingsStore& store);
  void Save(CSettingsStore& store) const;
};

}  // namespace zq
