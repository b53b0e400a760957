/*
 * DecodeObjDirectory reads a table of 32-bit little-endian offsets, one per slot, measured from
 * target::kObjDirectory, and decodes each named block into a slot of frames. ObjBlock from the
 * test data builds a block image for a given address, so its internal record addresses are
 * absolute. A block that is damaged, points outside the OBJ area or runs past kObjAreaEnd decodes
 * as an Empty slot rather than a partial one. The block for directory offset 16 sits at
 * kObjAreaStart in the cases below.
 */
#include <gtest/gtest.h>

#include "ConsoleTestData.h"
#include "console/ObjBlock.h"

using namespace zq;
using namespace zq::console;
using namespace zq::console::testdata;

namespace {

// Each slot's entry is 4 bytes, so slot 2 is at kObjDirectory + 8. Unlike Put, the result of Write
// is not checked here.
void SetDirectory(CAddressSpace& memory, int slot, uint32_t offset) {
  uint8_t word[4];
  PutLE32(word, offset);
  memory.Write(target::kObjDirectory + 4 * slot, word, 4);
}

// A failed ASSERT here returns only from this helper; the calling test goes on.
void Put(CAddressSpace& memory, uint32_t address, const Bytes& bytes) {
  ASSERT_TRUE(memory.Write(address, bytes.data(), bytes.size()));
}

}  // namespace

TEST(ObjBlock, DirectoryNamesBlocksWithFramesAndSequences) {
  CAddressSpace memory;
  // Slots 1 and 3 are never set and must decode as empty.
  const uint32_t second = 16 + 0x200;
  Put(memory, target::kObjDirectory + 16, ObjBlock(target::kObjDirectory + 16, kFrames, kSequences));
  // One frame showing sequence 0 for 7 ticks; that sequence has no entries.
  Put(memory, target::kObjDirectory + second, ObjBlock(target::kObjDirectory + second, {{0, 7}}, {{}}));
  SetDirectory(memory, 0, 16);
  SetDirectory(memory, 2, second);

  auto slots = DecodeObjDirectory(memory);
  EXPECT_EQ(slots[0], ExpectedSlot());
  EXPECT_TRUE(slots[1].Empty());
  ASSERT_EQ(slots[2].frames.size(), 1u);  // a frame of an empty sequence shows nothing, but is a frame
  EXPECT_EQ(slots[2].frames[0].duration, 7);
  EXPECT_TRUE(slots[2].frames[0].entries.empty());
  EXPECT_TRUE(slots[3].Empty());
}

// kMaxObjFrames frames decode in full, but one more does not trim the table: it rejects the whole
// block.
TEST(ObjBlock, LongestAnimationDecodesAndOneFrameMoreIsDamage) {
  CAddressSpace memory;
  const uint32_t at = kObjAreaStart;
  std::vector<std::pair<int, uint16_t>> frames(kMaxObjFrames, {1, 3});
  Put(memory, at, ObjBlock(at, frames, kSequences));
  EXPECT_EQ(DecodeObjBlock(memory, at).frames.size(), kMaxObjFrames);

  frames.push_back({0, 3});
  Put(memory, at, ObjBlock(at, frames, kSequences));
  EXPECT_TRUE(DecodeObjBlock(memory, at).Empty());
}

TEST(ObjBlock, DamagedBlocksGiveAnEmptySlot) {
  const uint32_t at = kObjAreaStart;
  // The frame table has 8-byte entries and one extra terminator entry, so the first sequence
  // record follows at at + 8 * (frames + 1).
  const uint32_t firstRecord = at + 8 * uint32_t(kFrames.size() + 1);
  struct Case {
    const char* name;
    uint32_t patchAt;  // where to write `patch` over a good block
    Bytes patch;
    uint32_t directoryOffset;
  };
  auto le32 = [](uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; };
  // The first patches overwrite the address field of frame entries 0, 1 and 2. The last three
  // cases leave the block intact and point the directory inside itself or past the area.
  const Case cases[] = {
      {"frame record in the preview image", at, le32(target::kPreviewImage), 16},
      {"frame record at the mailbox", at + 8, le32(kObjAreaEnd), 16},
      {"frame record just before the area end", at + 8, le32(kObjAreaEnd - 1), 16},
      {"frame record at address 0", at + 16, le32(0), 16},
      {"entry count past the console's OBJs", firstRecord, {uint8_t(kMaxObjEntries + 1)}, 16},
      {"no terminator", at + 24, le32(firstRecord), 16},
      {"directory offset inside the directory", at, {}, 4},
      {"directory offset past the area", at, {}, kObjAreaEnd - target::kObjDirectory},
      {"directory offset far past the area", at, {}, 0xFFFFFFF0},
  };
  for (const Case& c : cases) {
    CAddressSpace memory;
    Put(memory, at, ObjBlock(at, kFrames, kSequences));
    // c.name is a const char*, so it is compared through std::string, not by pointer.
    if (c.name == std::string("no terminator")) {
      // Every table entry, as far as the limit, names a good record: the table never ends.
      for (uint32_t f = 0; f <= kMaxObjFrames; ++f) Put(memory, at + 0x1000 + 8 * f, le32(firstRecord));
      SetDirectory(memory, 0, 16 + 0x1000);
    } else {
      Put(memory, c.patchAt, c.patch);
      SetDirectory(memory, 0, c.directoryOffset);
    }
    EXPECT_TRUE(DecodeObjDirectory(memory)[0].Empty()) << c.name;
  }
}

TEST(ObjBlock, NothingMayRunPastTheAreaEnd) {
  CAddressSpace memory;
  const uint32_t at = kObjAreaEnd - 0x40;
  // One frame whose sequence has two 6-byte entries. The block ends 18 bytes short of the area
  // end.
  Put(memory, at, ObjBlock(at, {{0, 1}}, {{{1, 2, 3}, {4, 5, 6}}}));
  EXPECT_EQ(DecodeObjBlock(memory, at).frames.size(), 1u);  // ends 18 bytes before the end: fine

  // A one-entry record four bytes before the end: its entry would run past it.
  Put(memory, kObjAreaEnd - 4, Bytes{1, 0});
  Bytes frame(8, 0);
  PutLE32(frame.data(), kObjAreaEnd - 4);
  frame[4] = 1;
  Put(memory, at, frame);
  EXPECT_TRUE(DecodeObjBlock(memory, at).Empty());

  // A frame table of good frames that reaches the end without a terminator.
  Put(memory, kObjAreaStart, Bytes{0, 0});  // an empty sequence record
  PutLE32(frame.data(), kObjAreaStart);
  // Eight 8-byte entries fill the last 0x40 bytes exactly, leaving no room for a terminator.
  for (uint32_t f = 0; f < 8; ++f) Put(memory, at + 8 * f, frame);
  EXPECT_TRUE(DecodeObjBlock(memory, at).Empty());
}
