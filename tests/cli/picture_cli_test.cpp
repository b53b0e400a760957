// zqcad with pictures: PNG and bitmaps into characters, characters, screens and OBJs out as
// indexed PNG, palettes out and in as swatches, and the help.
#include <gtest/gtest.h>

#include "CliRun.h"
#include "CliScreens.h"
#include "chardata/BitmapImportSource.h"
#include "chardata/CCharPainter.h"
#include "chardata/CharacterFile.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "framework/CDrawContext.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSurface.h"
#include "obj/CObjDoc.h"
#include "palette/CDclTypeDoc.h"
#include "palette/PaletteColor.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// This is the fixed text printed after the file name and a blank line when an input cannot be read
// in any known format.
constexpr const char* kUnknown = "This file is in an unknown format and cannot be read.";

// The decoder's result is not checked. An unreadable or undecodable file yields whatever the
// picture holds, and that shows up later as failed field checks.
PngPicture ReadPicture(const std::string& path) {
  Bytes file;
  PngPicture picture;
  if (ReadWholeFile(path, file) == ReadResult::Ok) DecodePngPicture(file.data(), file.size(), picture);
  return picture;
}

// Returns only the decoded pixel values, in the form the tests compare with rendered views and
// expected colours. Width and height are dropped.
std::vector<uint32_t> Colours(const std::string& path) {
  Bytes file;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (ReadWholeFile(path, file) == ReadResult::Ok) DecodePng(file, w, h, pixels);
  return pixels;
}

// 0xRRGGBB of a picture's colour as the import lists it and a palette file keeps it.
uint32_t Reduced(uint32_t c) {
  // Turns the three 8-bit channels into a colour key and a PaletteColor, packs that into the
  // 16-bit stored word and expands it again. The result therefore carries the precision lost in
  // the 16-bit form, so it can be compared with what export and palette files hold.
  const PaletteColor p = KeyToPaletteColor(ColourKey(int(c >> 16), int((c >> 8) & 255), int(c & 255)));
  return ColorTableEntry(ExpandColor(PackColor(p)));
}

std::vector<uint32_t> SixteenColours() {
  std::vector<uint32_t> table;
  // Entry i has red i*16, green 255 - i*16 and blue i*8, so all sixteen differ; for example, i = 1
  // gives 0x10EF08.
  for (int i = 0; i < 16; ++i) table.push_back(uint32_t((i * 16) << 16 | (255 - i * 16) << 8 | (i * 8)));
  return table;
}

// Reads the whole 256 x 256 bank row by row, so two banks compare with one vector equality.
std::vector<int> BankPixels(const CCharBank& bank) {
  std::vector<int> v;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) v.push_back(bank.GetPixel(x, y));
  return v;
}

}  // namespace

TEST(ZqcadPictures, SixteenColourPictureRoundTripsThroughExportAndImport) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  const int w = 64, h = 40;
  std::vector<uint8_t> indices(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) indices[size_t(y * w + x)] = uint8_t((x / 3 + y * 5) % 16);
  const std::vector<uint32_t> colours = SixteenColours();
  ASSERT_TRUE(WriteIndexedPngFile(dir + "/pic.png", w, h, indices.data(), w, colours.data(), 16, nullptr, 4));

  // --palette-out keeps the picture's colours in pic.acl. The exported picture's palette is later
  // checked against those colours after reduction.
  CliResult in = RunZqcad({"convert", dir + "/pic.png", dir + "/pic.acg", "--palette-out", dir + "/pic.acl"}, dir);
  ASSERT_EQ(in.status, 0) << in.err;
  CliResult out = RunZqcad({"render", dir + "/pic.acg", dir + "/out.png"}, dir);
  ASSERT_EQ(out.status, 0) << out.err;

  // The exported picture: the same numbers with the kept colours as its palette.
  const PngPicture picture = ReadPicture(dir + "/out.png");
  // A character bank renders at its full 256 x 256 size. Every pixel outside the 64 x 40 source
  // area must come back as index 0.
  ASSERT_EQ(picture.width, 256);
  ASSERT_EQ(picture.height, 256);
  EXPECT_EQ(picture.indexedBits, 4);
  ASSERT_EQ(picture.palette.size(), 16u);
  // The palette holds the colours after the 16-bit round trip, so they are compared through
  // Reduced rather than with the originals.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(picture.palette[size_t(i)], Reduced(colours[size_t(i)])) << i;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(picture.indices[size_t(y * 256 + x)], x < w && y < h ? indices[size_t(y * w + x)] : 0) << x << "," << y;

  // Imported again it gives the same characters.
  CliResult back = RunZqcad({"convert", dir + "/out.png", dir + "/back.acg"}, dir);
  ASSERT_EQ(back.status, 0) << back.err;
  ScopedScriptedPlatform platform;
  CCharBank first, second;
  // The 2 returned is the bank kind that both character files must report.
  ASSERT_EQ(LoadCharacterFile(first, dir + "/pic.acg"), 2);
  ASSERT_EQ(LoadCharacterFile(second, dir + "/back.acg"), 2);
  EXPECT_EQ(BankPixels(first), BankPixels(second));
  // Equal pixels alone would not catch a different palette or bit mode per cell, so all 32 x 32
  // attribute cells are compared too.
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      ASSERT_EQ(first.Attr(column, row).bitMode, second.Attr(column, row).bitMode);
      ASSERT_EQ(first.Attr(column, row).palette, second.Attr(column, row).palette);
    }
}

