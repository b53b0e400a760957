#pragma once
// The size of an OBJ: low nibble = width code, high nibble = height code, each 0 to 3 for
// 1, 2, 4 or 8 characters (8, 16, 32 or 64 dots).
#include <cstdint>

namespace zq {

struct SizeCode {
  uint8_t value = 0;

  constexpr SizeCode() = default;
  constexpr explicit SizeCode(uint8_t v) : value(v) {}
  static constexpr SizeCode Make(int widthCode, int heightCode) {
    return SizeCode(uint8_t(((heightCode & 3) << 4) | (widthCode & 3)));
  }

  // Codes are taken modulo 4 so that a damaged value never yields an oversized OBJ.
  constexpr int WidthCode() const { return value & 3; }
  constexpr int HeightCode() const { return (value >> 4) & 3; }
  constexpr int WidthChars() const { return 1 << WidthCode(); }
  constexpr int HeightChars() const { return 1 << HeightCode(); }
  constexpr int WidthDots() const { return 8 * WidthChars(); }
  constexpr int HeightDots() const { return 8 * HeightChars(); }

  // The reader's rule: an OBJ 8 dots in one direction is at most 16 dots in the other.
  constexpr SizeCode Normalized() const {
    int w = WidthCode(), h = HeightCode();
    if (h >= 2 && w == 0) return Make(0, 1);
    if (w >= 2 && h == 0) return Make(1, 0);
    return Make(w, h);
  }
  constexpr bool operator==(const SizeCode&) const = default;
};

}  // namespace zq
