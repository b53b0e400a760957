#pragma once
// Screen cells for the command-line tests' fixtures.
#include "screen/CScrDoc.h"

namespace zq::test {

inline ScrCell Cell(int character, int palette) {
  ScrCell c;
  c.character = uint16_t(character);
  c.palette = uint8_t(palette);
  return c;
}

}  // namespace zq::test
