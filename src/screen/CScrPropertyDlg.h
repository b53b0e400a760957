#pragma once
// The screen property dialog ("Properties"): the character file of link slot 0, the clear
// code, the size and the two modes, with the rules that keep the modes and sizes consistent.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"
#include "screen/ScrCell.h"

namespace zq {

class CScrPropertyDlg : public CDialogModel {
public:
  static constexpr const char* kSizeTexts[4] = {"128", "256", "512", "1024"};  // pixels
  static constexpr const char* kFlipTexts[4] = {"無し", "H", "V", "HV"};
  static constexpr const char* kRotationTexts[2] = {"OFF", "ON"};
  static constexpr const char* kBitModeTexts[2] = {"4bit", "8bit"};
  static constexpr const char* kBrowseFilter = "ACG files (*.acg)|*.acg||";

  std::string Caption() const override { return "Properties"; }

  // The fields. Size indices 0-3 stand for 16, 32, 64 and 128 cells.
  std::vector<std::string> characterFiles;  // open character documents, relative to the screen
  std::string characterFile;                // the list's text
  int clearCharacter = 0;                   // 0-1023
  int clearPalette = 0;                     // 0-15
  int clearFlip = 0;                        // 0 none, 1 H, 2 V, 3 HV
  int sizeX = 2;
  int sizeY = 2;
  int rotation = 0;  // 0 off, 1 on
  int bitMode = 0;   // 0 "4bit", 1 "8bit"

  // Fills the fields from a screen: the open character paths and the link are shown relative
  // to the screen's folder; a link that is not among them is added.
  void Load(const std::string& screenPath, const std::string& link0, const std::vector<std::string>& openCharacterPaths,
            const ScrCell& clearCode, int width, int height, bool rotationMode, int bitModeValue);

  // The controls, with their rules: a size of 128 or 1024 pixels in text mode turns rotation
  // on with a square size; rotation on makes the screen square and 8-bit; rotation off turns
  // 128 into 256 and 1024 into 512; a rotating screen stays 8-bit.
  void SelectSizeX(int index);
  void SelectSizeY(int index);
  void SelectRotation(int on);
  void SelectBitMode(int index);
  // "Browse": a file dialog; the chosen file, relative, is added and selected.
  bool BrowseCharacter();

  // Results.
  int Width() const { return 16 << sizeX; }
  int Height() const { return 16 << sizeY; }
  int BitModeValue() const { return bitMode ? 3 : 2; }
  ScrCell ClearCode() const;
  // The list's text made absolute against the screen's folder ("" stays "").
  std::string LinkPath() const;

  bool OnOK() override;

private:
  std::string m_screenPath;
};

}  // namespace zq
