/*
 * Checks the display frame answer: a 3 x 2 picture with its tick encodes to a head plus four bytes
 * per pixel and decodes back unchanged, while inputs that are empty, cut, zero-width, a byte
 * short, a pixel long or claiming more dots than they carry are refused.
 */
#include <gtest/gtest.h>

#include "target/lib/UnitProtocol.h"

using namespace zq;
using namespace zq::target;

TEST(DisplayFrameAnswer, RoundTripsSizeTickAndPixels) {
  std::vector<uint32_t> pixels(6);
  // Each pixel differs and has 0xFF in its top byte; pixel 0 is 0xFF000000, so byte 12 reads 0 and
  // byte 15 reads 0xFF.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 0x010203);
  const uint64_t tick = 0x123456789ABull;
  Bytes b = proto::EncodeDisplayFrame(3, 2, tick, pixels.data());
  // Six pixels at four bytes each give the 24 bytes after the head.
  ASSERT_EQ(b.size(), proto::kDisplayFrameHeadSize + 24);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[4], 0xAB);   // little-endian tick
  EXPECT_EQ(b[12], 0x00);  // first pixel, blue first
  EXPECT_EQ(b[15], 0xFF);
  proto::DisplayFrame f;
  ASSERT_TRUE(proto::DecodeDisplayFrame(b.data(), b.size(), f));
  EXPECT_EQ(f.width, 3);
  EXPECT_EQ(f.height, 2);
  EXPECT_EQ(f.tick, tick);
  EXPECT_EQ(f.pixels, pixels);
}

TEST(DisplayFrameAnswer, RefusesAnswersThatAreNotAWholePicture) {
  uint32_t pixels[4] = {1, 2, 3, 4};
  Bytes good = proto::EncodeDisplayFrame(2, 2, 9, pixels);
  Bytes noDots = proto::EncodeDisplayFrame(0, 5, 9, pixels);
  Bytes shortByOne(good.begin(), good.end() - 1);
  Bytes longByFour = good;
  longByFour.insert(longByFour.end(), 4, 0);
  Bytes hugeClaim = good;
  hugeClaim[0] = hugeClaim[1] = hugeClaim[2] = hugeClaim[3] = 0xFF;  // 65535 x 65535 dots
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"empty", {}},
               {"head cut", Bytes(good.begin(), good.begin() + 11)},
               {"no dots", noDots},
               {"short by a byte", shortByOne},
               {"a pixel too many", longByFour},
               {"more dots than bytes", hugeClaim}};
  for (const auto& c : cases) {
    proto::DisplayFrame f;
    EXPECT_FALSE(proto::DecodeDisplayFrame(c.bytes.data(), c.bytes.size(), f)) << c.name;
  }
}
