/*
 * Runs zqcad end to end. Each test builds input files in a fresh temporary folder, usually by
 * saving a CCadDoc under a ScopedScriptedPlatform, then calls RunZqcad and checks the exit status,
 * standard output, standard error and any file written. Covered are info, convert between .acg,
 * .cgx and bitmaps, render to PNG, and the fixed error texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "chardata/CharacterFile.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "framework/CScriptedPlatform.h"
#include "support/TempFolder.h"

using namespace zq;

TEST(ZqcadCharacters, InfoCountsTheKindsOfCharacters) {
  test::TempFolder folder{"zqcli"};
  std::string dir = folder.Path();
  ScopedScriptedPlatform platform;
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(3));  // columns 0-15 8-bit, the rest empty
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/e.acg"));
  CliResult r = RunZqcad({"info", dir + "/e.acg"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  // Together the counts give 1024 characters.
  EXPECT_NE(r.out.find("characters: 0 4-bit, 512 8-bit, 512 empty"), std::string::npos) << r.out;
}

TEST(ZqcadCharacters, ConvertWritesTheTrailerAndKeepsTheCharacters) {
  test::TempFolder folder{"zqcli"};
  std::string dir = folder.Path();
  ScopedScriptedPlatform platform;
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(2));
  doc.Bank().SetPixelEx(3, 4, 0x53, false);
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/in.acg"));
  CliResult r = RunZqcad({"convert", dir + "/in.acg", dir + "/out.acg"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes out;
  ASSERT_EQ(ReadWholeFile(dir + "/out.acg", out), ReadResult::Ok);
  // 32 768 pixel bytes, 1024 attributes, LINK with an empty path, VER and END.
  EXPECT_EQ(out.size(), 32768u + 1024u + 10u + 16u + 8u);
  CCharBank back;
  // The loader's result is compared with 2, the value passed to CreateNew.
  ASSERT_EQ(LoadCharacterFile(back, dir + "/out.acg"), 2);
  EXPECT_EQ(back.GetPixel(3, 4), 0x53);
}

TEST(ZqcadCharacters, ErrorsGoToStandardErrorWithTheFixedTexts) {
  test::TempFolder folder{"zqcli"};
  std::string dir = folder.Path();
  CliResult missing = RunZqcad({"info", dir + "/none.acg"}, dir);
  EXPECT_NE(missing.status, 0);
  // A missing input names its path in brackets, and the output must match exactly.
  EXPECT_EQ(missing.err, "[" + dir + "/none.acg] is not found.\n");

  ASSERT_TRUE(WriteFileAtomic(dir + "/junk.acg", Bytes(100, 0x11)));
  CliResult junk = RunZqcad({"info", dir + "/junk.acg"}, dir);
  EXPECT_NE(junk.status, 0);
  // An unreadable file writes nothing to standard output.
  EXPECT_TRUE(junk.out.empty()) << junk.out;
  EXPECT_NE(junk.err.find("This file is in an unknown format and cannot be read.\n"), std::string::npos) << junk.err;

  CliResult ext = RunZqcad({"info", dir + "/x.xyz"}, dir);
  EXPECT_NE(ext.status, 0);
  EXPECT_NE(ext.err.find("not supported"), std::string::npos);

  // Running with no arguments must exit with status 2.
  EXPECT_EQ(RunZqcad({}, dir).status, 2);
}

namespace {
// A 24-bit bitmap file of w x h pixels, every pixel `rgb`.
Bytes Bitmap24(int w, int h, uint32_t rgb) {
  // Rows are padded to a multiple of 4 bytes. For w = 300 a row is 900 bytes, which needs no
  // padding.
  int stride = (w * 3 + 3) / 4 * 4;
  Bytes b;
  ByteWriter wr(b);
  wr.U8('B');
  wr.U8('M');
  // The file size is the 54 header bytes plus all the rows.
  wr.U32(uint32_t(54 + stride * h));
  wr.U32(0);
  wr.U32(54);
  wr.U32(40);
  wr.U32(uint32_t(w));
  wr.U32(uint32_t(h));
  wr.U16(1);
  wr.U16(24);
  // Six zero fields complete the 40-byte BITMAPINFOHEADER, leaving the image uncompressed.
  for (int i = 0; i < 6; ++i) wr.U32(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixels are stored blue first, then green, then red.
      wr.U8(uint8_t(rgb));
      wr.U8(uint8_t(rgb >> 8));
      wr.U8(uint8_t(rgb >> 16));
    }
    wr.Fill(0, size_t(stride - w * 3));
  }
  return b;
}
}  // namespace

TEST(ZqcadCharacters, CgxRoundTripAndBitmapImport) {
  test::TempFolder folder{"zqcli"};
  std::string dir = folder.Path();
  {
    ScopedScriptedPlatform platform;
    CCadDoc doc;
    ASSERT_TRUE(doc.CreateNew(2));
    doc.Bank().SetPixelEx(9, 1, 0x27, false);
    ASSERT_TRUE(doc.OnSaveDocument(dir + "/a.acg"));
  }
  ASSERT_EQ(RunZqcad({"convert", dir + "/a.acg", dir + "/a.cgx"}, dir).status, 0);
  // The .cgx round trip must keep the pixel at (9, 1).
  ASSERT_EQ(RunZqcad({"convert", dir + "/a.cgx", dir + "/b.acg"}, dir).status, 0);
  {
    ScopedScriptedPlatform platform;
    CCadDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir + "/b.acg"));
    EXPECT_EQ(back.Bank().GetPixel(9, 1), 0x27);
  }
  ASSERT_TRUE(WriteFileAtomic(dir + "/pic.bmp", Bitmap24(300, 10, 0xFFFFFF)));
  // Only success and the reported type are checked for the 300 by 10 white bitmap.
  CliResult bmp = RunZqcad({"convert", dir + "/pic.bmp", dir + "/pic.acg", "--wrap"}, dir);
  EXPECT_EQ(bmp.status, 0) << bmp.err;
  CliResult info = RunZqcad({"info", dir + "/pic.acg"}, dir);
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("type: character"), std::string::npos);
}

TEST(ZqcadCharacters, RenderWritesTheViewsPicture) {
  test::TempFolder folder{"zqcli"};
  std::string dir = folder.Path();
  {
    ScopedScriptedPlatform platform;
    CCadDoc doc;
    ASSERT_TRUE(doc.CreateNew(2));
    ASSERT_TRUE(doc.OnSaveDocument(dir + "/a.acg"));
  }
  CliResult r = RunZqcad({"render", dir + "/a.acg", dir + "/a.png", "--zoom", "2", "--grid"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes png;
  ASSERT_EQ(ReadWholeFile(dir + "/a.png", png), ReadResult::Ok);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(DecodePng(png, w, h, px));
  EXPECT_EQ(w, 513);  // 256 x 2 + the closing grid line
  EXPECT_EQ(h, 513);
  EXPECT_EQ(px[0], 0x00FF00u);              // the character grid
  // px[w + 1] is row 1, column 1, the first pixel inside character 0.
  EXPECT_EQ(px[size_t(w) + 1], 0x000000u);  // colour 0 of the default greys
  // Zoom 40 is refused, and so is a missing palette file.
  EXPECT_NE(RunZqcad({"render", dir + "/a.acg", dir + "/b.png", "--zoom", "40"}, dir).status, 0);
  EXPECT_NE(RunZqcad({"render", dir + "/a.acg", dir + "/b.png", "--palette", dir + "/none.acl"}, dir).status, 0);
}
