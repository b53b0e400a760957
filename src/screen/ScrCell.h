#pragma once
// One cell of a screen map and the forms it is stored in: the packed 32-bit value of the undo
// records, the 16-bit hardware entry of files, clipboard and target, and the two-byte clear
// code of the file.
#include <cstdint>

namespace zq {

struct ScrCell {
  uint16_t character = 0;  // 0-1023; in an 8-bit screen counted in 8-bit characters
  uint8_t palette = 0;     // 0-15
  uint8_t hflip = 0;
  uint8_t vflip = 0;
  uint8_t clear = 0;     // empty: shown, saved and sent as the clear code
  int16_t priority = 0;  // only from the legacy import and the BG/OBJ commands; never saved

  bool operator==(const ScrCell&) const = default;

  // The cell as it is shown: the clear code when the cell is clear.
  const ScrCell& Shown(const ScrCell& clearCode) const { return clear ? clearCode : *this; }

  static ScrCell Cleared() {
    ScrCell c;
    c.clear = 1;
    return c;
  }
};

// Bits 0-9 character, 10 horizontal flip, 11 vertical flip, 12-15 palette, 16 clear. A clear
// cell packs the clear code's fields with bit 16 set.
inline uint32_t PackCell(const ScrCell& cell, const ScrCell& clearCode) {
  const ScrCell& s = cell.Shown(clearCode);
  return uint32_t(s.character & 0x3FF) | uint32_t(s.hflip ? 1 : 0) << 10 | uint32_t(s.vflip ? 1 : 0) << 11 |
         uint32_t(s.palette & 15) << 12 | uint32_t(cell.clear ? 1 : 0) << 16;
}

inline ScrCell UnpackCell(uint32_t v) {
  ScrCell c;
  c.character = uint16_t(v & 0x3FF);
  c.hflip = uint8_t((v >> 10) & 1);
  c.vflip = uint8_t((v >> 11) & 1);
  c.palette = uint8_t((v >> 12) & 15);
  c.clear = uint8_t((v >> 16) & 1);
  return c;
}

// Bits 0-9 character, 10 horizontal flip, 11 vertical flip, 12-15 palette; a clear cell is
// written as the clear code.
inline uint16_t HardwareEntry(const ScrCell& cell, const ScrCell& clearCode) {
  return uint16_t(PackCell(cell, clearCode) & 0xFFFF);
}

inline ScrCell CellFromHardwareEntry(uint16_t e) { return UnpackCell(e); }

// The "CLRC" bytes: character bits 0-7; then character bits 8-9, flips in bits 2 and 3 and
// the palette in bits 4-7.
inline void EncodeClearCode(const ScrCell& code, uint8_t out[2]) {
  out[0] = uint8_t(code.character & 0xFF);
  out[1] = uint8_t(((code.character >> 8) & 3) | (code.hflip ? 4 : 0) | (code.vflip ? 8 : 0) |
                   ((code.palette & 15) << 4));
}

inline ScrCell DecodeClearCode(const uint8_t in[2]) {
  ScrCell c;
  c.character = uint16_t(in[0] + (in[1] & 3) * 256);
  c.palette = uint8_t(in[1] >> 4);
  c.hflip = uint8_t((in[1] >> 2) & 1);
  c.vflip = uint8_t((in[1] >> 3) & 1);
  return c;
}

}  // namespace zq
