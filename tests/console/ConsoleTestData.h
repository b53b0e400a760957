#pragma once
// Blocks and images in the target's own layouts, built by hand for the console tests.
#include <utility>
#include <vector>

#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "console/ConsoleVideoState.h"

namespace zq::console::testdata {

// An animation block for base address `base`: the frame table (sequence record address,
// duration, two zero bytes), FF FF FF FF 00 00 00 00, then the sequence records.
inline Bytes ObjBlock(uint32_t base, const std::vector<std::pair<int, uint16_t>>& frames,
                      const std::vector<std::vector<ObjAttributes>>& sequences) {
  std::vector<uint32_t> recordAt;
  uint32_t at = base + 8 * uint32_t(frames.size() + 1);
  for (const auto& s : sequences) {
    recordAt.push_back(at);
    at += 2 + 6 * uint32_t(s.size());
  }
  Bytes b;
  ByteWriter w(b);
  for (const auto& [sequence, duration] : frames) {
    w.U32(recordAt[size_t(sequence)]);
    w.U16(duration);
    w.U16(0);
  }
  w.U32(0xFFFFFFFF);
  w.U32(0);
  for (const auto& s : sequences) {
    w.U8(uint8_t(s.size()));
    w.U8(0);
    for (const ObjAttributes& a : s) {
      w.U16(a.attr0);
      w.U16(a.attr1);
      w.U16(a.attr2);
    }
  }
  return b;
}

// Two sequences (one OBJ, then two) shown as frames 0, 1, 0.
inline const std::vector<std::vector<ObjAttributes>> kSequences = {
    {{0x2010, 0x4120, 0x0005}},
    {{0x00F8, 0x01FC, 0x1003}, {0x8000, 0xC000, 0xF3FF}},
};
inline const std::vector<std::pair<int, uint16_t>> kFrames = {{0, 10}, {1, 20}, {0, 30}};

inline ObjSlot ExpectedSlot() {
  ObjSlot slot;
  for (const auto& [sequence, duration] : kFrames) slot.frames.push_back({duration, kSequences[size_t(sequence)]});
  return slot;
}

}  // namespace zq::console::testdata
