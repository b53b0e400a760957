/*
 * Packs an ObjEntry into the three 16-bit OBJ attribute words and unpacks them again. Encode puts
 * y, attrFlags bits 5 to 9, the colour mode and the height code into attr0; x, the flips or the
 * affine index, and the width code into attr1; and the character, priority and palette into attr2.
 * Decode reverses this, using the file version to place the flip bits.
 */
#include "obj/ObjAttrWords.h"

namespace zq {

ObjAttrWords ObjAttrWords::Encode(const ObjEntry& e, bool trueX) {
  ObjAttrWords w;
  SizeCode size = e.Size();
  // attrFlags bits 5 to 9 move to attr0 bits 8 to 12. Bit 13 is set only for 256 colours.
  w.attr0 = uint16_t((uint32_t(e.y) & 0xFF) | (((e.attrFlags >> 5) & 0x1F) << 8) | (e.colorMode == 3 ? 1u << 13 : 0u) |
                     (uint32_t(size.HeightCode()) << 14));
  // Example: x = 200 in file form becomes int8 -56, stored as 0x1C8. With trueX it stays 0xC8.
  uint32_t x9 = trueX ? uint32_t(e.x) & 0x1FF : uint32_t(int32_t(int8_t(uint8_t(e.x)))) & 0x1FF;
  uint32_t a1 = x9 | (uint32_t(size.WidthCode()) << 14);
  // With double size, bits 9 to 13 hold the affine index in place of the flips.
  if (e.attrFlags & kObjDoubleSize) {
    a1 |= (uint32_t(e.affineIndex) & 0x1F) << 9;
  } else {
    a1 |= (e.hFlip ? 1u << 12 : 0u) | (e.vFlip ? 1u << 13 : 0u);
  }
  w.attr1 = uint16_t(a1);
  w.attr2 = uint16_t((e.charNo & 0x3FF) | ((uint32_t(e.priority) & 3) << 10) | ((uint32_t(e.palette) & 15) << 12));
  return w;
}

ObjEntry ObjAttrWords::Decode(uint16_t attr0, uint16_t attr1, uint16_t attr2, int version) {
  ObjEntry e;
  e.charNo = attr2 & 0x3FF;
  e.palette = uint8_t((attr2 >> 12) & 15);
  e.priority = int16_t((attr2 >> 10) & 3);
  e.attrFlags = uint16_t(((attr0 >> 8) & 0x1F) << 5);
  e.colorMode = (attr0 & (1 << 13)) ? 3 : 2;
  // Height code times 16 plus width code gives the SizeCode nibbles. For example, codes 2 and 1
  // give 0x21.
  e.sizeCode = uint8_t(((attr0 >> 14) & 3) * 16 + ((attr1 >> 14) & 3));
  int x9 = attr1 & 0x1FF;
  // The 9-bit value is read as two's complement, so 0x1C8 (456) gives -56.
  e.x = x9 >= 0x100 ? x9 - 0x200 : x9;
  e.y = int8_t(uint8_t(attr0 & 0xFF));
  if (e.attrFlags & kObjDoubleSize) {
    e.affineIndex = uint8_t((attr1 >> 9) & 0x1F);
  } else if (version == 1) {
    e.hFlip = (attr1 >> 13) & 1;
    e.vFlip = (attr1 >> 12) & 1;
  } else {
    e.hFlip = (attr1 >> 12) & 1;
    e.vFlip = (attr1 >> 13) & 1;
  }
  e.group = 0;
  e.selected = 0;
  return e;
}

}  // namespace zq
