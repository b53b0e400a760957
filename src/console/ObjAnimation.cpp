/*
 * Turns a tick count into each slot's current frame and packs that frame's entries into 6-byte
 * records. FrameAt sums the durations (0 counting as 1), takes the tick modulo that loop length
 * and walks the frames to the one it falls in. BuildObjRecords then moves each entry by the screen
 * origin and writes three little-endian words.
 */
#include "console/ObjAnimation.h"

namespace zq::console {

namespace {

uint32_t Ticks(uint16_t duration) { return duration ? duration : 1u; }
uint16_t DurationOf(const ObjFrame& frame) { return frame.duration; }
uint16_t DurationOf(uint16_t duration) { return duration; }

template <class Frames>
int FrameAt(const Frames& frames, uint64_t tick) {
  if (frames.empty()) return -1;
  uint64_t total = 0;
  for (const auto& f : frames) total += Ticks(DurationOf(f));
  // Example: durations 3, 0, 2 give a total of 6; tick 10 leaves 4, which passes frame 0's 3 ticks
  // and frame 1's single tick, so frame 2 shows.
  uint64_t at = tick % total;
  for (size_t k = 0; k < frames.size(); ++k) {
    uint32_t d = Ticks(DurationOf(frames[k]));
    if (at < d) return int(k);
    at -= d;
  }
  return int(frames.size()) - 1;  // not reached: `at` is below the total
}

void PutWord(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

}  // namespace

int ObjFrameAt(const ObjSlot& slot, uint64_t tick) { return FrameAt(slot.frames, tick); }

int ObjFrameAt(std::span<const uint16_t> durations, uint64_t tick) { return FrameAt(durations, tick); }

void BuildObjRecords(const ConsoleVideoState& state, uint64_t tick, ObjRecordLists& lists) {
  for (size_t i = 0; i < lists.size(); ++i) {
    std::vector<uint8_t>& out = lists[i];
    out.clear();
    const ObjSlot& slot = state.objSlots[i];
    int k = ObjFrameAt(slot, tick);
    if (k < 0) continue;
    for (const ObjAttributes& e : slot.frames[size_t(k)].entries) {
      // Only the low 8 bits of attr0 and the low 9 of attr1 hold the position; the origin is added
      // within those widths and the other bits are kept.
      uint16_t y = uint16_t(((e.attr0 & 0xFF) + kObjOriginY) & 0xFF);
      uint16_t x = uint16_t(((e.attr1 & 0x1FF) + kObjOriginX) & 0x1FF);
      PutWord(out, uint16_t((e.attr0 & 0xFF00) | y));
      PutWord(out, uint16_t((e.attr1 & 0xFE00) | x));
      PutWord(out, e.attr2);
    }
  }
}

ObjRecordLists ObjRecordsAt(const ConsoleVideoState& state, uint64_t tick) {
  ObjRecordLists lists;
  BuildObjRecords(state, tick, lists);
  return lists;
}

}  // namespace zq::console
