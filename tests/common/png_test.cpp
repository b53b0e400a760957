#include <gtest/gtest.h>

#include "common/PngFile.h"

using namespace zq;

TEST(Png, EncodesAndDecodesExactPixels) {
  const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  Bytes png;
  ASSERT_TRUE(EncodePng(3, 2, pixels, 3, png));
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(DecodePng(png, w, h, back));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, std::vector<uint32_t>(pixels, pixels + 6));
}

TEST(Png, RefusesDamagedData) {
  const uint32_t pixels[4] = {1, 2, 3, 4};
  Bytes png;
  ASSERT_TRUE(EncodePng(2, 2, pixels, 2, png));
  int w, h;
  std::vector<uint32_t> back;
  Bytes cut(png.begin(), png.begin() + long(png.size() / 2));
  std::string err;
  EXPECT_FALSE(DecodePng(cut, w, h, back, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(DecodePng(Bytes{1, 2, 3}, w, h, back));
}
