#pragma once
// A block of OBJ records taken from the clipboard or a drop: OBJ entries ("ZQ.CADobjdata") or
// screen cells ("ZQ.CADscrdata") read as entries, with the character files they came from.
#include <string>
#include <vector>

#include "obj/ObjEntry.h"

namespace zq {

struct ObjBlock {
  std::vector<ObjEntry> entries;
  std::string bank0;  // character file of the source
  std::string bank1;
  bool fromScreenCells = false;
};

}  // namespace zq