TEST(ZqcadPictures, EightBitBanksRoundTripAndRenderAsTheViewShowsThem) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  {
    ScopedScriptedPlatform platform;
    CCadDoc doc;
    // Kind 6 is the kind --full imports produce. The pattern (x*7 + y*3) & 255 reaches every 8-bit
    // value, because 7 is odd.
    ASSERT_TRUE(doc.CreateNew(6));
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) doc.Bank().SetPixelEx(x, y, (x * 7 + y * 3) & 255, false);
    // The block ends the scripted platform and the document before the command line reads the
    // saved file.
    ASSERT_TRUE(doc.OnSaveDocument(dir + "/full.acg"));
  }
  ASSERT_EQ(RunZqcad({"render", dir + "/full.acg", dir + "/full.png"}, dir).status, 0);
  ASSERT_EQ(RunZqcad({"render", dir + "/full.acg", dir + "/full24.png", "--rgb"}, dir).status, 0);
  // --full brings the 8-bit picture back as a kind 6 bank, which LoadCharacterFile confirms below.
  ASSERT_EQ(RunZqcad({"convert", dir + "/full.png", dir + "/back.acg", "--full"}, dir).status, 0);
  EXPECT_EQ(ReadPicture(dir + "/full.png").indexedBits, 8);
  EXPECT_EQ(ReadPicture(dir + "/full24.png").indexedBits, 0);

  ScopedScriptedPlatform platform;
  CCadDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(dir + "/full.acg"));
  CCharBank back;
  ASSERT_EQ(LoadCharacterFile(back, dir + "/back.acg"), 6);
  EXPECT_EQ(BankPixels(doc.Bank()), BankPixels(back));
  // Both pictures show what the character view paints at zoom 1 without its grid.
  CSurface surface(256, 256);
  CDrawContext dc(surface);
  CharPaintScene scene;
  scene.bank = &doc.Bank();
  scene.zoom = 1;
  scene.gridOn = false;
  CCharPainter().Paint(dc, scene);
  std::vector<uint32_t> view(surface.Data(), surface.Data() + 256 * 256);
  EXPECT_EQ(Colours(dir + "/full.png"), view);
  EXPECT_EQ(Colours(dir + "/full24.png"), view);
}

