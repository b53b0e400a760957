/*
 * Tests run zqcad info, convert and render on screen files, using the files ScreenFiles writes
 * into a temporary folder. That fixture is a character file with one painted character, a palette
 * file, and a 32 x 32 screen linked to the character file. The tests check info's lines for the
 * new and the legacy 8192-byte format, and convert into .asc from both formats. They also check
 * that render draws the cells through the linked characters and palette, or through a --palette
 * file instead, and the fixed error texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "CliScreens.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "framework/CScriptedPlatform.h"
#include "palette/PaletteColor.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

using namespace zq;
using zq::test::Cell;

namespace {

// A character file whose character 1 is colour 5 throughout, a palette file whose entry 0x25
// is pure red, and a 32 x 32 screen linked to them with character 1 in palette 2 at (1, 1).
struct ScreenFiles {
  // Members initialise in declaration order, so the folder must come first for dir and the three
  // paths to be built from it.
  test::TempFolder folder{"zqscrcli"};
  std::string dir = folder.Path();
  std::string acg = dir + "/chars.acg";
  std::string acl = dir + "/colours.acl";
  std::string asc = dir + "/map.asc";

  // linkPalette false: the character file names no palette.
  explicit ScreenFiles(bool linkPalette = true) {
    ScopedScriptedPlatform platform;
    Bytes palette(512, 0);
    // Entry 0x25 is palette 2, colour 5 (2*16 + 5 = 37), the colour that character 1 shows in cell
    // (1, 1).
    PutLE16(&palette[2 * 0x25], 0x001F);
    EXPECT_TRUE(WriteFileAtomic(acl, palette));
    CCadDoc chars;
    EXPECT_TRUE(chars.CreateNew(2));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) chars.Bank().SetPixelEx(8 + x, y, 5, true);
    if (linkPalette) chars.SetRelatedPalette(acl);
    EXPECT_TRUE(chars.OnSaveDocument(acg));
    CScrDoc screen;
    EXPECT_TRUE(screen.SetModes(32, 32, false, 2));
    screen.SetLinkPath(0, acg);
    screen.SetCell(1, 1, Cell(1, 2));
    // Character 0x3A was never painted, and palette 7's entries are all zero, so this cell renders
    // black. It is also the highest character info reports.
    screen.SetCell(2, 1, Cell(0x3A, 7));
    EXPECT_TRUE(screen.WriteScreenFile(asc));
  }
};

}  // namespace

TEST(ZqcadScreens, InfoDescribesScreenAndLegacyFiles) {
  ScreenFiles f;
  CliResult r = RunZqcad({"info", f.asc}, f.dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // Two of the 32 x 32 = 1024 cells are set.
  for (const char* line :
       {"type: screen\n", "version: 3\n", "stored link: chars.acg\n", "size: 32 x 32 cells (256 x 256 pixels)\n",
        "mode: text, 4bit\n", "cells: 2 set, 1022 clear\n", "highest character: 03A\n", "screen blocks: 1\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
  EXPECT_NE(r.out.find("link: " + f.acg + "\n"), std::string::npos) << r.out;

  // 8192 bytes hold 4096 words, read as 64 x 64 cells. Info counts every one of them as set, even
  // the zero words.
  Bytes scr(8192, 0);
  PutLE16(&scr[2 * 1024], 529);
  ASSERT_TRUE(WriteFileAtomic(f.dir + "/old.scr", scr));
  r = RunZqcad({"info", f.dir + "/old.scr"}, f.dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("size: 64 x 64 cells"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cells: 4096 set, 0 clear"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("highest character: 031"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("saves as: " + f.dir + "/old.asc"), std::string::npos) << r.out;
}

TEST(ZqcadScreens, ConvertWritesAscFromBothFormats) {
  ScreenFiles f;
  Bytes scr(8192, 0);
  // Only this one word is non-zero, so the read-back cell (32, 32) shows where and how a legacy
  // word lands.
  PutLE16(&scr[2 * 3072], uint16_t(17 | 3 << 10));
  ASSERT_TRUE(WriteFileAtomic(f.dir + "/old.scr", scr));
  CliResult r = RunZqcad({"convert", f.dir + "/old.scr", f.dir + "/new.asc"}, f.dir);
  ASSERT_EQ(r.status, 0) << r.err;
  ScopedScriptedPlatform platform;
  CScrDoc back;
  ASSERT_TRUE(back.ReadScreenFile(f.dir + "/new.asc"));
  EXPECT_EQ(back.Cell(32, 32), Cell(33, 3));

  r = RunZqcad({"convert", f.asc, f.dir + "/copy.asc"}, f.dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes a, b;
  ASSERT_EQ(ReadWholeFile(f.asc, a), ReadResult::Ok);
  ASSERT_EQ(ReadWholeFile(f.dir + "/copy.asc", b), ReadResult::Ok);
  // Because the copy is in the same folder, the stored relative link, and with it every byte,
  // stays the same.
  EXPECT_EQ(a, b);  // same folder: the same relative link, byte for byte
}

TEST(ZqcadScreens, RenderComposesWithTheLinkedCharactersAndPalette) {
  ScreenFiles f;
  CliResult r = RunZqcad({"render", f.asc, f.dir + "/map.png", "--zoom", "2"}, f.dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes png;
  ASSERT_EQ(ReadWholeFile(f.dir + "/map.png", png), ReadResult::Ok);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(DecodePng(png, w, h, px));
  // At zoom 2 each cell is 16 pixels. Pixel (20, 20) therefore lies in cell (1, 1), and pixel (40,
  // 20) lies in cell (2, 1).
  ASSERT_EQ(w, 512);
  ASSERT_EQ(h, 512);
  EXPECT_EQ(px[size_t(20) * 512 + 20], 0xFF0000u);  // cell (1, 1): palette 2, colour 5
  EXPECT_EQ(px[size_t(20) * 512 + 40], 0u);         // cell (2, 1): black in this palette
}

TEST(ZqcadScreens, RenderTakesTheGivenPalette) {
  // The --palette file must be used whether or not the character file names a related palette.
  for (bool linkPalette : {true, false}) {
    ScreenFiles f(linkPalette);
    Bytes green(512, 0);
    PutLE16(&green[2 * 0x25], 0x03E0);
    ASSERT_TRUE(WriteFileAtomic(f.dir + "/green.acl", green));
    CliResult r = RunZqcad({"render", f.asc, f.dir + "/map.png", "--palette", f.dir + "/green.acl"}, f.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes png;
    ASSERT_EQ(ReadWholeFile(f.dir + "/map.png", png), ReadResult::Ok);
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(DecodePng(png, w, h, px));
    ASSERT_EQ(w, 256);
    const PaletteColor c = ExpandColor(0x03E0);
    // The expanded colour's lowest and third bytes are swapped to match the form of the decoded
    // pixels, while the middle byte stays in place.
    const uint32_t want = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    // At zoom 1 each cell is 8 pixels, so pixel (10, 10) is in cell (1, 1).
    EXPECT_EQ(px[size_t(10) * 256 + 10], want) << "linked palette: " << linkPalette;  // cell (1, 1)
    EXPECT_EQ(px[size_t(10) * 256 + 20], 0u) << "linked palette: " << linkPalette;    // cell (2, 1)

    const std::string none = f.dir + "/none.acl";
    // A missing --palette file stops the render with the bracketed not-found text, and no picture
    // is written.
    r = RunZqcad({"render", f.asc, f.dir + "/other.png", "--palette", none}, f.dir);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "[" + none + "] is not found.\n");
    EXPECT_FALSE(FileExists(f.dir + "/other.png"));
  }
}

TEST(ZqcadScreens, ErrorsUseTheFixedTexts) {
  test::TempFolder folder{"zqscrcli"};
  const std::string dir = folder.Path();
  CliResult missing = RunZqcad({"info", dir + "/none.asc"}, dir);
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.err, "[" + dir + "/none.asc] is not found.\n");
  ASSERT_TRUE(WriteFileAtomic(dir + "/junk.asc", Bytes(100, 0x11)));
  CliResult junk = RunZqcad({"convert", dir + "/junk.asc", dir + "/out.asc"}, dir);
  EXPECT_NE(junk.status, 0);
  EXPECT_NE(junk.err.find("This file is in an unknown format and cannot be read.\n"), std::string::npos) << junk.err;
  EXPECT_FALSE(FileExists(dir + "/out.asc"));
  // Writing the legacy .scr format is refused with "not supported".
  CliResult scr = RunZqcad({"convert", dir + "/junk.asc", dir + "/out.scr"}, dir);
  EXPECT_NE(scr.err.find("not supported"), std::string::npos) << scr.err;
}
