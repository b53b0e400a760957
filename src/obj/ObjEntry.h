#pragma once
// One placed OBJ of a sequence, in the order of its 24-byte clipboard record.
#include <cstdint>

#include "framework/Geometry.h"
#include "obj/SizeCode.h"

namespace zq {

// attrFlags bits.
enum : uint16_t {
  kObjRotation = 1 << 5,
  kObjDoubleSize = 1 << 6,
  kObjSemiTransparent = 1 << 7,
  kObjWindow = 1 << 8,
  kObjMosaic = 1 << 9,
  kObjAttrFlagMask = 0x3E0,
};

struct ObjEntry {
  uint16_t charNo = 0;     // top-left character, 0 to 1023, in 4-bit character numbers
  uint16_t colorMode = 2;  // 2 = 16 colours, 3 = 256 colours
  int32_t x = 0;           // dots from the sequence origin; -128 to 127 in the editor
  int32_t y = 0;
  int16_t priority = 0;    // 0 to 3
  int16_t group = 0;       // 0 = not grouped
  uint16_t attrFlags = 0;  // kObj... bits
  uint8_t palette = 0;     // 0 to 15
  uint8_t sizeCode = 0;    // SizeCode value
  uint8_t hFlip = 0;
  uint8_t vFlip = 0;
  uint8_t affineIndex = 0;  // 0 to 31
  uint8_t selected = 0;

  SizeCode Size() const { return SizeCode(sizeCode); }
  int WidthDots() const { return Size().WidthDots(); }
  int HeightDots() const { return Size().HeightDots(); }
  bool IsEightBit() const { return colorMode == 3; }
  // x, y, x + width, y + height (right and bottom exclusive).
  CRect Rect() const { return CRect(x, y, x + WidthDots(), y + HeightDots()); }
  bool operator==(const ObjEntry&) const = default;
};
static_assert(sizeof(ObjEntry) == 24, "ObjEntry matches its 24-byte record");

}  // namespace zq
