#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/StartupPicture.h"
#include "common/TargetMap.h"

using namespace zq;
using namespace zq::target;

TEST(StartupPicture, KeepsToItsLayout) {
  const Bytes& image = StartupPicture();
  ASSERT_EQ(image.size(), size_t(kImageSize));
  const auto zero = [&](size_t from, size_t to) {
    return std::all_of(image.begin() + long(from), image.begin() + long(to), [](uint8_t v) { return v == 0; });
  };
  // The 32 x 32 map: entries of tiles in use, or the blank tile.
  std::set<uint16_t> tiles;
  int blank = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    const uint16_t e = GetLE16(image.data() + 2 * i);
    if (e == kStartupBlankTile) {
      ++blank;
      continue;
    }
    ASSERT_LT(e, kStartupBlankTile) << i;
    tiles.insert(e);
  }
  EXPECT_GT(tiles.size(), 40u) << "a picture, not a fill";
  EXPECT_GT(blank, 0) << "the map beyond the screen is blank";
  EXPECT_EQ(*tiles.rbegin() + 1u, tiles.size()) << "tiles are numbered from 0 without gaps";
  // Nothing else in block 0; the blank tile and the unused tiles are empty; nothing past block 2.
  EXPECT_TRUE(zero(0x800, kCharBlockBytes));
  const size_t used = kCharBlockBytes + tiles.size() * 64;
  EXPECT_FALSE(zero(kCharBlockBytes, used));
  EXPECT_TRUE(zero(used, kImageBgPalette));
  // Colours in the first 209 BG entries only; the backdrop and the OBJ palette stay black.
  int coloured = 0;
  for (int i = 0; i < 256; ++i) {
    const uint16_t c = GetLE16(image.data() + kImageBgPalette + 2 * i);
    EXPECT_EQ(c & 0x8000, 0) << i;
    if (i >= kStartupColours) {
      EXPECT_EQ(c, 0) << i;
    }
    coloured += c != 0;
  }
  EXPECT_GT(coloured, 200);
  EXPECT_EQ(GetLE16(image.data() + kImageBgPalette), 0);
  EXPECT_TRUE(zero(kImageObjPalette, kImageSize));
  // Every pixel of a tile in use names a colour that is set (or 0, transparent).
  for (size_t i = kCharBlockBytes; i < used; ++i) ASSERT_LT(image[i], kStartupColours) << i;
}
