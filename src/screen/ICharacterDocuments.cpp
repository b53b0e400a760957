#include "screen/ICharacterDocuments.h"

#include "charedit/CCadDoc.h"

namespace zq {

bool ICharacterDocuments::RenderCharacter(const std::string& path, int number, int colorMode, uint8_t pixels[64]) {
  CCadDoc* doc = FindCharacterDocument(path);
  if (!doc || !doc->HasData() || number < 0) return false;
  // A full 8-bit bank has one number per character, OBJs count two per 8-bit character.
  int limit = doc->Width() * doc->Height() * (doc->IsFull8Bit() ? 2 : 1);
  if (number >= limit) return false;
  CCharCanvas image;
  // By number through the document: the 8 x 16 arrangement is only how the bank is shown.
  if (!doc->RenderCharacterByNumber(number, image, colorMode == 3 ? kBankEightBit : kBankFourBit)) return false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = uint8_t(image.GetPixel(x, y));
  return true;
}

bool ICharacterDocuments::CharacterColors(const std::string& characterPath, uint32_t colours[256]) {
  CCadDoc* doc = FindCharacterDocument(characterPath);
  if (!doc || !doc->HasData()) return false;
  const CCharBank& bank = doc->Bank();
  int n = bank.ColorTableEntries();
  for (int i = 0; i < 256; ++i) colours[i] = i < n ? bank.GetColor(i) : 0;
  return true;
}

ICharacterDocuments& NeutralCharacterDocuments() {
  static ICharacterDocuments neutral;
  return neutral;
}

}  // namespace zq
