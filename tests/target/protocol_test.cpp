/*
 * Tests the unit protocol's framing: a reader fed byte by byte yields whole frames in order, each
 * kind of malformed input gets its own reader result, and a hello payload round-trips but is
 * refused when cut, lengthened or given an oversized field.
 */
#include <gtest/gtest.h>

#include "target/lib/UnitProtocol.h"

using namespace zq;
using namespace zq::target::proto;

namespace {

// Version defaults to kVersion so a case can pass another one to get a mismatch.
Bytes Frame(uint16_t op, uint32_t id, const Bytes& payload, uint16_t version = kVersion) {
  FrameHeader h;
  h.version = version;
  h.op = op;
  h.requestId = id;
  return EncodeFrame(h, payload.data(), payload.size());
}

}  // namespace

TEST(UnitProtocol, FramesComeOutWholeHoweverTheBytesArrive) {
  Bytes stream = Frame(uint16_t(Op::Write), 7, {1, 2, 3, 4, 5});
  Bytes second = Frame(uint16_t(Op::Go), 8, {});
  stream.insert(stream.end(), second.begin(), second.end());
  CFrameReader reader;
  FrameHeader h;
  Bytes payload;
  std::vector<uint32_t> ids;
  for (uint8_t byte : stream) {  // one byte at a time: every cut of a header and payload
    reader.Feed(&byte, 1);
    // Drains every frame completed by this byte; any other result must be NeedMore, so a partial
    // header or payload is never an error.
    for (;;) {
      auto r = reader.Next(h, payload);
      if (r != CFrameReader::Result::Frame) {
        ASSERT_EQ(r, CFrameReader::Result::NeedMore);
        break;
      }
      ids.push_back(h.requestId);
      if (h.requestId == 7) {
        EXPECT_EQ(payload, (Bytes{1, 2, 3, 4, 5}));
      }
    }
  }
  EXPECT_EQ(ids, (std::vector<uint32_t>{7, 8}));
  EXPECT_FALSE(reader.MidFrame());
}

TEST(UnitProtocol, MalformedFramesAreNamed) {
  Bytes tooLarge = Frame(uint16_t(Op::Write), 1, {});
  // Bytes 16 to 19 hold the payload length: one past kMaxPayload is refused at once, exactly
  // kMaxPayload waits for its payload.
  PutLE32(tooLarge.data() + 16, kMaxPayload + 1);
  Bytes largest = Frame(uint16_t(Op::Write), 1, {});
  PutLE32(largest.data() + 16, kMaxPayload);
  struct Case {
    const char* name;
    Bytes bytes;
    CFrameReader::Result result;
  };
  // 'Z' 'X' already differs from the magic at its second byte, so it is refused without waiting
  // for more.
  const Case cases[] = {
      {"garbage", {'G', 'E', 'T', ' ', '/'}, CFrameReader::Result::Garbage},
      {"one wrong byte is enough", {'Z', 'X'}, CFrameReader::Result::Garbage},
      {"magic only", {'Z', 'Q', 'U', 'P'}, CFrameReader::Result::NeedMore},
      {"another version", Frame(uint16_t(Op::Hello), 1, {}, kVersion + 1), CFrameReader::Result::BadVersion},
      {"length past the limit", tooLarge, CFrameReader::Result::TooLarge},
      {"length at the limit waits for its payload", largest, CFrameReader::Result::NeedMore},
      {"empty", {}, CFrameReader::Result::NeedMore},
  };
  for (const Case& c : cases) {
    CFrameReader reader;
    reader.Feed(c.bytes.data(), c.bytes.size());
    FrameHeader h;
    Bytes payload;
    EXPECT_EQ(reader.Next(h, payload), c.result) << c.name;
  }
}

TEST(UnitProtocol, HelloRoundTripsAndRefusesDamage) {
  HelloInfo info;
  info.first = 3;
  info.second = 0;
  info.pid = 4242;
  info.flags = kHelloRunning;
  info.product = "CORVLN  ZQ-ZTR-EMULATOR";
  Bytes b = EncodeHello(info);
  HelloInfo back;
  ASSERT_TRUE(DecodeHello(b.data(), b.size(), back));
  EXPECT_EQ(back.first, 3);
  EXPECT_EQ(back.pid, 4242u);
  EXPECT_EQ(back.product, info.product);
  // Every shorter prefix fails, and so does one extra byte.
  for (size_t cut = 0; cut < b.size(); ++cut) EXPECT_FALSE(DecodeHello(b.data(), cut, back)) << cut;
  Bytes longer = b;
  longer.push_back(0);
  EXPECT_FALSE(DecodeHello(longer.data(), longer.size(), back));
  Bytes hugeText = b;
  PutLE16(hugeText.data() + 20, 0xFFFF);
  EXPECT_FALSE(DecodeHello(hugeText.data(), hugeText.size(), back));
}
