#pragma once
// The two colour encodings: the console's 16-bit colour word and the 32-bit colour that all
// in-memory tables use, with the exact conversions between them.
#include <cstdint>

namespace zq {

// Bits 0-4 red, 5-9 green, 10-14 blue (0-31 each); bit 15 is a flag the console ignores and
// the editor carries unchanged from load to save.
using HardwareColor = uint16_t;

// Bits 0-7 red, 8-15 green, 16-23 blue, 24-31 always 0. A colour expanded from a word keeps
// the word's bit 15 in bit 10 (bit 2 of the green byte).
using PaletteColor = uint32_t;

inline constexpr int RedOf(PaletteColor c) { return int(c & 0xFF); }
inline constexpr int GreenOf(PaletteColor c) { return int((c >> 8) & 0xFF); }
inline constexpr int BlueOf(PaletteColor c) { return int((c >> 16) & 0xFF); }
inline constexpr PaletteColor MakePaletteColor(int r, int g, int b) {
  return PaletteColor(r & 0xFF) | PaletteColor(g & 0xFF) << 8 | PaletteColor(b & 0xFF) << 16;
}

PaletteColor ExpandColor(HardwareColor h);
// The word with bit 15 taken from bit 10 of the colour.
HardwareColor PackColor(PaletteColor c);
// The word without the flag: what the colour dialogs show and what goes to the target.
HardwareColor PackColor15(PaletteColor c);

// The bitmap colour-table form of a colour: bytes blue, green, red, 0 in memory, that is the
// colour with its red and blue bytes exchanged (0x00RRGGBB).
inline constexpr uint32_t ColorTableEntry(PaletteColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace zq
