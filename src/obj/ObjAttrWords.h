#pragma once
// The three 16-bit attribute words of an OBJ as the console reads them, used by ".aob" files
// and by the target animation block.
#include <cstdint>

#include "obj/ObjEntry.h"

namespace zq {

struct ObjAttrWords {
  uint16_t attr0 = 0;
  uint16_t attr1 = 0;
  uint16_t attr2 = 0;

  // File form: x stored as its low 8 bits sign-extended to 9 bits. Target form (trueX): x with
  // its own bit 8.
  static ObjAttrWords Encode(const ObjEntry& e, bool trueX = false);
  // version 1 ("ZQ-AOB01") has the flips in bits 13 (horizontal) and 12 (vertical) of attr1,
  // later versions the other way round. The size code is taken as stored (not normalised);
  // group and selected are 0.
  static ObjEntry Decode(uint16_t attr0, uint16_t attr1, uint16_t attr2, int version);
};

}  // namespace zq
