#pragma once
// A sequence: up to 128 placed OBJs. Entry 0 is drawn last, so it lies on top.
#include <array>

#include "obj/ObjEntry.h"

namespace zq {

struct ObjSequence {
  static constexpr int kMaxEntries = 128;

  std::array<ObjEntry, kMaxEntries> entries{};
  int count = 0;

  bool Full() const { return count >= kMaxEntries; }
  ObjEntry& operator[](int i) { return entries[size_t(i)]; }
  const ObjEntry& operator[](int i) const { return entries[size_t(i)]; }
  ObjEntry* begin() { return entries.data(); }
  ObjEntry* end() { return entries.data() + count; }
  const ObjEntry* begin() const { return entries.data(); }
  const ObjEntry* end() const { return entries.data() + count; }
};

}  // namespace zq