TEST(ZqcadPictures, ScreensAndObjsRenderIndexedAndAsColour) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  {
    ScopedScriptedPlatform platform;
    CCadDoc chars;
    ASSERT_TRUE(chars.CreateNew(2));
    // Character 1 occupies pixels 8 to 15 of rows 0 to 7. It gets colours (x+y) % 16, so it is not
    // a single flat colour.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) chars.Bank().SetPixelEx(8 + x, y, (x + y) % 16, true);
    ASSERT_TRUE(chars.OnSaveDocument(dir + "/chars.acg"));
    CScrDoc screen;
    ASSERT_TRUE(screen.SetModes(32, 32, false, 2));
    screen.SetLinkPath(0, dir + "/chars.acg");
    screen.SetCell(1, 1, test::Cell(1, 2));
    ASSERT_TRUE(screen.WriteScreenFile(dir + "/map.asc"));
    CObjDoc obj;
    obj.SetBankPath(0, dir + "/chars.acg");
    ObjEntry e;
    e.charNo = 1;
    obj.AppendEntry(0, e, 0, 0);
    ASSERT_TRUE(obj.OnSaveDocument(dir + "/sprites.aob"));
  }
  for (const char* in : {"/map.asc", "/sprites.aob"}) {
    SCOPED_TRACE(in);
    // At the same zoom, the indexed output must be 8-bit with a full 256-entry palette and decode
    // to the same pixels as the --rgb output.
    ASSERT_EQ(RunZqcad({"render", dir + in, dir + "/i.png", "--zoom", "3"}, dir).status, 0);
    ASSERT_EQ(RunZqcad({"render", dir + in, dir + "/c.png", "--zoom", "3", "--rgb"}, dir).status, 0);
    const PngPicture indexed = ReadPicture(dir + "/i.png");
    EXPECT_EQ(indexed.indexedBits, 8);
    EXPECT_EQ(indexed.palette.size(), 256u);
    EXPECT_EQ(ReadPicture(dir + "/c.png").indexedBits, 0);
    const std::vector<uint32_t> colours = Colours(dir + "/i.png");
    EXPECT_EQ(colours, Colours(dir + "/c.png"));
    // Something of the character was drawn, not only the background.
    ASSERT_FALSE(colours.empty());
    // If every pixel matched the first one, only the background would have been drawn.
    EXPECT_NE(std::count(colours.begin(), colours.end(), colours[0]), long(colours.size()));
  }
}

