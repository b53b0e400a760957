#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "console/ObjAnimation.h"

using namespace zq;
using namespace zq::console;

namespace {

ObjSlot SlotWithDurations(std::initializer_list<uint16_t> durations) {
  ObjSlot slot;
  uint16_t n = 0;
  for (uint16_t d : durations) slot.frames.push_back({d, {{0, 0, n++}}});
  return slot;
}

ObjAttributes Record(const std::vector<uint8_t>& list, size_t i) {
  const uint8_t* p = list.data() + 6 * i;
  return {GetLE16(p), GetLE16(p + 2), GetLE16(p + 4)};
}

}  // namespace

TEST(ObjAnimation, EachFrameShowsForItsDurationThenTheAnimationLoops) {
  const ObjSlot slot = SlotWithDurations({4, 1, 7});  // 12 ticks round
  const struct {
    uint64_t tick;
    int frame;
  } cases[] = {
      {0, 0},
      {3, 0},
      {4, 1},
      {5, 2},
      {11, 2},  // first frame's last tick, then each boundary
      {12, 0},
      {15, 0},
      {16, 1},
      {23, 2},
      {24, 0},                         // the loop starts over
      {12ull * 1000000007ull + 4, 1},  // a unit that ran for years
  };
  for (const auto& c : cases) EXPECT_EQ(ObjFrameAt(slot, c.tick), c.frame) << "tick " << c.tick;

  // The durations alone give the same frames.
  const uint16_t durations[] = {4, 1, 7};
  for (const auto& c : cases) EXPECT_EQ(ObjFrameAt(durations, c.tick), c.frame) << "tick " << c.tick;
}

TEST(ObjAnimation, AZeroDurationStillShowsItsFrameForOneTick) {
  const ObjSlot slot = SlotWithDurations({0, 2, 0});
  const int expected[] = {0, 1, 1, 2, 0, 1};
  for (uint64_t t = 0; t < std::size(expected); ++t) EXPECT_EQ(ObjFrameAt(slot, t), expected[t]) << "tick " << t;
}

TEST(ObjAnimation, SlotsWithoutFramesShowNothing) {
  ConsoleVideoState state;
  state.objSlots[2] = SlotWithDurations({5});
  state.objSlots[3].frames.push_back({3, {}});  // a frame whose sequence is empty
  EXPECT_EQ(ObjFrameAt(state.objSlots[0], 0), -1);
  EXPECT_EQ(ObjFrameAt(std::span<const uint16_t>(), 9), -1);
  ObjRecordLists lists = ObjRecordsAt(state, 123);
  EXPECT_TRUE(lists[0].empty());
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[2].size(), 6u);
  EXPECT_TRUE(lists[3].empty());
}

TEST(ObjAnimation, EntriesArePlacedAtTheScreenCentreWithTheirPositionsWrapping) {
  struct Case {
    uint16_t attr0, attr1;  // as the block holds them: y in 8 bits, x in 9 bits
    uint16_t placed0, placed1;
  };
  const Case cases[] = {
      {0x0000, 0x0000, 0x0050, 0x0078},  // the origin itself: dot (120, 80)
      {0x00FC, 0x01F8, 0x004C, 0x0070},  // (-8, -4) from the origin
      {0x0060, 0x0190, 0x00B0, 0x0008},  // x -112 + 120 = 8; y 96 + 80 = 176 stays 8-bit
      {0x00C0, 0x00B0, 0x0010, 0x0128},  // y 192 + 80 wraps to 16; x 176 + 120 = 296 keeps bit 8
      // Shape, flags, size and flip bits ride along untouched.
      {0xEF01, 0xFE7F, 0xEF51, 0xFEF7},
  };
  ConsoleVideoState state;
  ObjFrame frame{1, {}};
  for (const Case& c : cases) frame.entries.push_back({c.attr0, c.attr1, 0xA5C3});
  state.objSlots[1].frames.push_back(frame);
  ObjRecordLists lists = ObjRecordsAt(state, 0);
  ASSERT_EQ(lists[1].size(), 6 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    ObjAttributes placed = Record(lists[1], i);
    EXPECT_EQ(placed.attr0, cases[i].placed0) << "entry " << i;
    EXPECT_EQ(placed.attr1, cases[i].placed1) << "entry " << i;
    EXPECT_EQ(placed.attr2, 0xA5C3) << "entry " << i;
  }
}

TEST(ObjAnimation, EverySlotPlaysInItsOwnListAndTimeAndTheListsAreReused) {
  ConsoleVideoState state;
  for (int i = 0; i < kObjSlotCount; ++i) {
    // Slot i: frame 0 with one entry, frame 1 with two; durations differ per slot.
    uint16_t d = uint16_t(i + 1);
    state.objSlots[size_t(i)].frames = {{d, {{0, 0, uint16_t(10 * i)}}},
                                        {d, {{0, 0, uint16_t(10 * i + 1)}, {0, 0, uint16_t(10 * i + 2)}}}};
  }
  ObjRecordLists lists;
  BuildObjRecords(state, 2, lists);
  // At tick 2: slot 0 (1 tick a frame) is on frame 0 again, slot 1 (2 ticks) on frame 1,
  // slots 2 and 3 (3 and 4 ticks) still on frame 0.
  const size_t counts[] = {1, 2, 1, 1};
  const uint16_t firstChar[] = {0, 11, 20, 30};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(lists[i].size(), 6 * counts[i]) << "slot " << i;
    EXPECT_EQ(Record(lists[i], 0).attr2, firstChar[i]) << "slot " << i;
  }
  BuildObjRecords(state, 3, lists);  // old records do not linger
  EXPECT_EQ(lists[0].size(), 12u);
  EXPECT_EQ(lists[1].size(), 12u);
}
