// Backgrounds: which ones a mode shows, text maps of every size, flips, palettes, 256-colour
// characters, rotation byte maps and mosaic.
#include <gtest/gtest.h>

#include "DisplayTestScene.h"

namespace zq::console::test {
namespace {

constexpr uint16_t kColour256 = 1 << 7;
constexpr uint16_t kMosaic = 1 << 6;
uint16_t ScreenBlock(int s) { return uint16_t(s << 8); }
uint16_t CharBlock(int k) { return uint16_t(k << 2); }
uint16_t SizeBits(int size) { return uint16_t(size << 14); }

struct ModeCase {
  uint16_t displayControl;
  // Per background: 0 not shown, 1 shown as text, 2 shown as rotation.
  int shown[4];
};

class BackgroundModes : public ::testing::TestWithParam<ModeCase> {};

// Every background has its own 256-colour character 1 + n in character block 0. Its text map
// (screen block 16 + n) holds it in cell n; read as a byte map, the same bytes put it in cell 2n
// (apart from cell n for BG2 and BG3, the only ones that can be rotation backgrounds).
TEST_P(BackgroundModes, ShowOnlyTheEnabledBackgroundsOfTheMode) {
  DisplayTestScene s;
  for (int n = 0; n < 4; ++n) {
    s.Solid256(uint32_t(1 + n) * 64, 10 + n);
    s.TextEntry(16 + n, n, uint16_t(1 + n));
    s.in.bgControl[size_t(n)] = uint16_t(kColour256 | ScreenBlock(16 + n));
  }
  s.in.displayControl = GetParam().displayControl;
  s.Render();
  for (int n = 0; n < 4; ++n) {
    const uint16_t colour = Tint(10 + n);
    const int kind = GetParam().shown[n];
    EXPECT_EQ(s.At(8 * n + 3, 2) == colour, kind == 1) << "text BG" << n;
    if (n >= 2) {
      EXPECT_EQ(s.At(16 * n + 3, 2) == colour, kind == 2) << "rotation BG" << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundModes,
                         ::testing::Values(ModeCase{0x0F00, {1, 1, 1, 1}}, ModeCase{0x0A00, {0, 1, 0, 1}},
                                           ModeCase{0x0F01, {1, 1, 2, 0}}, ModeCase{0x0F02, {0, 0, 2, 2}},
                                           ModeCase{0x0802, {0, 0, 0, 2}}, ModeCase{0x0F03, {0, 0, 0, 0}},
                                           ModeCase{0x0000, {0, 0, 0, 0}}));

struct MapSizeCase {
  int size;
  DisplayOffset offset;
  int block;  // the 2 KB map block whose first cell lands at the top-left of the screen
};

class TextMapSizes : public ::testing::TestWithParam<MapSizeCase> {};

TEST_P(TextMapSizes, LargerMapsAreConsecutiveBlocksAndRepeat) {
  DisplayTestScene s;
  for (int b = 0; b < 4; ++b) {
    s.Solid16(0, 1 + b, 1 + b);
    s.TextEntry(4 + b, 0, uint16_t(1 + b));
  }
  s.in.displayControl = 0x0100;
  s.in.bgControl[0] = uint16_t(ScreenBlock(4) | SizeBits(GetParam().size));
  s.in.bgOffset[0] = GetParam().offset;
  s.Render();
  EXPECT_EQ(s.At(0, 0), Tint(1 + GetParam().block));
  EXPECT_EQ(s.At(7, 7), Tint(1 + GetParam().block));
  EXPECT_EQ(s.At(8, 0), s.Backdrop());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextMapSizes,
                         ::testing::Values(MapSizeCase{0, {0, 0}, 0}, MapSizeCase{0, {256, 256}, 0},
                                           MapSizeCase{1, {256, 0}, 1}, MapSizeCase{1, {-256, 0}, 1},
                                           MapSizeCase{1, {512, 256}, 0}, MapSizeCase{2, {0, 256}, 1},
                                           MapSizeCase{2, {256, 0}, 0}, MapSizeCase{3, {256, 0}, 1},
                                           MapSizeCase{3, {0, 256}, 2}, MapSizeCase{3, {256, 256}, 3}));

TEST(TextBackground, ScrolledMapStartsMidCell) {
  DisplayTestScene s;
  s.Char16(0, 1, [](int x, int) { return x + 1; });
  s.FillTextMap(2, 1);
  s.in.displayControl = 0x0100;
  s.in.bgControl[0] = ScreenBlock(2);
  s.in.bgOffset[0] = {3, 0};
  s.Render();
  for (int x = 0; x < 16; ++x) EXPECT_EQ(s.At(x, 0), Tint((x + 3) % 8 + 1)) << x;
}

int Pattern(int x, int y) { return (x * 3 + y * 5) % 15 + 1; }

// Cell n of the first map row: entry flags, the expected pixel source and palette row.
TEST(TextBackground, FlipsAndPalettesPerEntry) {
  DisplayTestScene s;
  s.Char16(0x4000, 5, Pattern);
  struct Cell {
    uint16_t entry;
    bool h, v;
    int palette;
  } cells[] = {{0x0005, false, false, 0}, {0x1405, true, false, 1}, {0x2805, false, true, 2}, {0xFC05, true, true, 15}};
  for (int n = 0; n < 4; ++n) s.TextEntry(3, n, cells[n].entry);
  s.in.displayControl = 0x0100;
  s.in.bgControl[0] = uint16_t(CharBlock(1) | ScreenBlock(3));
  s.Render();
  for (int n = 0; n < 4; ++n)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int nibble = Pattern(cells[n].h ? 7 - x : x, cells[n].v ? 7 - y : y);
        ASSERT_EQ(s.At(8 * n + x, y), Tint(cells[n].palette * 16 + nibble)) << n << " " << x << "," << y;
      }
}

TEST(TextBackground, ColourZeroOfEveryPaletteIsTransparent) {
  DisplayTestScene s;
  s.Char16(0, 1, [](int x, int) { return x < 4 ? 0 : 3; });
  s.FillTextMap(1, 0x7001);
  s.in.displayControl = 0x0100;
  s.in.bgControl[0] = ScreenBlock(1);
  s.Render();
  EXPECT_EQ(s.At(0, 0), s.Backdrop());
  EXPECT_EQ(s.At(4, 0), Tint(7 * 16 + 3));
}

TEST(TextBackground, Colour256CharactersUseWholeBytesAndIgnoreThePalette) {
  DisplayTestScene s;
  auto pixel = [](int x, int y) { return 100 + y * 8 + x; };
  s.Char256(0x8000 + 3 * 64, pixel);
  s.TextEntry(1, 0, 0x5003);
  s.TextEntry(1, 1, 0x5403);  // flipped left-right
  s.in.displayControl = 0x0100;
  s.in.bgControl[0] = uint16_t(kColour256 | CharBlock(2) | ScreenBlock(1));
  s.Render();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(s.At(x, y), Tint(pixel(x, y)));
      ASSERT_EQ(s.At(8 + x, y), Tint(pixel(7 - x, y)));
    }
}

class RotationSizes : public ::testing::TestWithParam<int> {};

// The map is one byte per cell, row after row; the last column is brought on screen by the
// offset, and past the map's right edge nothing repeats.
TEST_P(RotationSizes, ByteMapRowsAndNoRepeat) {
  const int size = GetParam();
  const int cells = 16 << size;
  DisplayTestScene s;
  s.Solid256(0x4000 + 7 * 64, 7);
  s.Solid256(0x4000 + 9 * 64, 9);
  const uint32_t map = 8 * 0x800;
  s.vram.at(map + uint32_t(cells) - 1) = 7;  // last cell of row 0
  s.vram.at(map + uint32_t(cells)) = 9;      // first cell of row 1
  s.in.displayControl = 0x0402;
  s.in.bgControl[2] = uint16_t(CharBlock(1) | ScreenBlock(8) | SizeBits(size));
  const int shift = cells * 8 - 232;  // the last column lands at x = 224
  s.in.bgOffset[2] = {shift, 0};
  s.Render();
  EXPECT_EQ(s.At(224, 0), Tint(7));
  EXPECT_EQ(s.At(231, 7), Tint(7));
  EXPECT_EQ(s.At(232, 0), s.Backdrop());  // past the map
  EXPECT_EQ(s.At(239, 0), s.Backdrop());
  s.in.bgOffset[2] = {0, 0};
  s.Render();
  EXPECT_EQ(s.At(0, 8), Tint(9));
  EXPECT_EQ(s.At(7, 15), Tint(9));
  EXPECT_EQ(s.At(0, 7), s.Backdrop());
  if (cells * 8 < 160) {
    EXPECT_EQ(s.At(0, cells * 8), s.Backdrop());  // below the map
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RotationSizes, ::testing::Values(0, 1, 2, 3));

TEST(BackgroundMosaic, BlocksTakeTheirTopLeftPixelOnlyWhereSwitchedOn) {
  DisplayTestScene s;
  s.Char16(0, 1, Pattern);
  s.FillTextMap(1, 1);
  s.FillTextMap(2, 1);
  s.in.displayControl = 0x0300;
  s.in.bgControl[0] = uint16_t(ScreenBlock(1) | kMosaic | 1);
  s.in.bgControl[1] = ScreenBlock(2);
  s.in.effects[6] = 0xFF12;  // BG blocks 3 wide, 2 high; the OBJ sizes must not matter
  s.in.effects[4] = 0x0001;  // window 0 shows BG0, the rest shows BG1
  s.in.effects[5] = 0x0002;
  s.in.effects[0] = 0x0078;  // window 0: x 0 to 119
  s.in.effects[2] = 0x00A0;  // all lines
  s.in.displayControl |= 1 << 13;
  s.Render();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const int mx = x - x % 3, my = y - y % 2;
      ASSERT_EQ(s.At(x, y), Tint(Pattern(mx % 8, my % 8))) << x << "," << y;
      ASSERT_EQ(s.At(120 + x, y), Tint(Pattern(x % 8, y % 8))) << x << "," << y;
    }
}

}  // namespace
}  // namespace zq::console::test