TEST(ZqcadPictures, ConvertTakesTheImportOptionsForPng) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  // 300 columns is wider than a 256-pixel bank. Values run 1 to 200, so none of them is 0.
  const int w = 300, h = 10;
  std::vector<uint8_t> values(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) values[size_t(y * w + x)] = uint8_t(1 + (x + y) % 200);
  std::vector<uint32_t> table(256);
  for (int i = 0; i < 256; ++i) table[size_t(i)] = uint32_t(i * 0x010101);
  ASSERT_TRUE(WriteIndexedPngFile(dir + "/wide.png", w, h, values.data(), w, table.data(), 256));
  // A character file names a normal bank kind 2 whatever its characters; the picture's 8 bits
  // show in the characters' mode.
  struct Case {
    std::vector<std::string> options;
    int kind;
    int x, y;  // a bank pixel and the picture pixel it holds
    int sx, sy;
  };
  // Without --wrap the pixel sits at the same coordinates. With --wrap, the expected positions put
  // image cell n of the first cell row at bank column n % 16, row n / 16: 17 goes to (1, 1) and 37
  // to (5, 2).
  const Case cases[] = {
      {{}, 2, 100, 5, 100, 5},
      {{"--wrap"}, 2, 8 * 1 + 2, 8 * 1 + 3, 8 * 17 + 2, 3},  // image cell 17 in bank cell (1, 1)
      {{"--full"}, 6, 200, 9, 200, 9},
      {{"--full", "--wrap"}, 6, 8 * 5 + 1, 8 * 2 + 1, 8 * 37 + 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"convert", dir + "/wide.png", dir + "/wide.acg"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliResult r = RunZqcad(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    ScopedScriptedPlatform platform;
    CCharBank bank;
    // Cell (0, 0) must have bit mode 3 in every case, whether the bank is kind 2 or kind 6.
    ASSERT_EQ(LoadCharacterFile(bank, dir + "/wide.acg"), c.kind);
    EXPECT_EQ(bank.Attr(0, 0).bitMode, 3);
    EXPECT_EQ(bank.GetPixel(c.x, c.y), values[size_t(c.sy * w + c.sx)]) << c.x << "," << c.y;
  }
}

TEST(ZqcadPictures, PaletteOutKeepsThePicturesColoursInALinkedFile) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  // The 3 x 2 picture's top row is colours 0, 1, 2 and its bottom row is 1, 0, 0.
  const uint32_t colours[3] = {0xFF0000, 0x00FF80, 0x202040};
  const uint32_t pixels[6] = {colours[0], colours[1], colours[2], colours[1], colours[0], colours[0]};
  ASSERT_TRUE(WritePngFile(dir + "/pic.png", 3, 2, pixels, 3));
  // The same picture as a bitmap, through the clipboard form of a packed bitmap.
  Bytes packed(40, 0), file;
  // This follows the standard bitmap info header: size 40, width 3, height 2, one plane, 24 bits
  // per pixel. Rows are stored bottom-up with bytes in blue-green-red order, and each 9-byte row
  // is padded with 3 zero bytes to reach 12.
  PutLE32(packed.data(), 40);
  PutLE32(packed.data() + 4, 3);
  PutLE32(packed.data() + 8, 2);
  PutLE16(packed.data() + 12, 1);
  PutLE16(packed.data() + 14, 24);
  for (int y = 1; y >= 0; --y) {
    for (int x = 0; x < 3; ++x) {
      const uint32_t c = pixels[y * 3 + x];
      packed.insert(packed.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
    packed.insert(packed.end(), 3, 0);
  }
  // FileFromPacked turns the packed header and pixels into the bytes of a .bmp file.
  ASSERT_TRUE(BitmapImportSource::FileFromPacked(packed.data(), packed.size(), file));
  ASSERT_TRUE(WriteFileAtomic(dir + "/pic.bmp", file));

  for (const char* picture : {"/pic.png", "/pic.bmp"}) {
    // With or without --colours, from the PNG or from the bitmap, the kept palette must be the
    // same.
    for (bool coloursFlag : {true, false}) {
      SCOPED_TRACE(std::string(picture) + (coloursFlag ? " --colours" : ""));
      const std::string acl = dir + "/kept.acl", acg = dir + "/kept.acg";
      std::vector<std::string> args{"convert", dir + picture, acg, "--palette-out", acl};
      if (coloursFlag) args.push_back("--colours");
      CliResult r = RunZqcad(args, dir);
      ASSERT_EQ(r.status, 0) << r.err;
      {
        ScopedScriptedPlatform platform;
        CDclTypeDoc palette;
        ASSERT_TRUE(palette.OpenPaletteFile(acl));
        // Entries 0 to 2 hold the reduced colours in the order of the colours array, which is also
        // their first-seen order in the top row. Every later entry must be 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ColorTableEntry(palette.Color(i)), Reduced(colours[i])) << i;
        for (int i = 3; i < 256; ++i) ASSERT_EQ(palette.Color(i), 0u) << i;
      }
      CliResult info = RunZqcad({"info", acg}, dir);
      // The character file records the kept palette as its related palette, and info prints it.
      EXPECT_NE(info.out.find("related palette: " + acl), std::string::npos) << info.out;
      // Rendered with the kept colours.
      ASSERT_EQ(RunZqcad({"render", acg, dir + "/kept.png", "--rgb"}, dir).status, 0);
      const std::vector<uint32_t> shown = Colours(dir + "/kept.png");
      ASSERT_EQ(shown.size(), 256u * 256u);
      // shown[1] is pixel (1, 0), which is colour 1. shown[258] is pixel (2, 1), which is colour
      // 0.
      EXPECT_EQ(shown[1], Reduced(colours[1]));
      EXPECT_EQ(shown[256 + 2], Reduced(colours[0]));
    }
  }
  // Refusals name the file and the reason, and write nothing.
  CliResult notPicture = RunZqcad({"convert", dir + "/kept.acg", dir + "/x.acg", "--palette-out", dir + "/x.acl"}, dir);
  EXPECT_EQ(notPicture.status, 2);
  EXPECT_NE(notPicture.err.find(dir + "/kept.acg"), std::string::npos) << notPicture.err;
  CliResult notAcl = RunZqcad({"convert", dir + "/pic.png", dir + "/x.acg", "--palette-out", dir + "/x.txt"}, dir);
  EXPECT_EQ(notAcl.status, 2);
  EXPECT_NE(notAcl.err.find(dir + "/x.txt"), std::string::npos) << notAcl.err;
  EXPECT_FALSE(FileExists(dir + "/x.acg"));
}

TEST(ZqcadPalettes, SwatchOutAndBackIn) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  Bytes acl(512);
  // Each word is (i*131 + 7) with the top bit masked off, so all 256 entries are ordinary colours
  // that vary.
  for (int i = 0; i < 256; ++i) PutLE16(&acl[size_t(2 * i)], uint16_t((i * 131 + 7) & 0x7FFF));
  ASSERT_TRUE(WriteFileAtomic(dir + "/p.acl", acl));
  ScopedScriptedPlatform platform;
  CDclTypeDoc doc;
  ASSERT_TRUE(doc.OpenPaletteFile(dir + "/p.acl"));

  ASSERT_EQ(RunZqcad({"convert", dir + "/p.acl", dir + "/p.png"}, dir).status, 0);
  const PngPicture swatch = ReadPicture(dir + "/p.png");
  // The swatch is 16 rows of palettes by 16 columns of entries in 8 x 8 blocks, each block holding
  // index p*16 + c. For example, p = 2, c = 3 at corner (0, 0) is index 2072 and must hold 35.
  ASSERT_EQ(swatch.width, 128);
  ASSERT_EQ(swatch.height, 128);
  EXPECT_EQ(swatch.indexedBits, 8);
  ASSERT_EQ(swatch.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(swatch.palette[size_t(i)], ColorTableEntry(doc.Color(i))) << i;
  for (int p = 0; p < 16; ++p)
    for (int c = 0; c < 16; ++c)
      for (auto [dx, dy] : {std::pair{0, 0}, {7, 7}, {3, 5}})
        ASSERT_EQ(swatch.indices[size_t((8 * p + dy) * 128 + 8 * c + dx)], p * 16 + c) << p << "," << c;

  // render draws the same swatch.
  ASSERT_EQ(RunZqcad({"render", dir + "/p.acl", dir + "/r.png"}, dir).status, 0);
  Bytes converted, rendered;
  ASSERT_EQ(ReadWholeFile(dir + "/p.png", converted), ReadResult::Ok);
  ASSERT_EQ(ReadWholeFile(dir + "/r.png", rendered), ReadResult::Ok);
  // Render of a palette file must write the very same bytes as convert to .png.
  EXPECT_EQ(converted, rendered);

  // Back in: from the indexed swatch and from a colour one of another size, the same file.
  ASSERT_EQ(RunZqcad({"convert", dir + "/p.png", dir + "/back.acl"}, dir).status, 0);
  // With --zoom 3 each entry becomes a 3-pixel square, giving a width of 48. The default swatch is
  // 128 wide, with 8-pixel squares.
  ASSERT_EQ(RunZqcad({"convert", dir + "/p.acl", dir + "/rgb.png", "--rgb", "--zoom", "3"}, dir).status, 0);
  EXPECT_EQ(ReadPicture(dir + "/rgb.png").width, 48);
  ASSERT_EQ(RunZqcad({"convert", dir + "/rgb.png", dir + "/back2.acl"}, dir).status, 0);
  for (const char* name : {"/back.acl", "/back2.acl"}) {
    Bytes back;
    ASSERT_EQ(ReadWholeFile(dir + name, back), ReadResult::Ok);
    // Only the first 512 bytes are compared, so each read-back file must begin with the original
    // palette words.
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 512), acl) << name;
  }

  // A damaged picture, or one too small to be a swatch, names the file.
  ASSERT_TRUE(WriteFileAtomic(dir + "/bad.png", Bytes{0x89, 'P', 'N', 'G', 1, 2}));
  CliResult bad = RunZqcad({"convert", dir + "/bad.png", dir + "/bad.acl"}, dir);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, dir + "/bad.png\n\n" + kUnknown + "\n");
  const uint32_t dot = 0x123456;
  ASSERT_TRUE(WritePngFile(dir + "/dot.png", 1, 1, &dot, 1));
  CliResult small = RunZqcad({"convert", dir + "/dot.png", dir + "/dot.acl"}, dir);
  EXPECT_EQ(small.status, 1);
  EXPECT_NE(small.err.find(dir + "/dot.png"), std::string::npos);
  EXPECT_FALSE(FileExists(dir + "/bad.acl"));
  EXPECT_FALSE(FileExists(dir + "/dot.acl"));
}

