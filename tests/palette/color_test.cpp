/*
 * Pins the conversion between 16-bit hardware words and the 24-bit palette colour, whose red sits
 * in the low byte and blue in bits 16 to 23. It also covers the colour-table form, the default
 * 256-entry palette and the rule that picks an entry from a pixel and a palette number.
 */
#include <gtest/gtest.h>

#include <set>

#include "palette/PaletteColor.h"
#include "palette/PaletteSet.h"

using namespace zq;

namespace {

struct Rgb {
  int r, g, b;
};

TEST(ColorModel, ExpandColorWorkedValues) {
  // Each 5-bit field widens by shifting left three. Red and blue refill their low three bits from
  // their top bits (16 → 132). Green carries bit 15 at its bit 2 and only its top two bits below
  // that (16 → 130; 0x8000 → green 4).
  const struct {
    HardwareColor word;
    Rgb rgb;
  } cases[] = {
      {0x7FFF, {255, 251, 255}}, {0xFFFF, {255, 255, 255}}, {0x001F, {255, 0, 0}},     {0x03E0, {0, 251, 0}},
      {0x7C00, {0, 0, 255}},     {0x8000, {0, 4, 0}},       {0x4210, {132, 130, 132}}, {0x1234, {165, 138, 33}},
  };
  for (const auto& c : cases) {
    PaletteColor p = ExpandColor(c.word);
    EXPECT_EQ(RedOf(p), c.rgb.r) << std::hex << c.word;
    EXPECT_EQ(GreenOf(p), c.rgb.g) << std::hex << c.word;
    EXPECT_EQ(BlueOf(p), c.rgb.b) << std::hex << c.word;
    EXPECT_EQ(p >> 24, 0u);
  }
}

TEST(ColorModel, EveryWordSurvivesExpandAndPack) {
  for (uint32_t h = 0; h <= 0xFFFF; ++h) {
    PaletteColor c = ExpandColor(HardwareColor(h));
    ASSERT_EQ(PackColor(c), h) << std::hex << h;
    ASSERT_EQ(PackColor15(c), h & 0x7FFF) << std::hex << h;
    ASSERT_EQ((c >> 10) & 1, h >> 15) << "the flag lives in bit 10";
  }
}

TEST(ColorModel, GreenBitTwoIsTheFlagWhateverMadeTheColour) {
  EXPECT_EQ(PackColor(MakePaletteColor(0, 4, 0)), 0x8000);
  EXPECT_EQ(PackColor(MakePaletteColor(255, 255, 255)), 0xFFFF);
  EXPECT_EQ(PackColor(MakePaletteColor(255, 251, 255)), 0x7FFF);
  for (PaletteColor c : {0xFFFFFFu, 0x000400u, 0x12345Fu}) EXPECT_EQ(PackColor15(c) & 0x8000, 0) << std::hex << c;
}

TEST(ColorModel, ColourTableFormSwapsRedAndBlue) {
  EXPECT_EQ(ColorTableEntry(MakePaletteColor(0x11, 0x22, 0x33)), 0x112233u);
  const uint32_t e = ColorTableEntry(MakePaletteColor(0xAA, 0xBB, 0xCC));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&e);  // little-endian: B, G, R, 0
  EXPECT_EQ(bytes[0], 0xCC);
  EXPECT_EQ(bytes[1], 0xBB);
  EXPECT_EQ(bytes[2], 0xAA);
  EXPECT_EQ(bytes[3], 0x00);
}

TEST(ColorModel, DefaultSet) {
  PaletteSet set;
  FillDefaultPalette(set);
  EXPECT_EQ(set[0], MakePaletteColor(0, 0, 0));
  EXPECT_EQ(set[3], MakePaletteColor(0, 0, 255));
  EXPECT_EQ(set[28], MakePaletteColor(0, 252, 0));
  EXPECT_EQ(set[224], MakePaletteColor(252, 0, 0));
  EXPECT_EQ(set[255], MakePaletteColor(252, 252, 255));
  // Entries follow a 3-3-2 index: 0x95 is red 4, green 5, blue 1, giving 4 × 36, 5 × 36 and 85.
  EXPECT_EQ(set[0x95], MakePaletteColor(4 * 36, 5 * 36, 85));
  std::set<PaletteColor> distinct(set.entries.begin(), set.entries.end());
  EXPECT_EQ(distinct.size(), 256u);
}

TEST(ColorModel, PixelAndPaletteSelectAnEntry) {
  // Without the flag the index is palette × 16 + pixel (5 × 16 + 0 = 80); with it the pixel is the
  // index whatever the palette.
  EXPECT_EQ(ColorIndex(0, 5, false), 80);
  EXPECT_EQ(ColorIndex(15, 15, false), 255);
  EXPECT_EQ(ColorIndex(80, 5, true), 80);
  EXPECT_EQ(ColorIndex(80, 0, true), 80);
  PaletteSet set;
  FillDefaultPalette(set);
  EXPECT_EQ(set.Get(5, 0), set[80]);
}

}  // namespace
