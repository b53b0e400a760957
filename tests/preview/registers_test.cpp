/*
 * Tests the functions that turn preview settings into 16-bit register words: the display control
 * word, a background control word built from the screen open in a slot, and the effect words in a
 * fixed order.
 */
#include <gtest/gtest.h>

#include "preview/PreviewRegisters.h"

using namespace zq;

TEST(PreviewRegisters, DisplayControlWord) {
  PreviewSettings s;
  EXPECT_EQ(DisplayControlWord(s), 0);
  s.bgMode = 9;  // only the low three bits count
  s.bgEnabled = {1, 0, 1, 0};
  s.objEnabled = {0, 0, 0, 1};
  s.window0On = 1;
  s.objWindowOn = 1;
  // bgMode 9 keeps 1 in bits 0–2. Backgrounds 0 and 2 set bits 8 and 10, object layer 3 sets bit
  // 12, and the two window switches set bits 13 and 15.
  EXPECT_EQ(DisplayControlWord(s), 0x0001 | 0x0100 | 0x0400 | 0x1000 | 0x2000 | 0x8000);
}

// Priority 2 gives 0x0002 and mosaic gives 0x0040, and screen block 29 from the default list gives
// 29 << 8 = 0x1D00. A match in bank 1 gives character block 3 << 2 = 0x000C, because the first
// matching bank wins over bank 4. The screen's size picks bits 14 and 15, its fourth flag adds
// 0x0080, and an unmatched or empty path adds no character block.
TEST(PreviewRegisters, BgControlWordFollowsTheScreenInTheSlot) {
  // Bank paths are matched without regard to case, and banks 1 and 4 hold the same file.
  const std::array<std::string, 5> banks = {"/c/a.acg", "/c/B.acg", "", "", "/c/B.acg"};
  struct Case {
    const char* what;
    PreviewScreenShape shape;
    bool open;
    uint16_t expected;
  } cases[] = {
      // BG1: priority 2, mosaic, screen block 29; character block of bank 1 (3).
      {"64 x 32 text", {64, 32, false, false, "/C/b.ACG"}, true, 0x4000 | 0x1D00 | 0x0040 | 0x000C | 0x0002},
      {"32 x 64 text", {32, 64, false, true, "/c/a.acg"}, true, 0x8000 | 0x1D00 | 0x0040 | 0x0080 | 0x0000 | 0x0002},
      {"64 x 64 rotation", {64, 64, true, true, "/c/none.acg"}, true, 0x8000 | 0x1D00 | 0x0040 | 0x0080 | 0x0002},
      {"128 rotation", {128, 128, true, true, ""}, true, 0xC000 | 0x1D00 | 0x0040 | 0x0080 | 0x0002},
      {"16 rotation", {16, 16, true, true, ""}, true, 0x1D00 | 0x0040 | 0x0080 | 0x0002},
      {"no screen open", {64, 64, false, true, "/c/a.acg"}, false, 0x1D00 | 0x0040 | 0x0002},
  };
  PreviewSettings s;
  s.bgEnabled[1] = 1;
  s.bgPriority[1] = 2;
  s.bgMosaic[1] = 1;
  // Bank 1 is given block 3, so a match shows as 0x000C.
  s.characterBlocks = {0, 3, 2, 1, 4};
  for (const Case& c : cases) {
    const uint16_t w = BgControlWord(s, 1, c.open ? &c.shape : nullptr, banks);
    EXPECT_EQ(w, c.expected) << c.what << std::hex << " got " << w;
  }
  // The 64 x 32 text screen: bit 14 set, bit 15 clear.
  EXPECT_EQ(BgControlWord(s, 1, &cases[0].shape, banks) & 0xC000, 0x4000);
  s.bgEnabled[1] = 0;
  EXPECT_EQ(BgControlWord(s, 1, &cases[0].shape, banks), 0) << "a hidden background";
}

TEST(PreviewRegisters, EffectWordsInTheirOrder) {
  PreviewSettings s;
  s.window0 = {0x110, 0x22, 0x33, 0x44};  // edges keep their low 8 bits
  s.window1 = {1, 2, 3, 4};
  s.window0Inside = {1, 0, 0, 0, 0, 1};
  s.window1Inside = {0, 1, 0, 0, 1, 0};
  s.windowOutside = {0, 0, 1, 0, 0, 0};
  s.objWindowContents = {0, 0, 0, 1, 0, 0};
  s.mosaicBgWidth = 1;
  s.mosaicBgHeight = 2;
  s.mosaicObjWidth = 3;
  s.mosaicObjHeight = 0x14;
  s.firstTarget = {1, 1, 0, 0, 0, 0};   // backdrop, BG0
  s.secondTarget = {0, 0, 0, 0, 0, 1};  // OBJ
  s.blendEffect = 2;
  s.blendA = 33;
  s.blendB = 16;
  s.brightnessY = 7;
  const auto w = EffectWords(s);
  // Window 0's edges 0x110 and 0x22 pack as 0x1022. The inside flags give 0x21 and 0x12, making
  // 0x1221, and the mosaic sizes 1, 2, 3 and 0x14 pack one per nibble as 0x4321. Effect 2 adds
  // 0x80 to the first targets' 0x21 to give 0xA1, and blend 33 keeps its low five bits, 1, beside
  // 16 in 0x1001.
  const std::array<uint16_t, 11> expected = {0x1022, 0x0102, 0x3344, 0x0304, 0x1221, 0x0804,
                                             0x4321, 0,      0x10A1, 0x1001, 0x0007};
  EXPECT_EQ(w, expected);
}
