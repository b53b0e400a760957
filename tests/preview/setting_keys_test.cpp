/*
 * Checks the key:value lines that preview settings are saved as. A filled PreviewSettings must be
 * written as an exact text in a fixed order, and reading every line back through ApplyPreviewKey
 * must give the same text. Single keys must keep paths whole and leave fields alone when numbers
 * are missing. Sample supplies the filled settings, and Lines joins the PreviewKeyLines output
 * into one string so that two settings can be compared as text.
 */
#include <gtest/gtest.h>

#include "preview/PreviewSettingKeys.h"

using namespace zq;

namespace {

PreviewSettings Sample() {
  PreviewSettings s;
  s.workingDirectory = "/home/art/game";
  // Empty sources still get a line: C1 is written as "/0", the empty path followed by "/" and its
  // block. C4 is written as the bare path with no block.
  s.characterSources = {"/home/art/game/bg.acg", "", "", "", "/home/art/game/obj.acg"};
  s.characterBlocks = {1, 0, 2, 3, 4};
  s.screenSources[0] = "/home/art/game/title.asc";
  s.screenBlocks = {8, 29, 30, 31};
  s.bgEnabled = {1, 0, 0, 0};
  s.objSources[0] = "/home/art/game/hero.aob";
  s.objNumbers = {2, 0, 0, 0};
  s.objEnabled = {1, 0, 0, 0};
  s.bgPalette = "/home/art/game/bg.acl";
  s.objPalette = "/home/art/game/obj.acl";
  s.bgMode = 1;
  s.bgPriority = {3, 2, 1, 0};
  s.bgMosaic = {1, 0, 0, 1};
  s.mosaicBgHeight = 3;
  s.mosaicBgWidth = 4;
  s.mosaicObjHeight = 5;
  s.mosaicObjWidth = 6;
  // These are six-entry arrays. W0 joins window0Inside and windowOutside into twelve values, while
  // W1 carries window1Inside alone.
  s.objWindowContents = {1, 0, 1, 0, 1, 0};
  s.firstTarget = {0, 1, 0, 0, 0, 1};
  s.secondTarget = {1, 0, 1, 0, 0, 0};
  s.window0Inside = {1, 1, 0, 0, 1, 1};
  s.windowOutside = {0, 0, 1, 1, 0, 0};
  s.window1Inside = {0, 1, 0, 1, 0, 1};
  s.objWindowOn = 1;
  s.window0On = 1;
  s.blendA = 8;
  s.blendB = 9;
  s.brightnessY = 10;
  s.blendEffect = 1;
  s.window0 = {10, 200, 20, 140};
  s.window1 = {0, 255, 1, 2};
  return s;
}

// Each pair is joined with ":" and ended with a newline, so the order that PreviewKeyLines returns
// is part of the compared text.
std::string Lines(const PreviewSettings& s) {
  std::string out;
  for (const PreviewKeyLine& l : PreviewKeyLines(s)) out += l.key + ":" + l.value + "\n";
  return out;
}

}  // namespace

TEST(PreviewSettingKeys, WritesEveryKeyInOrderAndReadsItBack) {
  const PreviewSettings s = Sample();
  // S and O lines add the enable flag after the block or number, so screenBlocks[0]=8 and
  // bgEnabled[0]=1 give ".../title.asc/8,1". Ms follows the four bgMosaic flags with the four
  // mosaic sizes 3,4,5,6.
  EXPECT_EQ(Lines(s),
            "Wd:/home/art/game\nC0:/home/art/game/bg.acg/1\nC1:/0\nC2:/2\nC3:/3\nC4:/home/art/game/obj.acg\n"
            "S0:/home/art/game/title.asc/8,1\nS1:/29,0\nS2:/30,0\nS3:/31,0\n"
            "O0:/home/art/game/hero.aob/2,1\nO1:/0,0\nO2:/0,0\nO3:/0,0\n"
            "Cb:/home/art/game/bg.acl\nCo:/home/art/game/obj.acl\nBm:1\nPr:3,2,1,0\nMs:1,0,0,1,3,4,5,6\n"
            "Ow:1,0,1,0,1,0\nP1:0,1,0,0,0,1\nP2:1,0,1,0,0,0\nW0:1,1,0,0,1,1,0,0,1,1,0,0\nW1:0,1,0,1,0,1\n"
            "Cw:1,1,0\nCe:8,9,10,1\nWn:10,200,20,140,0,255,1,2\n");
  PreviewSettings back;
  for (const PreviewKeyLine& l : PreviewKeyLines(s)) EXPECT_TRUE(ApplyPreviewKey(back, l.key, l.value)) << l.key;
  EXPECT_EQ(Lines(back), Lines(s));
}

TEST(PreviewSettingKeys, PathsKeepTheirFoldersAndMissingNumbersKeepTheirFields) {
  struct Case {
    const char* key;
    const char* value;
    std::string expectPath;
    int expectBlock;
    int expectEnabled;
  };
  // Numbers are taken only from after the last "/", so a folder named 12 stays in the path.
  // Without numbers, slot 1 keeps block 29 and flag 0, which a fresh PreviewSettings holds.
  const Case cases[] = {
      {"S1", "/a/b/map.asc/12,1", "/a/b/map.asc", 12, 1},
      {"S1", "/a/b/map.asc/12", "/a/b/map.asc", 12, 0},  // enabled flag missing: kept
      {"S1", "/a/12/map.asc", "/a/12/map.asc", 29, 0},   // no numbers after the last "/"
      {"S1", "map.asc/7,1", "map.asc", 7, 1},
      {"S1", "", "", 29, 0},
  };
  for (const Case& c : cases) {
    PreviewSettings s;
    ASSERT_TRUE(ApplyPreviewKey(s, c.key, c.value));
    EXPECT_EQ(s.screenSources[1], c.expectPath) << c.value;
    EXPECT_EQ(s.screenBlocks[1], c.expectBlock) << c.value;
    EXPECT_EQ(s.bgEnabled[1], c.expectEnabled) << c.value;
  }
  PreviewSettings s;
  EXPECT_TRUE(ApplyPreviewKey(s, "Ce", "4,5"));
  EXPECT_EQ(s.blendA, 4);
  EXPECT_EQ(s.blendB, 5);
  EXPECT_EQ(s.brightnessY, 0);
  // Unknown names, slot numbers past the last slot, the empty key and a lowercase key are all
  // refused.
  for (const char* other : {"Speed", "C5", "S4", "X0", "", "c0"}) EXPECT_FALSE(ApplyPreviewKey(s, other, "1")) << other;
}
