/*
 * Writes and reads unsigned 32-bit values as 1 to 5 bytes; 300, for example, is written as 0xAC
 * 0x02.
 */
#include "common/VarInt.h"

namespace zq {

void WriteVarInt(ByteWriter& w, uint32_t value) {
  while (value >= 0x80) {
    w.U8(uint8_t(value | 0x80));
    value >>= 7;
  }
  w.U8(uint8_t(value));
}

bool ReadVarInt(ByteReader& r, uint32_t& value) {
  uint64_t v = 0;
  // At most five bytes; reading fails if a fifth byte still has bit 7 set or carries bits beyond
  // 32.
  for (int shift = 0; shift < 35; shift += 7) {
    uint8_t b;
    if (!r.U8(b)) return false;
    v |= uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) {
      if (v > 0xFFFFFFFFu) return false;
      value = uint32_t(v);
      return true;
    }
  }
  return false;
}

}  // namespace zq
