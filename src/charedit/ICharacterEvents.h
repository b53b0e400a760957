#pragma once
// The character broadcasts: what a character document tells the screens and OBJs that show
// its characters, through the application. The defaults tell nobody.
#include <string>
#include <vector>

namespace zq {

class ICharacterEvents {
public:
  virtual ~ICharacterEvents() = default;

  // Screens and OBJs that use the character file renumber their cells: each old number
  // becomes its new entry (bit 13 toggles the horizontal flip, bit 14 the vertical one).
  virtual void RenumberCharacters(const std::string& /*path*/, const std::vector<int>& /*oldNumbers*/,
                                  const std::vector<int>& /*newNumbers*/) {}
  // Character `number` of the file changed.
  virtual void CharacterChanged(const std::string& /*path*/, int /*number*/) {}
  // Screens and OBJs whose character link names the file repaint their views.
  virtual void RepaintDocumentsUsing(const std::string& /*path*/) {}
  // Any character of the file may have changed, more than the per-character notices carry (a
  // fill over the bank, a revert to the saved file, a large undo, a bit-mode change that moves
  // numbers): screens and OBJs that use the file take every character afresh and repaint.
  virtual void CharacterFileChanged(const std::string& /*path*/) {}
  // A character document's related palette changed (Properties).
  virtual void PaletteLinkChanged(const std::string& /*documentPath*/) {}
};

ICharacterEvents& NeutralCharacterEvents();

}  // namespace zq
