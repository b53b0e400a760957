/*
 * Backs the screen properties dialog, converting between a screen's stored values and the dialog's
 * index fields. Load fills the fields, the Select methods apply each control change under the size
 * and mode rules, and BrowseCharacter adds a chosen file to the list. OnOK checks the ranges and
 * normalizes the sizes and modes, after which Width, Height, BitModeValue, ClearCode and LinkPath
 * give the results.
 */
#include "screen/CScrPropertyDlg.h"

#include <algorithm>

#include "common/PathRules.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

// Maps a cell count to its index: 64 gives 2. A count that is not 16, 32, 64 or 128 also gives 2.
int SizeIndex(int cells) {
  for (int i = 0; i < 4; ++i)
    if ((16 << i) == cells) return i;
  return 2;
}

}  // namespace

void CScrPropertyDlg::Load(const std::string& screenPath, const std::string& link0,
                           const std::vector<std::string>& openCharacterPaths, const ScrCell& clearCode, int width,
                           int height, bool rotationMode, int bitModeValue) {
  m_screenPath = screenPath;
  characterFiles.clear();
  for (const auto& p : openCharacterPaths) characterFiles.push_back(MakeStoredPath(screenPath, p));
  characterFile = link0.empty() ? std::string() : MakeStoredPath(screenPath, link0);
  // The link is added only if no entry equals it ignoring case, and then it goes at the end of the
  // list.
  if (!characterFile.empty() && std::none_of(characterFiles.begin(), characterFiles.end(),
                                             [&](const std::string& s) { return PathEqualNoCase(s, characterFile); }))
    characterFiles.push_back(characterFile);
  clearCharacter = clearCode.character;
  clearPalette = clearCode.palette;
  // The flip bits become an index: H is 1, V is 2, both give 3.
  clearFlip = (clearCode.hflip ? 1 : 0) | (clearCode.vflip ? 2 : 0);
  sizeX = SizeIndex(width);
  sizeY = SizeIndex(height);
  rotation = rotationMode ? 1 : 0;
  bitMode = bitModeValue == 3 ? 1 : 0;
}

void CScrPropertyDlg::SelectSizeX(int index) {
  if (index < 0 || index > 3) return;
  sizeX = index;
  // With rotation on, the height follows the width so the screen stays square.
  if (rotation) {
    sizeY = index;
  } else if (index == 0 || index == 3) {
    // Turning rotation on also copies the width into the height and selects 8-bit.
    SelectRotation(1);
  }
}

void CScrPropertyDlg::SelectSizeY(int index) {
  if (index < 0 || index > 3) return;
  sizeY = index;
  if (rotation) {
    sizeX = index;
  } else if (index == 0 || index == 3) {
    // The same change as SelectRotation(1), but here the height's new index is kept and copied
    // into the width.
    rotation = 1;
    sizeX = index;
    bitMode = 1;
  }
}

void CScrPropertyDlg::SelectRotation(int on) {
  if (on) {
    rotation = 1;
    sizeY = sizeX;
    bitMode = 1;
    return;
  }
  rotation = 0;
  // Turning rotation off maps index 0 to 1 and index 3 to 2. A rotating 1024-pixel square (3, 3)
  // becomes 512 x 512 (2, 2).
  auto textSize = [](int i) { return i == 0 ? 1 : (i == 3 ? 2 : i); };
  sizeX = textSize(sizeX);
  sizeY = textSize(sizeY);
}

void CScrPropertyDlg::SelectBitMode(int index) {
  if (index != 0 && index != 1) return;
  // While rotating, the choice is ignored and 8-bit stays selected.
  bitMode = rotation ? 1 : index;
}

bool CScrPropertyDlg::BrowseCharacter() {
  FileDialogRequest req;
  req.open = true;
  req.filter = kBrowseFilter;
  req.defaultExt = ".acg";
  std::string path;
  if (!Platform().FileDialog(req, path) || path.empty()) return false;
  // The chosen file is made absolute, then put in the stored form against the screen path, so it
  // compares alike with Load's entries.
  std::string shown = MakeStoredPath(m_screenPath, MakeAbsolutePath(path));
  if (std::none_of(characterFiles.begin(), characterFiles.end(),
                   [&](const std::string& s) { return PathEqualNoCase(s, shown); }))
    characterFiles.push_back(shown);
  characterFile = shown;
  return true;
}

ScrCell CScrPropertyDlg::ClearCode() const {
  ScrCell c;
  // Each value is masked to its field width. OnOK rejects out-of-range values first, so after a
  // successful OK nothing is lost.
  c.character = uint16_t(clearCharacter & 0x3FF);
  c.palette = uint8_t(clearPalette & 15);
  c.hflip = (clearFlip & 1) ? 1 : 0;
  c.vflip = (clearFlip & 2) ? 1 : 0;
  return c;
}

std::string CScrPropertyDlg::LinkPath() const {
  if (characterFile.empty()) return std::string();
  return ResolveStoredPath(m_screenPath, characterFile);
}

bool CScrPropertyDlg::OnOK() {
  if (clearCharacter < 0 || clearCharacter > 1023) {
    ShowMessage("CharacterNo must be a number from 0 to 1023.");
    return false;
  }
  if (clearPalette < 0 || clearPalette > 15) {
    ShowMessage("Palette must be a number from 0 to 15.");
    return false;
  }
  // Out-of-range flip or size indices fail without a message.
  if (clearFlip < 0 || clearFlip > 3 || sizeX < 0 || sizeX > 3 || sizeY < 0 || sizeY > 3) return false;
  // Text mode has no 128 or 1024 pixel sides and rotation mode only square 8-bit screens.
  if (rotation) {
    sizeY = sizeX;
    bitMode = 1;
  } else {
    // Leaving text mode out of its sizes maps 128 and 1024 pixels back to 256 and 512.
    SelectRotation(0);
  }
  return true;
}

}  // namespace zq
