#pragma once
// The attribute record kept for every character of a bank, and the kinds of bank a character
// document is created as.
#include <cstdint>

namespace zq {

// Seven 32-bit fields, in this order (the undo and clipboard code copy whole records).
struct CharAttr {
  int32_t palette = 0;  // 0-15 for a 4-bit character; kept but unused for an 8-bit one
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  int32_t bitMode = 0;     // 0 empty slot, 2 4-bit, 3 8-bit (1: 2-bit legacy data)
  int32_t colorCount = 0;  // 16 or 256
  int32_t colorMask = 0;   // 15 or 255
  int32_t unit = 0;        // 8 for 4-bit, 1 for 8-bit

  void SetFourBit() {
    bitMode = 2;
    colorCount = 16;
    colorMask = 15;
    unit = 8;
  }
  void SetEightBit() {
    bitMode = 3;
    colorCount = 256;
    colorMask = 255;
    unit = 1;
  }
  bool IsEmpty() const { return bitMode == 0; }
  bool IsEightBit() const { return bitMode == 3; }
  // The byte stored in files and on the clipboard: bit mode in bits 4-7, palette in bits 0-3.
  uint8_t Packed() const { return uint8_t(((bitMode & 15) << 4) | (palette & 15)); }
};
static_assert(sizeof(CharAttr) == 28, "CharAttr is seven 32-bit fields");

// What a new character document holds (the bank's kind after loading uses the same numbers).
enum BankType : int {
  kBankFourBit = 2,      // every character 4-bit, palette 0
  kBankEightBit = 3,     // columns 0-15 8-bit, columns 16-31 empty
  kBankFullEightBit = 6  // "screen only": every character 8-bit
};

}  // namespace zq
