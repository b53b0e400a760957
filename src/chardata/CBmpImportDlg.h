#pragma once
// The options of the bitmap import ("Import") without its window: three check boxes, all off
// at first. OK runs the import of the chosen file with them.
#include <string>

#include "framework/CDialogModel.h"

namespace zq {

class CBmpImportDlg : public CDialogModel {
public:
  static constexpr const char* kCaption = "Import";
  static constexpr const char* kColoursLabel = "Import the colours too";
  static constexpr const char* kWrapLabel = "Fold what sticks out to the right into further character rows";
  static constexpr const char* kFullLabel = "Import in the BG-only 1024-character mode";
  // PNG pictures go through the same import as bitmaps.
  static constexpr const char* kFileFilter = "BMP files (*.bmp)|*.bmp|PNG files (*.png)|*.png||";
  static constexpr const char* kFileExt = ".bmp";

  std::string Caption() const override { return kCaption; }

  // The open-file dialog that comes first; true with the chosen path.
  static bool ChooseFile(std::string& path);

  bool colours = false;  // copy the image's colours into the current palette
  bool wrap = false;     // fold the image into rows of characters
  bool full = false;     // a full 8-bit (screen-only) bank instead of a normal one

  // The bank type the import creates: 6 for full, else 3.
  int BankType() const { return full ? 6 : 3; }
};

}  // namespace zq
