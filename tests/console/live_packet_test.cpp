/*
 * ApplyLivePacket writes records of 16-bit words into a video-memory buffer and reports how many
 * records it applied, plus whether the whole counted packet was read. Packet builds the wire form:
 * a 16-bit record count, then for each record a 32-bit byte offset, a one-byte word count, a zero
 * byte and the words. The count is written separately from the records, so cases can make it
 * disagree with what follows. The cases show that a short, misaligned or out-of-range record stops
 * the packet, and the records before it stay written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "console/LivePacket.h"

using namespace zq;
using zq::console::ApplyLivePacket;

namespace {

struct Record {
  uint32_t offset;
  std::vector<uint16_t> words;
};

// The word count is one byte, so a record here holds at most 255 words.
Bytes Packet(uint16_t count, const std::vector<Record>& records) {
  Bytes b;
  ByteWriter w(b);
  w.U16(count);
  for (const Record& r : records) {
    w.U32(r.offset);
    w.U8(uint8_t(r.words.size()));
    // Second byte of the two after the offset, making the 6-byte record header.
    w.U8(0);
    for (uint16_t v : r.words) w.U16(v);
  }
  return b;
}

}  // namespace

// The map record ends exactly at the last byte of video memory, so a record that ends at the bound
// is accepted.
TEST(LivePacket, AppliesEveryRecordOfAGoodPacket) {
  std::vector<uint8_t> video(target::kVideoMemorySize, 0);
  // A 16-word character record in block 1 and a two-entry map record at the last words.
  std::vector<uint16_t> character(16);
  for (int i = 0; i < 16; ++i) character[i] = uint16_t(0x1100 + i);
  Bytes p = Packet(2, {{0x4000 + 5 * 32, character}, {target::kVideoMemorySize - 4, {0xBEEF, 0x01F0}}});
  auto r = ApplyLivePacket(video.data(), video.size(), p.data(), p.size());
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.applied, 2u);
  EXPECT_EQ(GetLE16(&video[0x4000 + 5 * 32]), 0x1100);
  // Byte 30 holds the 16th and last word of the 32-byte character.
  EXPECT_EQ(GetLE16(&video[0x4000 + 5 * 32 + 30]), 0x110F);
  EXPECT_EQ(GetLE16(&video[target::kVideoMemorySize - 2]), 0x01F0);
  // The byte just before the record stays untouched.
  EXPECT_EQ(video[0x4000 + 5 * 32 - 1], 0);
}

TEST(LivePacket, AMalformedRecordStopsThePacketAndKeepsTheRecordsBeforeIt) {
  const Record good{0x100, {0xAAAA}};
  struct Case {
    const char* name;
    Bytes packet;
    uint32_t applied;
    bool complete;
  };
  // One whole record followed by only half the next header.
  Bytes truncatedHeader = Packet(2, {good});
  truncatedHeader.insert(truncatedHeader.end(), {0x00, 0x02, 0x00});  // 3 of a record's 6 header bytes
  // Dropping the last byte leaves the second record's third word one byte short.
  Bytes shortData = Packet(2, {good, {0x200, {1, 2, 3}}});
  shortData.resize(shortData.size() - 1);
  // A zero-length record counts as applied, and bytes after the counted records are ignored with
  // complete still true. For example, count 1 with two records sent applies 1.
  const Case cases[] = {
      {"empty packet", {}, 0, false},
      {"half a count", {0x01}, 0, false},
      {"count larger than the data", Packet(3, {good, {0x300, {5}}}), 2, false},
      {"truncated record header", truncatedHeader, 1, false},
      {"words past the packet", shortData, 1, false},
      {"record past video memory", Packet(2, {good, {target::kVideoMemorySize - 2, {1, 2}}}), 1, false},
      {"offset far past video memory", Packet(2, {good, {0xFFFFFFFE, {1}}}), 1, false},
      {"odd offset", Packet(2, {good, {0x201, {1}}}), 1, false},
      {"zero-length record", Packet(2, {good, {0x400, {}}}), 2, true},
      {"no records", Packet(0, {}), 0, true},
      {"fewer records counted than sent", Packet(1, {good, {0x500, {9}}}), 1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> video(target::kVideoMemorySize, 0);
    auto r = ApplyLivePacket(video.data(), video.size(), c.packet.data(), c.packet.size());
    EXPECT_EQ(r.applied, c.applied) << c.name;
    EXPECT_EQ(r.complete, c.complete) << c.name;
    // Only the good record (and the second one where it was whole) may have written anything.
    size_t written = 0;
    for (uint8_t v : video) written += v != 0;
    // 0xAAAA gives two nonzero bytes. A second whole record adds at most two more (here 0x0005
    // adds one, the empty record none), and with nothing applied no byte may change.
    EXPECT_LE(written, c.applied >= 1 ? 2u + (c.applied == 2 ? 2u : 0u) : 0u) << c.name;
    if (c.applied >= 1) {
      EXPECT_EQ(GetLE16(&video[0x100]), 0xAAAA) << c.name;
    }
  }
}
