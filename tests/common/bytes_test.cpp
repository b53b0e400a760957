/*
 * Checks the little-endian ByteWriter and ByteReader, the seven-bit variable-length integer
 * coding, and the tag-length-content chunk writer and reader built on them. Each test writes
 * bytes, compares them with an exact expected sequence and reads them back. The failure cases
 * check that reads stop at the end of the data, and that a failed read leaves the output value and
 * position as they were.
 */
#include <gtest/gtest.h>

#include "common/ByteOrder.h"
#include "common/Chunk.h"
#include "common/VarInt.h"

using namespace zq;

TEST(ByteOrder, WritesAndReadsLittleEndian) {
  Bytes b;
  ByteWriter w(b);
  w.U8(0x12);
  w.U16(0x3456);
  w.U32(0x789ABCDE);
  // Low byte first: 0x3456 is stored as 0x56, 0x34.
  ASSERT_EQ(b, (Bytes{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78}));
  ByteReader r(b);
  uint8_t a;
  uint16_t c;
  uint32_t d;
  ASSERT_TRUE(r.U8(a) && r.U16(c) && r.U32(d));
  EXPECT_EQ(a, 0x12);
  EXPECT_EQ(c, 0x3456);
  EXPECT_EQ(d, 0x789ABCDEu);
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteOrder, ReaderNeverReadsPastItsData) {
  Bytes b{1, 2, 3};
  ByteReader r(b);
  uint32_t v = 7;
  // Three bytes cannot fill a U32, so the read fails and `v` keeps its 7.
  EXPECT_FALSE(r.U32(v));
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(r.Pos(), 0u);  // a failed read moves nothing
  // Seeking to the end (3) is allowed; one past it is not.
  EXPECT_FALSE(r.Seek(4));
  EXPECT_TRUE(r.Seek(3));
  uint8_t out[8];
  // At the end, Some copies nothing and reports 0 bytes.
  EXPECT_EQ(r.Some(out, 8), 0u);
}

TEST(VarInt, EncodesSevenBitsLowGroupFirst) {
  struct Case {
    uint32_t value;
    Bytes bytes;
  };
  // 300 is 0b1_0010_1100: the low seven bits, 0x2C, get the continuation bit and become 0xAC, then
  // 300 >> 7 = 2 follows. 0xFFFFFFFF needs five groups, and the last holds only the top four bits,
  // 0x0F.
  for (const Case& c : {Case{0, {0x00}}, Case{1, {0x01}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}},
                        Case{300, {0xAC, 0x02}}, Case{0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}}) {
    Bytes b;
    ByteWriter w(b);
    WriteVarInt(w, c.value);
    EXPECT_EQ(b, c.bytes) << c.value;
    ByteReader r(b);
    uint32_t back = 0;
    ASSERT_TRUE(ReadVarInt(r, back));
    EXPECT_EQ(back, c.value);
  }
}

TEST(VarInt, RefusesTruncatedAndOversizedValues) {
  uint32_t v;
  // Both bytes carry the continuation bit, and the data ends before a last byte.
  Bytes cut{0x80, 0x80};
  ByteReader r1(cut);
  EXPECT_FALSE(ReadVarInt(r1, v));
  // The fifth group may hold only four bits; 0x7F would go past 32 bits.
  Bytes big{0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  ByteReader r2(big);
  EXPECT_FALSE(ReadVarInt(r2, v));
}

TEST(Chunk, WritesTagLengthContentAndReadsThemBack) {
  Bytes b;
  ChunkWriter w(b);
  w.WriteText("VER ", "ZQ-ACG02");
  w.Write("END ", nullptr, 0);
  // An 8-byte tag and length header plus the 8 text bytes, then 8 header bytes for the empty END
  // chunk.
  ASSERT_EQ(b.size(), 16u + 8u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "VER ");
  EXPECT_EQ(GetLE32(&b[4]), 8u);

  ByteReader r(b);
  ChunkReader cr(r);
  Chunk c;
  ASSERT_TRUE(cr.Next(c));
  EXPECT_EQ(c.tag, "VER ");
  EXPECT_EQ(c.length, 8u);
  ASSERT_TRUE(cr.SkipContent(c));
  ASSERT_TRUE(cr.Next(c));
  EXPECT_EQ(c.tag, "END ");
  EXPECT_EQ(c.length, 0u);
  EXPECT_FALSE(cr.Next(c));
}

TEST(Chunk, ContentRunningPastTheDataCannotBeSkipped) {
  // The header claims 100 content bytes but only 2 follow: Next still reads the header, and
  // SkipContent refuses.
  Bytes b{'L', 'I', 'N', 'K', 100, 0, 0, 0, 1, 2};
  ByteReader r(b);
  ChunkReader cr(r);
  Chunk c;
  ASSERT_TRUE(cr.Next(c));
  EXPECT_FALSE(cr.SkipContent(c));
}
