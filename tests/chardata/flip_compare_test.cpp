// The flip-aware comparison that condensing and the bank's character match share.
#include <gtest/gtest.h>

#include <functional>

#include "chardata/CCharCanvas.h"
#include "chardata/FlipCompare.h"

using namespace zq;

namespace {

// A 16 x 16 canvas whose every pixel differs from its neighbours, so that a block read from
// the wrong origin or mirrored about the wrong axis does not match by chance.
void Noise(CCharCanvas& c, int seed) {
  ASSERT_EQ(c.Create(16, 16, 1, 8, 0), 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) c.SetPixelRaw(x, y, (x * 7 + y * 13 + seed) & 0xFF);
}

TEST(FlipCompare, FindsEachMirrorOfANonSquareBlockAtAnyOrigin) {
  // The first block: 3 x 2 at (2, 1); the second: 3 x 2 at (5, 7), filled from the first.
  const int pattern[2][3] = {{1, 2, 3}, {4, 5, 6}};
  using Pixel = std::function<int(int x, int y)>;
  struct Case {
    const char* name;
    Pixel second;
    int mask;
    FlipMatch expected;
  };
  const Case cases[] = {
      {"same", [&](int x, int y) { return pattern[y][x]; }, 0xFF, kFlipMatchSame},
      {"top-bottom", [&](int x, int y) { return pattern[1 - y][x]; }, 0xFF, kFlipMatchVertical},
      {"left-right", [&](int x, int y) { return pattern[y][2 - x]; }, 0xFF, kFlipMatchHorizontal},
      {"both", [&](int x, int y) { return pattern[1 - y][2 - x]; }, 0xFF, kFlipMatchBoth},
      {"one pixel off", [&](int x, int y) { return x == 2 && y == 1 ? 7 : pattern[y][x]; }, 0xFF, kFlipMatchNone},
      // Another palette nibble counts only when the mask takes it.
      {"palette under colour mask", [&](int x, int y) { return 0x30 | pattern[y][2 - x]; }, 0x0F, kFlipMatchHorizontal},
      {"palette under full mask", [&](int x, int y) { return 0x30 | pattern[y][2 - x]; }, 0xFF, kFlipMatchNone},
  };
  for (const Case& k : cases) {
    CCharCanvas first, second;
    Noise(first, 0);
    Noise(second, 100);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        first.SetPixelRaw(2 + x, 1 + y, pattern[y][x]);
        second.SetPixelRaw(5 + x, 7 + y, k.second(x, y));
      }
    EXPECT_EQ(CompareWithFlips(first, 2, 1, second, 5, 7, 3, 2, k.mask), k.expected) << k.name;
  }
}

// A block equal to its mirrors is reported as the same, the first answer tried.
TEST(FlipCompare, ABlockEqualToItsMirrorsIsTheSame) {
  CCharCanvas first, second;
  Noise(first, 0);
  Noise(second, 50);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) {
      first.SetPixelRaw(8 + x, 8 + y, 9);
      second.SetPixelRaw(x, y, 9);
    }
  EXPECT_EQ(CompareWithFlips(first, 8, 8, second, 0, 0, 2, 4, 0xFF), kFlipMatchSame);
  // The same canvas on both sides, as condensing compares two cells of one bank.
  EXPECT_EQ(CompareWithFlips(first, 8, 8, first, 8, 8, 2, 4, 0xFF), kFlipMatchSame);
}

}  // namespace