TEST(ZqcadPictures, FailuresNameTheFileAndTheReason) {
  test::TempFolder folder{"zqpic"};
  const std::string dir = folder.Path();
  // cut.png is the first 40 bytes of a valid PNG. bitmap.png starts with a bitmap's "BM" under a
  // .png name. Both must get the same status-1 text from convert and from render.
  const uint32_t dot = 0;
  ASSERT_TRUE(WritePngFile(dir + "/ok.png", 1, 1, &dot, 1));
  Bytes ok;
  ASSERT_EQ(ReadWholeFile(dir + "/ok.png", ok), ReadResult::Ok);
  ASSERT_TRUE(WriteFileAtomic(dir + "/cut.png", Bytes(ok.begin(), ok.begin() + 40)));
  ASSERT_TRUE(WriteFileAtomic(dir + "/bitmap.png", Bytes{'B', 'M', 0, 0}));
  for (const char* name : {"/cut.png", "/bitmap.png"}) {
    for (const char* command : {"convert", "render"}) {
      SCOPED_TRACE(std::string(command) + " " + name);
      // The output extension is chosen from the command's first letter: .acg for convert and .png
      // for render.
      CliResult r = RunZqcad({command, dir + name, dir + "/out" + (command[0] == 'c' ? ".acg" : ".png")}, dir);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, dir + name + "\n\n" + kUnknown + "\n");
    }
  }
  CliResult missing = RunZqcad({"convert", dir + "/none.png", dir + "/none.acg"}, dir);
  EXPECT_EQ(missing.err, "[" + dir + "/none.png] is not found.\n");
  // Render accepts only a .png output, and --zoom 0 is rejected. Both are usage errors with status
  // 2.
  CliResult toBmp = RunZqcad({"render", dir + "/ok.png", dir + "/out.bmp"}, dir);
  EXPECT_EQ(toBmp.status, 2);
  EXPECT_EQ(toBmp.err, dir + "/out.bmp: render writes .png files.\n");
  CliResult zoom = RunZqcad({"render", dir + "/ok.png", dir + "/out.png", "--zoom", "0"}, dir);
  EXPECT_EQ(zoom.status, 2);
  EXPECT_NE(zoom.err.find("--zoom"), std::string::npos);
}

