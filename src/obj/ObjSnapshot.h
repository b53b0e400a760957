#pragma once
// One undo step of an OBJ document: the modified flag and every sequence's entries.
#include <vector>

#include "obj/ObjEntry.h"

namespace zq {

struct ObjSnapshot {
  bool modified = false;
  // One list per sequence (its length is the entry count); the sequence count is its size.
  std::vector<std::vector<ObjEntry>> sequences;
};

}  // namespace zq