TEST(ZqcadHelp, EveryCommandDescribesEveryOption) {
  test::TempFolder folder{"zqhelp"};
  const std::string dir = folder.Path();
  // The overview must list each command indented by two spaces and followed by a space, and "help"
  // must print the same text.
  CliResult overview = RunZqcad({"--help"}, dir);
  EXPECT_EQ(overview.status, 0);
  for (const char* command : {"info", "convert", "render", "target", "preview"})
    EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  EXPECT_EQ(RunZqcad({"help"}, dir).out, overview.out);

  // Each command's own help page must contain every listed word. For convert that includes both
  // the --colours and --colors spellings.
  const std::pair<const char*, std::vector<std::string>> pages[] = {
      {"info", {"zqcad info FILE"}},
      {"convert",
       {"--colours", "--colors", "--palette-out", "--wrap", "--full", "--palette", "--zoom", "--rgb",
        "--link=", ".png"}},
      {"render", {"--zoom", "--rgb", "--palette", "--grid", "--seq", "indexed", "swatch"}},
      {"target", {"list", "send", "read", "frame", "--device", "--no-start"}},
      {"preview", {"--frame"}},
  };
  for (const auto& [command, words] : pages) {
    CliResult page = RunZqcad({command, "--help"}, dir);
    EXPECT_EQ(page.status, 0) << command;
    EXPECT_TRUE(page.err.empty()) << command;
    for (const auto& word : words) EXPECT_NE(page.out.find(word), std::string::npos) << command << " " << word;
    EXPECT_EQ(RunZqcad({"help", command}, dir).out, page.out);
    // -h still prints the page when it comes after other arguments.
    EXPECT_EQ(RunZqcad({command, "some.acg", "-h"}, dir).out, page.out);
  }

  CliResult unknown = RunZqcad({"help", "paint"}, dir);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("\"paint\""), std::string::npos);
  // "--colour" is not accepted as an option, and the error quotes it followed by a space.
  CliResult misspelt = RunZqcad({"convert", dir + "/a.png", dir + "/a.acg", "--colour"}, dir);
  EXPECT_EQ(misspelt.status, 2);
  EXPECT_NE(misspelt.err.find("--colour "), std::string::npos) << misspelt.err;
}
