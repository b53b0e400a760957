/*
 * Tests that BMP and PNG pictures are read into character banks and canvases with the expected
 * pixels, palettes and refusal messages. MakeBmp and EncodeRle build BMP files byte by byte, and
 * test::MakePng builds PNGs. The fixture writes each file into a temporary folder, and
 * ImportBitmapFile reads it back. Most tests compare three results: the bank kind returned, the
 * bank pixels and the 256-entry palette handed out. The scripted platform collects every message
 * the import shows, so the tests can require silence or one exact text. Later tests run
 * ImportGray, clipboard pastes and PNG input through the same paths and check them against
 * equivalent bitmaps.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "chardata/BitmapImport.h"
#include "chardata/BitmapImportSource.h"
#include "chardata/CCharBank.h"
#include "chardata/CCharClipboard.h"
#include "chardata/CgxImport.h"
#include "common/PngMaker.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Packs three 0-255 channels as 0xRRGGBB, for example Rgb(8, 0, 0) = 0x080000; this is the order
// MakeBmp expects in tables and 24-bit pixels.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Colours 0-3 of a grey current palette, red in the low byte.
const uint32_t kGreys[4] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};

// Describes the header fields MakeBmp writes; the defaults give an uncompressed, bottom-up, 24-bit
// file with a 40-byte info header and no colour table.
struct BmpShape {
  int width = 0;
  int height = 0;
  // Written as the bit count at info offset 14; it also chooses how MakeBmp packs each pixel into
  // a row.
  int bits = 24;
  std::vector<uint32_t> table;  // 0xRRGGBB
  // Stored as a negative height, which is how the format marks rows kept top row first.
  bool topDown = false;
  // Written unchanged at info offset 16; the tests use 1 and 2 with hand-made RLE8/RLE4 rows and 3
  // with masks.
  uint32_t compression = 0;
  // Both the first field of the info block and its length, so 108 or 124 reserves room that stays
  // zero apart from any masks.
  uint32_t headerSize = 40;
  // The colours-used field at info offset 32 (file offset 46); 0 leaves the table length to the
  // bit count.
  uint32_t used = 0;
  size_t gap = 0;               // bytes between the table and the rows
  std::vector<uint32_t> masks;  // bit fields: after a 40-byte header, else inside the header
  // When set, MakeBmp copies these bytes unchanged as the pixel data and ignores the pixel
  // callback, which callers then pass as nullptr.
  const Bytes* rows = nullptr;  // compressed rows written as they are
};

// A ".bmp" file; pixel(x, y) is the stored value: an index up to 8 bits, 0xRRGGBB at 24 bits,
// the raw word at 16 and 32 bits.
Bytes MakeBmp(const BmpShape& s, const std::function<uint32_t(int, int)>& pixel) {
  // Zero-filled, so fields no test sets (resolutions, important colours) read as 0.
  Bytes info(s.headerSize, 0);
  PutLE32(info.data(), s.headerSize);
  PutLE32(info.data() + 4, uint32_t(s.width));
  // A negative height cast to uint32_t gives the two's-complement word, which a reader takes back
  // as a signed height.
  PutLE32(info.data() + 8, uint32_t(s.topDown ? -s.height : s.height));
  // Plane count, which must be 1; a test patches it to 2 to check refusal.
  PutLE16(info.data() + 12, 1);
  PutLE16(info.data() + 14, uint16_t(s.bits));
  PutLE32(info.data() + 16, s.compression);
  PutLE32(info.data() + 32, s.used);
  Bytes after;
  for (size_t i = 0; i < s.masks.size(); ++i) {
    // A longer header keeps the masks at its offset 40; after a 40-byte header they follow it
    // directly, ahead of any colour table.
    if (s.headerSize > 40) {
      PutLE32(info.data() + 40 + 4 * i, s.masks[i]);
    } else {
      after.resize(after.size() + 4);
      PutLE32(after.data() + after.size() - 4, s.masks[i]);
    }
  }
  // Table entries are stored blue, green, red, then a zero byte, so the low byte of 0xRRGGBB comes
  // first.
  for (uint32_t c : s.table) after.insert(after.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
  // Filled with 0xEE, so a reader that ignores the pixel offset and starts the rows right after
  // the table reads wrong values.
  after.insert(after.end(), s.gap, 0xEE);

  Bytes rows;
  if (s.rows) {
    rows = *s.rows;
    // The image-size field at info offset 20 is filled only for compressed rows; uncompressed
    // files leave it 0.
    PutLE32(info.data() + 20, uint32_t(rows.size()));
  } else {
    // Each row is padded to a multiple of 4 bytes; for example, 20 pixels at 4 bits are 80 bits,
    // giving (80 + 31) / 32 * 4 = 12 bytes.
    size_t stride = (size_t(s.width) * s.bits + 31) / 32 * 4;
    rows.assign(stride * s.height, 0);
    for (int r = 0; r < s.height; ++r) {
      // r counts rows in storage order and y is the picture row, so a bottom-up file stores
      // picture row height - 1 first.
      int y = s.topDown ? r : s.height - 1 - r;
      uint8_t* row = rows.data() + r * stride;
      for (int x = 0; x < s.width; ++x) {
        uint32_t v = pixel(x, y);
        switch (s.bits) {
          // Sub-byte pixels are packed from the high bits: at 1 bit x = 0 lands in bit 7, at 4
          // bits even x takes the high nibble.
          case 1: row[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
          case 2: row[x / 4] |= uint8_t((v & 3) << (6 - 2 * (x % 4))); break;
          case 4: row[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
          case 8: row[x] = uint8_t(v); break;
          case 16: PutLE16(row + 2 * x, uint16_t(v)); break;
          // 24-bit pixels are stored blue, green, red, the reverse of 0xRRGGBB.
          case 24: row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16); break;
          // Reached for 32 bits, and for any other bit count the switch does not list.
          default: PutLE32(row + 4 * x, v);
        }
      }
    }
  }
  Bytes file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  // Rows start right after the info block, masks, table and gap; a plain 24-bit file with a
  // 40-byte header gives 14 + 40 = 54.
  uint32_t offBits = uint32_t(14 + info.size() + after.size());
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), after.begin(), after.end());
  file.insert(file.end(), rows.begin(), rows.end());
  // File size at offset 2 and pixel offset at offset 10; the reserved bytes 6-9 stay zero.
  PutLE32(file.data() + 2, uint32_t(file.size()));
  PutLE32(file.data() + 10, offBits);
  return file;
}

// RLE8 / RLE4 rows made of runs of equal indices, bottom row first.
Bytes EncodeRle(int width, int height, bool four, const std::function<uint32_t(int, int)>& index) {
  Bytes out;
  for (int r = 0; r < height; ++r) {
    int y = height - 1 - r;
    for (int x = 0; x < width;) {
      // Measures a run of equal indices, capped at 255 because the count must fit in one byte;
      // absolute mode and deltas are never produced.
      int v = int(index(x, y)), n = 1;
      while (x + n < width && n < 255 && int(index(x + n, y)) == v) ++n;
      out.push_back(uint8_t(n));
      // In RLE4 the value byte supplies alternating nibbles, so putting v in both halves makes
      // every pixel of the run v.
      out.push_back(uint8_t(four ? (v << 4 | v) : v));
      x += n;
    }
    // The 0, 0 escape ends each row.
    out.insert(out.end(), {0, 0});
  }
  // The 0, 1 escape ends the bitmap after the last row.
  out.insert(out.end(), {0, 1});
  return out;
}

// Each test gets its own scripted platform, which records shown messages, and its own temporary
// folder for the files it writes.
class BitmapImportTest : public ::testing::Test {
protected:
  // Writes the bytes under the given name in the test folder and returns the full path that
  // ImportBitmapFile is given.
  std::string Put(const std::string& name, const Bytes& data) const { return m_folder.Put(name, data); }
  // The bank pixels of the first `w` x `h` pixels, row by row.
  static std::vector<int> Pixels(const CCharBank& bank, int w, int h) {
    std::vector<int> v;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) v.push_back(bank.GetPixel(x, y));
    return v;
  }

  ScopedScriptedPlatform m_platform;
  test::TempFolder m_folder{"zq-bmp"};
};

// 300 x 10 at 24 bits: the colour of (x, y) is listed at position y x 7 + x mod 7.
uint32_t WideColour(int x, int y) { return Rgb((x % 7) * 8, y * 8, 0); }

// The 300 x 10 picture has 70 distinct colours, numbered in reading order of first appearance.
// Pixel (x, y) therefore gets y * 7 + x % 7, and only the first 128 columns are kept when nothing
// wraps.
TEST_F(BitmapImportTest, WideImageWithoutWrapFillsTheLeftHalfOfAnEightBitBank) {
  BmpShape s;
  s.width = 300, s.height = 10, s.bits = 24;
  std::string path = Put("wide.bmp", MakeBmp(s, WideColour));
  CCharBank bank;
  uint32_t palette[256];
  // Filled with 0xDEAD, so the final checks show that the import clears the unused entries instead
  // of leaving them.
  std::fill(palette, palette + 256, 0xDEADu);
  // The fourth argument turns wrapping off, and the fifth asks for bank kind 3; for a 24-bit
  // picture the requested kind comes back.
  ASSERT_EQ(ImportBitmapFile(bank, path, true, false, 3, palette), 3);
  EXPECT_EQ(bank.Kind(), 3);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // Any point outside 128 columns by 10 rows must stay 0 across the whole 256 x 256 bank.
      int want = x < 128 && y < 10 ? y * 7 + x % 7 : 0;
      ASSERT_EQ(bank.GetPixel(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(palette[0], 0u);
  EXPECT_EQ(palette[1], 0x000008u);  // red 8 (5-bit 1) comes back as 1 << 3 | 1 >> 2
  EXPECT_EQ(palette[7], 0x000800u);
  // Entry 69 is picture row 9 with x % 7 = 6. Red 48 is 6 in 5 bits and comes back as 6 << 3 | 6
  // >> 2 = 49 = 0x31; green 72 is 9 and comes back as 74 = 0x4A.
  EXPECT_EQ(palette[69], 0x004A31u);  // red 48, green 72
  EXPECT_EQ(palette[70], 0u);
  EXPECT_EQ(palette[255], 0u);
}

// With wrapping on, the picture is cut into 8 x 8 cells: ceil(300 / 8) = 38 columns by ceil(10 /
// 8) = 2 rows, 76 cells in all, placed 16 per row of the bank.
TEST_F(BitmapImportTest, WideImageWithWrapGoesToCellsInRowsOfSixteen) {
  BmpShape s;
  s.width = 300, s.height = 10, s.bits = 24;
  std::string path = Put("wide.bmp", MakeBmp(s, WideColour));
  CCharBank bank;
  ASSERT_EQ(ImportBitmapFile(bank, path, false, true, 3, nullptr), 3);
  // 38 x 2 image cells; image cell k goes to bank cell (k mod 16, k div 16).
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      int k = row * 16 + column;
      for (int yy = 0; yy < 8; ++yy)
        for (int xx = 0; xx < 8; ++xx) {
          int want = 0;
          // Only the left 16 bank columns and the first 76 cells hold data; every other bank cell
          // must be empty.
          if (column < 16 && k < 76) {
            // k % 38 and k / 38 give the cell's place in the picture. Cells on the right or bottom
            // edge run past 300 x 10 and hold 0 there; for example, cell 37 covers x 296-303, so
            // its last four columns are 0.
            int sx = 8 * (k % 38) + xx, sy = 8 * (k / 38) + yy;
            if (sx < 300 && sy < 10) want = sy * 7 + sx % 7;
          }
          ASSERT_EQ(bank.GetPixel(column * 8 + xx, row * 8 + yy), want) << column << "," << row;
        }
    }
}

TEST_F(BitmapImportTest, ColoursBeyondTheFirst256BecomeZero) {
  // Row 0 holds 260 different colours; row 1 repeats the 260th and the 4th.
  auto colour = [](int x, int y) {
    // Colour k is Rgb((k % 32) * 8, (k / 32) * 8, 0). The channels are multiples of 8, so all 260
    // stay distinct even at 5 bits per channel.
    int k = y == 0 ? x : x == 0 ? 259 : 3;
    return Rgb((k % 32) * 8, (k / 32) * 8, 0);
  };
  BmpShape s;
  s.width = 260, s.height = 2, s.bits = 24;
  CCharBank bank;
  uint32_t palette[256];
  ASSERT_EQ(ImportBitmapFile(bank, Put("many.bmp", MakeBmp(s, colour)), true, false, 6, palette), 6);
  EXPECT_EQ(bank.GetPixel(255, 0), 255);
  // Colour 259 was the 260th seen and got no number, so it reads as 0; the repeated colour 3 keeps
  // number 3.
  EXPECT_EQ(bank.GetPixel(0, 1), 0);
  EXPECT_EQ(bank.GetPixel(1, 1), 3);
  // The expected entry is built with the same ColourKey and KeyToPaletteColor conversion the
  // import uses.
  EXPECT_EQ(palette[255], KeyToPaletteColor(ColourKey(255 % 32 * 8, 255 / 32 * 8, 0)));
}

TEST_F(BitmapImportTest, IndexedImagesKeepTheirNumbersAndHandOutTheirTable) {
  std::vector<uint32_t> table;
  for (int i = 0; i < 16; ++i) table.push_back(Rgb(i * 16, 255 - i * 16, i * 8));
  BmpShape s;
  s.width = 20, s.height = 9, s.bits = 4, s.table = table;
  auto index = [](int x, int y) { return uint32_t((x + 2 * y) % 16); };
  CCharBank bank;
  uint32_t palette[256];
  std::fill(palette, palette + 256, 0xDEADu);
  // An indexed 4-bit file returns kind 2 even though 3 was asked for, and its stored indices
  // appear unchanged in the bank.
  ASSERT_EQ(ImportBitmapFile(bank, Put("four.bmp", MakeBmp(s, index)), true, false, 3, palette), 2);
  // The attribute of the bottom-right cell of the 32 x 32 cell bank shows the bank's 4-bit mode.
  EXPECT_EQ(bank.Attr(31, 31).bitMode, 2);  // a 4-bit bank
  EXPECT_EQ(bank.GetPixel(19, 8), int(index(19, 8)));
  // Column 20 lies outside the 20-pixel-wide picture, so it stays 0.
  EXPECT_EQ(bank.GetPixel(20, 8), 0);
  for (int i = 0; i < 16; ++i) {
    uint32_t c = table[size_t(i)];
    EXPECT_EQ(palette[i], KeyToPaletteColor(ColourKey(c >> 16, (c >> 8) & 255, c & 255))) << i;
  }
  // Entries past the 16-entry table must be cleared, overwriting the 0xDEAD fill.
  for (int i = 16; i < 256; ++i) ASSERT_EQ(palette[i], 0u) << i;

  // With colours used 4 only four entries are listed; 1-bit images list none.
  s.used = 4;
  s.table.resize(4);
  ASSERT_EQ(ImportBitmapFile(bank, Put("four4.bmp", MakeBmp(s, [](int, int) { return 1u; })), true, false, 3, palette),
            2);
  EXPECT_NE(palette[3], 0u);
  EXPECT_EQ(palette[4], 0u);
  BmpShape mono;
  mono.width = 9, mono.height = 3, mono.bits = 1, mono.table = {0, Rgb(255, 255, 255)};
  // The mono picture alternates 0 and 1 across each row, so (1, 2) holds 1.
  ASSERT_EQ(ImportBitmapFile(bank, Put("mono.bmp", MakeBmp(mono, [](int x, int) { return uint32_t(x & 1); })), true,
                             false, 3, palette),
            2);
  EXPECT_EQ(bank.GetPixel(1, 2), 1);
  EXPECT_EQ(palette[1], 0u);
}

// The 512-pixel strip is one row of 64 cells, and cell k holds (k % 16) everywhere. A 4-bit bank
// wraps 32 cells per row, so cells 32-63 land in bank row 1.
TEST_F(BitmapImportTest, FourBitImagesWrapInRowsOfThirtyTwo) {
  BmpShape s;
  s.width = 512, s.height = 8, s.bits = 4;
  CCharBank bank;
  std::string path = Put("strip.bmp", MakeBmp(s, [](int x, int) { return uint32_t((x / 8) % 16); }));
  ASSERT_EQ(ImportBitmapFile(bank, path, false, true, 3, nullptr), 2);
  EXPECT_EQ(bank.GetPixel(31 * 8, 0), 15);      // image cell 31
  EXPECT_EQ(bank.GetPixel(1 * 8, 8), 33 % 16);  // image cell 33 in bank cell (1, 1)
  // Bank cell row 2 receives nothing, because 64 cells fill exactly two rows of 32.
  EXPECT_EQ(bank.GetPixel(0, 16), 0);
}

TEST_F(BitmapImportTest, MissingFilesAndFilesWithoutTheLetters) {
  CCharBank bank;
  std::string missing = m_folder.PathOf("none.bmp");
  // A missing file returns 0 and shows the path in brackets followed by "is not found.".
  EXPECT_EQ(ImportBitmapFile(bank, missing, false, false, 3, nullptr), 0);
  EXPECT_EQ(m_platform->LastMessage(), "[" + missing + "] is not found.\n");

  m_platform->ClearMessages();
  Bytes notBitmap(40, 0);
  PutLE16(notBitmap.data() + 28, 4);  // the bit count still chooses the bank
  // Data without the "BM" letters is not refused: nothing is shown, nothing is drawn, and the kind
  // still comes back. Here it is 2, from the 4 at offset 28; below, a one-byte file and an empty
  // file return the requested 3 and 6.
  EXPECT_EQ(ImportBitmapFile(bank, Put("a.bmp", notBitmap), true, false, 3, nullptr), 2);
  EXPECT_EQ(ImportBitmapFile(bank, Put("b.bmp", Bytes{'X'}), false, false, 3, nullptr), 3);
  EXPECT_EQ(ImportBitmapFile(bank, Put("c.bmp", Bytes{}), false, false, 6, nullptr), 6);
  EXPECT_TRUE(m_platform->Messages().empty());
  EXPECT_EQ(bank.IsBlank(), 1);
}

// Each case breaks one field of a valid 16 x 16 8-bit file. The file offsets used are 10 (pixel
// offset), 14 (header size), 18 (width), 22 (height), 26 (planes), 28 (bits), 30 (compression) and
// 46 (colours used).
TEST_F(BitmapImportTest, LyingHeadersAreRefusedWithAReason) {
  BmpShape s;
  s.width = 16, s.height = 16, s.bits = 8;
  s.table.assign(256, Rgb(1, 2, 3));
  // The good file is 54 header bytes + 1024 table bytes + 256 pixel bytes = 1334 bytes.
  const Bytes good = MakeBmp(s, [](int x, int y) { return uint32_t(x ^ y); });
  auto patch = [&](size_t at, uint32_t v) {
    Bytes b = good;
    PutLE32(b.data() + at, v);
    return b;
  };
  auto patch16 = [&](size_t at, uint16_t v) {
    Bytes b = good;
    PutLE16(b.data() + at, v);
    return b;
  };
  // Keeps only the first n bytes of the good file.
  auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
  BmpShape rle = s;
  rle.compression = 1;
  Bytes stream = EncodeRle(16, 16, false, [](int, int) { return 1u; });
  rle.rows = &stream;
  BmpShape rleTopDown = rle;
  rleTopDown.topDown = true;
  Bytes hugeRle = MakeBmp(rle, nullptr);
  // Patches width and height to 20000 while the compressed data still describes 16 x 16.
  PutLE32(hugeRle.data() + 18, 20000);
  PutLE32(hugeRle.data() + 22, 20000);
  Bytes rleCut = MakeBmp(rle, nullptr);
  // Drops the last 6 bytes of the RLE data while the image-size field still counts them.
  rleCut.resize(rleCut.size() - 6);
  Bytes absoluteCut = MakeBmp(rle, nullptr);
  absoluteCut.resize(absoluteCut.size() - stream.size());
  // Replaces the whole stream with an absolute run that promises 200 indices but carries 3. The
  // image-size field at offset 34 is then set to the 5 bytes actually present, so only the run
  // itself lies.
  absoluteCut.insert(absoluteCut.end(), {0, 200, 1, 2, 3});  // an absolute run of 200 with 3 bytes
  PutLE32(absoluteCut.data() + 34, 5);

  const std::pair<const char*, Bytes> cases[] = {
      {"width 0", patch(18, 0)},
      {"negative width", patch(18, uint32_t(-16))},
      {"huge width", patch(18, 0x7FFFFFFF)},
      {"height 0", patch(22, 0)},
      {"huge height", patch(22, 0x7FFFFFFF)},
      {"most negative height", patch(22, 0x80000000u)},
      {"two planes", patch16(26, 2)},
      {"3 bits", patch16(28, 3)},
      {"0 bits", patch16(28, 0)},
      {"JPEG inside", patch(30, 4)},
      {"PNG inside", patch(30, 5)},
      {"RLE4 at 8 bits", patch(30, 2)},
      {"bit fields at 8 bits", patch(30, 3)},
      {"257 colours", patch(46, 257)},
      {"all colours", patch(46, 0xFFFFFFFF)},
      {"old 12-byte header", patch(14, 12)},
      {"header size 41", patch(14, 41)},
      {"header size beyond the file", patch(14, 0xFFFFFFFF)},
      {"pixel offset beyond the file", patch(10, 0xFFFFFFFF)},
      {"pixel offset inside the header", patch(10, 20)},
      {"pixel offset one past the end", patch(10, uint32_t(good.size() + 1))},
      {"only the file header", cut(16)},
      {"header cut", cut(40)},
      {"table cut", cut(54 + 100)},
      {"last row cut", cut(good.size() - 1)},
      {"compressed top-down", MakeBmp(rleTopDown, nullptr)},
      {"compressed and huge", hugeRle},
      {"compressed size beyond the data", rleCut},
      {"compressed run cut", absoluteCut},
  };
  // A fresh 32 x 32 4-bit bank with one dot is used for each case, so a refused import can be
  // shown to leave the bank untouched.
  for (const auto& [name, data] : cases) {
    CCharBank bank;
    bank.CreateBank(32, 32, 8, kBankFourBit);
    bank.PenDot(5, 5, 2, 3);
    m_platform->ClearMessages();
    std::string path = Put("bad.bmp", data);
    EXPECT_EQ(ImportBitmapFile(bank, path, true, true, 3, nullptr), 0) << name;
    std::string prefix = "[" + path + "] cannot be imported.\n";
    // Exactly one message, beginning with the "cannot be imported." line and followed by a reason
    // of more than ten characters.
    ASSERT_EQ(m_platform->Messages().size(), 1u) << name;
    EXPECT_EQ(m_platform->LastMessage().compare(0, prefix.size(), prefix), 0) << name;
    EXPECT_GT(m_platform->LastMessage().size(), prefix.size() + 10) << name;
    // The pixel PenDot set before the import keeps its value.
    EXPECT_EQ(bank.GetPixel(5, 5), 0x23) << name;  // the bank is left as it was
  }
}

// Every accepted way of storing the same picture gives the same bank.
TEST_F(BitmapImportTest, OtherDepthsOrientationsAndCompressionsReadAlike) {
  // Every channel of the colour below is a multiple of 8, so the 16-bit variants store it without
  // loss and must match the 24-bit reference exactly.
  const int w = 20, h = 12;
  auto colour = [](int x, int y) { return Rgb(x * 8, y * 16, ((x + y) % 32) * 8); };
  // Returns the first w x h bank pixels followed by the 256 palette entries, so a single
  // comparison checks both.
  auto bank = [&](const Bytes& file) {
    CCharBank b;
    uint32_t palette[256];
    EXPECT_EQ(ImportBitmapFile(b, Put("v.bmp", file), true, false, 6, palette), 6);
    std::vector<int> v = Pixels(b, w, h);
    v.insert(v.end(), palette, palette + 256);
    return v;
  };
  BmpShape base;
  base.width = w, base.height = h, base.bits = 24;
  const std::vector<int> want = bank(MakeBmp(base, colour));

  auto raw16 = [&](int x, int y) {
    uint32_t c = colour(x, y);
    // 5-5-5 layout: the top five bits of red go to bits 10-14, of green to bits 5-9, of blue to
    // bits 0-4.
    return ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
  };
  auto raw565 = [&](int x, int y) {
    uint32_t c = colour(x, y);
    // 5-6-5 layout: green keeps six bits at bits 5-10 and red moves to bits 11-15; these positions
    // match the masks given below.
    return ((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31);
  };
  struct Variant {
    const char* name;
    BmpShape shape;
    std::function<uint32_t(int, int)> pixel;
  };
  std::vector<Variant> variants;
  BmpShape v = base;
  v.topDown = true;
  variants.push_back({"top-down", v, colour});
  v = base;
  v.headerSize = 108;
  variants.push_back({"108-byte header", v, colour});
  v = base;
  v.gap = 10;
  variants.push_back({"gap before the rows", v, colour});
  v = base;
  v.bits = 32;
  // At 32 bits without masks, the set top byte must not change the colour read.
  variants.push_back({"32 bits", v, [&](int x, int y) { return colour(x, y) | 0xFF000000u; }});
  // Keeps bits = 32 from the previous variant and adds masks in a 124-byte header with compression
  // 3.
  v.headerSize = 124, v.compression = 3, v.masks = {0xFF0000, 0xFF00, 0xFF};
  variants.push_back({"32 bits, masks in the header", v, colour});
  v = base;
  v.bits = 16;
  variants.push_back({"16 bits", v, raw16});
  // Keeps bits = 16 and adds masks after the 40-byte header, which MakeBmp places ahead of the
  // rows.
  v.compression = 3, v.masks = {0xF800, 0x07E0, 0x001F};
  variants.push_back({"16 bits 5-6-5", v, raw565});
  for (const Variant& k : variants) EXPECT_EQ(bank(MakeBmp(k.shape, k.pixel)), want) << k.name;

  // Indexed pictures: plain, top-down and compressed alike.
  for (bool four : {false, true}) {
    BmpShape ix;
    ix.width = w, ix.height = h, ix.bits = four ? 4 : 8;
    for (int i = 0; i < (four ? 16 : 256); ++i) ix.table.push_back(Rgb(i, 255 - i, i / 2));
    // At 8 bits the largest index is (19 / 2) * 7 + 11 = 74, so each index is within the 256-entry
    // table.
    auto index = [&](int x, int y) { return uint32_t(four ? (x / 3 + y) % 16 : (x / 2) * 7 + y); };
    const std::vector<int> plain = bank(MakeBmp(ix, index));
    BmpShape td = ix;
    td.topDown = true;
    EXPECT_EQ(bank(MakeBmp(td, index)), plain) << four;
    Bytes stream = EncodeRle(w, h, four, index);
    BmpShape rle = ix;
    rle.compression = four ? 2 : 1;
    rle.rows = &stream;
    EXPECT_EQ(bank(MakeBmp(rle, nullptr)), plain) << four;
  }
}

TEST_F(BitmapImportTest, CompressedDeltasAbsoluteRunsAndShortTables) {
  // Bottom row: an absolute run 1 2 3 and a run of one 7; middle row: a delta of two, then
  // two 9s; top row: four 5s.
  Bytes stream = {0, 3, 1, 2, 3, 0, 1, 7, 0, 0, 0, 2, 2, 0, 2, 9, 0, 0, 4, 5, 0, 1};
  BmpShape s;
  s.width = 4, s.height = 3, s.bits = 8, s.compression = 1, s.rows = &stream;
  s.table.assign(256, 0);
  CCharBank bank;
  ASSERT_EQ(ImportBitmapFile(bank, Put("rle.bmp", MakeBmp(s, nullptr)), false, false, 6, nullptr), 6);
  // The bank reads top row first, so the last stored row comes out first; the two skipped pixels
  // stay 0.
  EXPECT_EQ(Pixels(bank, 4, 3), (std::vector<int>{5, 5, 5, 5, 0, 0, 9, 9, 1, 2, 3, 7}));

  // A pixel offset that cuts the colour table short: the missing entries are black.
  BmpShape t;
  t.width = 2, t.height = 1, t.bits = 8;
  t.table = {Rgb(255, 0, 0), Rgb(0, 255, 0)};
  Bytes file = MakeBmp(t, [](int x, int) { return uint32_t(x); });
  // A colours-used value of 0 means the full 256 entries at 8 bits.
  PutLE32(file.data() + 46, 0);  // claims 256 entries; the offset leaves room for 2
  uint32_t palette[256];
  ASSERT_EQ(ImportBitmapFile(bank, Put("short.bmp", file), true, false, 6, palette), 6);
  // Pure red comes back as 0x0000FF, because the palette the import hands out keeps red in the low
  // byte.
  EXPECT_EQ(palette[0], 0x0000FFu);
  EXPECT_EQ(palette[1], 0x00FF00u);
  EXPECT_EQ(palette[2], 0u);
  EXPECT_EQ(bank.GetPixel(1, 0), 1);
}

// Headers with random bytes: each is either refused with a reason or read completely, and
// never read beyond its data (the sanitizer builds watch the reads).
TEST_F(BitmapImportTest, ScrambledHeadersAreReadSafelyOrRefused) {
  std::vector<Bytes> bases;
  BmpShape s;
  s.width = 13, s.height = 7, s.bits = 8;
  s.table.assign(256, Rgb(9, 9, 9));
  bases.push_back(MakeBmp(s, [](int x, int y) { return uint32_t(x * y); }));
  Bytes stream = EncodeRle(13, 7, true, [](int x, int) { return uint32_t(x % 3); });
  // The second base file is 4-bit RLE4 with a 16-entry table, reusing the 13 x 7 size.
  s.bits = 4, s.compression = 2, s.rows = &stream, s.table.resize(16);
  bases.push_back(MakeBmp(s, nullptr));
  BmpShape t;
  t.width = 5, t.height = 6, t.bits = 16, t.compression = 3, t.masks = {0xF800, 0x07E0, 0x001F};
  bases.push_back(MakeBmp(t, [](int x, int y) { return uint32_t(x * 999 + y); }));
  t = BmpShape();
  t.width = 6, t.height = 3, t.bits = 24;
  bases.push_back(MakeBmp(t, [](int x, int y) { return Rgb(x * 40, y * 80, 7); }));

  uint32_t seed = 12345;
  // A fixed-seed linear congruential generator returning the upper 24 bits of its state, so all
  // 3000 rounds repeat the same way on every run.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  int read = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes b = bases[size_t(round) % bases.size()];
    // Changes 1 to 4 bytes within the first 70 bytes, which cover the file and info headers and
    // the start of any masks or table.
    for (int k = 0, n = 1 + int(next() % 4); k < n; ++k) b[next() % std::min<size_t>(b.size(), 70)] = uint8_t(next());
    // A quarter of the rounds also cut the data to a random length from 0 to size - 1.
    if (next() % 4 == 0) b.resize(next() % b.size());
    BitmapImportSource src;
    // The parse is tried on its own first; a refusal must always carry an error text.
    if (!src.ParseFile(b.data(), b.size())) {
      ASSERT_FALSE(src.Error().empty());
      ++refused;
      continue;
    }
    ++read;
    CCharBank bank;
    ASSERT_EQ(bank.CreateBank(32, 32, 8, kBankFullEightBit), 1);
    // Anything the parser accepted must then import fully into a fresh full 8-bit bank, with
    // wrapping chosen at random.
    ASSERT_EQ(ImportBitmapImage(bank, src, true, next() % 2 == 0, nullptr), 1);
    CCharCanvas grey;
    // The grey import is also run on the same bytes, but only when the picture has at most 1 << 20
    // pixels and a canvas of that size can be created.
    if (int64_t(src.Width()) * src.Height() <= 1 << 20 && grey.Create(src.Width(), src.Height(), 1, 8, 0)) {
      ASSERT_EQ(grey.ImportGray(b.data(), b.size(), kGreys), 1);
    }
  }
  // Both outcomes must occur more than 100 times, so the mutations reach the reading code as well
  // as the refusals.
  EXPECT_GT(read, 100);
  EXPECT_GT(refused, 100);
}

// Packed bitmaps as the clipboard carries them: the file without its first 14 bytes.
Bytes Packed(const Bytes& file) { return Bytes(file.begin() + 14, file.end()); }

// The 1-bit picture alternates black (0) and white (1). Each case gives a four-colour current
// palette and the numbers that black and white should become.
TEST(ImportGray, BlackAndWhiteTakeTheDarkestAndBrightestColours) {
  BmpShape s;
  s.width = 3, s.height = 2, s.bits = 1, s.table = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
  Bytes packed = Packed(MakeBmp(s, [](int x, int y) { return uint32_t((x + y) & 1); }));
  struct Case {
    const char* name;
    const uint32_t* colours;
    int black, white;
  };
  const uint32_t shuffled[4] = {0x808080, 0x000000, 0xFFFFFF, 0x404040};
  const uint32_t equal[4] = {0x123456, 0x123456, 0x123456, 0x123456};
  const Case cases[] = {
      {"grey levels", kGreys, 0, 3},
      {"shuffled", shuffled, 1, 2},
      {"all equal: the lower number counts as brighter", equal, 3, 0},
      {"no current palette", nullptr, 3, 0},
  };
  // Each case imports into a fresh 3 x 2 canvas; (0, 0) was black and (1, 0) and (0, 1) were white
  // in the source.
  for (const Case& k : cases) {
    CCharCanvas c;
    ASSERT_EQ(c.Create(3, 2, 1, 8, 0), 1);
    ASSERT_EQ(c.ImportGray(packed.data(), packed.size(), k.colours), 1) << k.name;
    EXPECT_EQ(c.GetPixel(0, 0), k.black) << k.name;
    EXPECT_EQ(c.GetPixel(1, 0), k.white) << k.name;
    EXPECT_EQ(c.GetPixel(0, 1), k.white) << k.name;
  }
}

// Each case is a one-row 24-bit grey picture. The expected result for each pixel is a number from
// 0 to 3 into kGreys, which runs from dark to bright.
TEST(ImportGray, BrightnessBands) {
  struct Case {
    const char* name;
    std::vector<int> levels;  // grey levels of the source pixels
    std::vector<int> bands;   // the band of each
  };
  const Case cases[] = {
      {"eight levels in quarters", {0, 30, 60, 90, 120, 150, 180, 210}, {0, 0, 1, 1, 2, 2, 3, 3}},
      {"five levels: the fifth above the last band", {10, 20, 30, 40, 50}, {0, 1, 2, 3, 3}},
      {"two bright levels push down", {250, 255}, {2, 3}},
      {"two dark levels move up", {10, 20}, {0, 1}},
      {"three top levels", {200, 210, 220}, {1, 2, 3}},
      {"one level", {100}, {1}},
  };
  for (const Case& k : cases) {
    BmpShape s;
    s.width = int(k.levels.size()), s.height = 1, s.bits = 24;
    Bytes packed = Packed(MakeBmp(s, [&](int x, int) {
      int g = k.levels[size_t(x)];
      return Rgb(g, g, g);
    }));
    CCharCanvas c;
    ASSERT_EQ(c.Create(s.width, 1, 1, 8, 0), 1);
    ASSERT_EQ(c.ImportGray(packed.data(), packed.size(), kGreys), 1) << k.name;
    for (size_t i = 0; i < k.levels.size(); ++i) EXPECT_EQ(c.GetPixel(int(i), 0), k.bands[i]) << k.name << " " << i;
  }
}

TEST(ImportGray, PastingAForeignBitmapConvertsIt) {
  BmpShape s;
  s.width = 5, s.height = 4, s.bits = 8;
  for (int i = 0; i < 256; ++i) s.table.push_back(Rgb(i, i, i));
  // Each pixel's index is also its grey level, so the diagonal is white (255) and everything else
  // is black.
  Bytes packed = Packed(MakeBmp(s, [](int x, int y) { return uint32_t(x == y ? 255 : 0); }));
  CDataObject data;
  data.SetData(kFormatPackedBitmap, packed);
  CCharCanvas c;
  // Pasting a packed bitmap creates a 5 x 4 canvas at the bit count given, here 4.
  ASSERT_EQ(c.PasteFromDataObject(data, 4, kGreys), 1);
  EXPECT_EQ(c.Width(), 5);
  EXPECT_EQ(c.Height(), 4);
  EXPECT_EQ(c.BitCount(), 4);
  // White maps to number 3, the brightest entry of kGreys, and black to 0.
  EXPECT_EQ(c.GetPixel(2, 2), 3);
  EXPECT_EQ(c.GetPixel(3, 2), 0);

  // A canvas smaller than the source takes only what overlaps.
  CCharCanvas small;
  ASSERT_EQ(small.Create(2, 2, 1, 8, 0), 1);
  // On the 2 x 2 canvas only the top-left corner of the source is copied; (1, 1) lies on the white
  // diagonal.
  ASSERT_EQ(small.ImportGray(packed.data(), packed.size(), kGreys), 1);
  EXPECT_EQ(small.GetPixel(1, 1), 3);

  // Data that is too short or lies is refused and the canvas stays.
  Bytes lying = packed;
  // Packed data has no 14-byte file header, so the width is at offset 4 here instead of 18.
  PutLE32(lying.data() + 4, 100000);  // width
  // The first bad input stops 20 bytes into the 1024-byte table; the second claims a width of
  // 100000.
  for (const Bytes& bad : {Bytes(packed.begin(), packed.begin() + 60), lying}) {
    CDataObject d;
    d.SetData(kFormatPackedBitmap, bad);
    EXPECT_EQ(c.PasteFromDataObject(d, 4, kGreys), 0);
    EXPECT_EQ(c.Width(), 5);
    EXPECT_EQ(small.ImportGray(bad.data(), bad.size(), kGreys), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// PNG pictures through the same import

// A palette of n distinct colours.
std::vector<uint32_t> Spectrum(int n) {
  std::vector<uint32_t> table;
  // The blue channel 255 - i alone keeps the colours distinct for every n up to 256.
  for (int i = 0; i < n; ++i) table.push_back(Rgb((i * 37) & 255, (i * 91) & 255, 255 - i));
  return table;
}

TEST_F(BitmapImportTest, IndexedPngKeepsItsNumbersAsTheSameBitmapDoes) {
  for (int bits : {1, 2, 4, 8}) {
    SCOPED_TRACE(bits);
    const int colours = 1 << bits;
    auto index = [colours](int x, int y) { return uint32_t((x * 5 + y * 3) % colours); };
    test::PngSpec p;
    // The same indices and the same table are stored as a PNG and as a BMP at each depth.
    p.width = 21, p.height = 11, p.colourType = PNG_COLOR_TYPE_PALETTE, p.depth = bits, p.palette = Spectrum(colours);
    BmpShape b;
    b.width = 21, b.height = 11, b.bits = bits, b.table = Spectrum(colours);
    for (bool wrap : {false, true}) {
      CCharBank fromPng, fromBmp;
      uint32_t pngColours[256], bmpColours[256];
      std::fill(pngColours, pngColours + 256, 0xDEADu);
      // The two palettes start with different fill values, so their equality afterwards shows that
      // both imports wrote every entry.
      std::fill(bmpColours, bmpColours + 256, 0xBEEFu);
      const int kind = ImportBitmapFile(fromPng,
                                        Put("p.png", test::MakePng(p, [&](int x, int y, int) { return index(x, y); })),
                                        true, wrap, 3, pngColours);
      // Only 8-bit pictures get the requested kind 3; the smaller depths give a 4-bit bank, kind
      // 2.
      ASSERT_EQ(kind, bits == 8 ? 3 : 2);
      ASSERT_EQ(ImportBitmapFile(fromBmp, Put("p.bmp", MakeBmp(b, index)), true, wrap, 3, bmpColours), kind);
      EXPECT_EQ(Pixels(fromPng, 256, 256), Pixels(fromBmp, 256, 256));
      EXPECT_EQ(std::vector<uint32_t>(pngColours, pngColours + 256),
                std::vector<uint32_t>(bmpColours, bmpColours + 256));
      if (!wrap) {
        EXPECT_EQ(fromPng.GetPixel(20, 10), int(index(20, 10)));
      }
    }
  }
  EXPECT_TRUE(m_platform->Messages().empty());
}

TEST_F(BitmapImportTest, GreyColourAndAlphaPngMapAsTwentyFourBitBitmaps) {
  // Each picture shows colour(x, y); the 24-bit bitmap of the same colours is the reference.
  struct Case {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    uint32_t (*sample)(int x, int y, int channel);
    // The 24-bit bitmap the PNG must match, pixel for pixel and palette entry for palette entry.
    uint32_t (*colour)(int x, int y);  // what the picture shows, on white
  };
  const Case cases[] = {
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, [](int x, int y, int) { return uint32_t(x * 9 + y * 20); },
       [](int x, int y) {
         uint32_t g = uint32_t(x * 9 + y * 20);
         return Rgb(g, g, g);
       }},
      {"grey 2", PNG_COLOR_TYPE_GRAY, 2, false, [](int x, int, int) { return uint32_t(x % 4); },
       [](int x, int) {
         // Two-bit grey levels 0-3 scale to 0, 85, 170 and 255.
         uint32_t g = uint32_t(x % 4) * 85;
         return Rgb(g, g, g);
       }},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, [](int x, int, int) { return uint32_t(x * 0x0A0A); },
       [](int x, int) {
         // Sixteen-bit samples keep their high byte: x * 0x0A0A has high byte x * 10.
         uint32_t g = uint32_t(x * 10);
         return Rgb(g, g, g);
       }},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false,
       [](int x, int y, int c) {
         return uint32_t(c == 0 ? x * 12 : c == 1 ? y * 20 : 77);
       },
       [](int x, int y) { return Rgb(x * 12, y * 20, 77); }},
      {"rgb 8 interlaced", PNG_COLOR_TYPE_RGB, 8, true,
       [](int x, int y, int c) {
         return uint32_t(c == 0 ? x * 12 : c == 1 ? y * 20 : 77);
       },
       [](int x, int y) { return Rgb(x * 12, y * 20, 77); }},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false,
       [](int x, int, int c) { return uint32_t(c == 2 ? 0xFFFF : x * 0x0C0C); },
       [](int x, int) { return Rgb(x * 12, x * 12, 255); }},
      // Transparent dots count as white, half-transparent ones are laid on white.
      {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false,
       [](int x, int, int c) {
         // Colour channels 0 with alpha 0, 255 or 128 give white, black, and black laid on white
         // at 255 * (255 - 128) / 255 = 127.
         return uint32_t(c == 3 ? (x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : 128) : 0);
       },
       [](int x, int) { return x % 3 == 0   ? Rgb(255, 255, 255)
                               : x % 3 == 1 ? Rgb(0, 0, 0)
                                            : Rgb(127, 127, 127); }},
      {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
       [](int x, int, int c) { return uint32_t(c == 1 ? (x % 2 ? 255 : 0) : 40); },
       [](int x, int) { return x % 2 ? Rgb(40, 40, 40) : Rgb(255, 255, 255); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::PngSpec p;
    p.width = 12, p.height = 10, p.colourType = c.colourType, p.depth = c.depth, p.interlaced = c.interlaced;
    BmpShape b;
    b.width = 12, b.height = 10, b.bits = 24;
    for (bool full : {false, true}) {
      CCharBank fromPng, fromBmp;
      uint32_t pngColours[256], bmpColours[256];
      // Both the 8-bit and the full bank kinds are tried, and each must come back as asked.
      const int type = full ? 6 : 3;
      ASSERT_EQ(ImportBitmapFile(fromPng, Put("c.png", test::MakePng(p, c.sample)), true, false, type, pngColours),
                type);
      ASSERT_EQ(ImportBitmapFile(fromBmp, Put("c.bmp", MakeBmp(b, c.colour)), true, false, type, bmpColours), type);
      EXPECT_EQ(Pixels(fromPng, 12, 10), Pixels(fromBmp, 12, 10));
      EXPECT_EQ(std::vector<uint32_t>(pngColours, pngColours + 256),
                std::vector<uint32_t>(bmpColours, bmpColours + 256));
    }
  }
  EXPECT_TRUE(m_platform->Messages().empty());
}

TEST_F(BitmapImportTest, DamagedOrLyingPngIsRefusedWithTheFixedText) {
  test::PngSpec p;
  p.width = 8, p.height = 8;
  const Bytes good = test::MakePng(p, [](int x, int y, int c) { return uint32_t(x * 30 + y * 3 + c); });
  ASSERT_GT(good.size(), 60u);
  // Chunks follow the 8-byte signature. Each is length, type, data and checksum, so the next one
  // starts 12 + length bytes later.
  size_t idat = 8;
  while (idat + 8 < good.size() && std::memcmp(good.data() + idat + 4, "IDAT", 4) != 0)
    idat += 12 + test::GetBE32(good.data() + idat);
  ASSERT_LT(idat + 8, good.size());
  // Each change to the IHDR chunk at 8 keeps its checksum right unless said otherwise.
  auto header = [&](size_t at, uint32_t value, bool fixCrc = true) {
    Bytes b = good;
    test::PutBE32(b.data() + at, value);
    if (fixCrc) test::FixCrc(b, 8);
    return b;
  };
  auto headerByte = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    test::FixCrc(b, 8);
    return b;
  };
  // 3000 x 4000 dots within the limits, promised by a file of a few hundred bytes.
  Bytes promising = header(16, 3000);
  test::PutBE32(promising.data() + 20, 4000);
  test::FixCrc(promising, 8);
  Bytes garbled = good;
  // Flips every byte of the first IDAT's data and then fixes its checksum, so only decompression
  // can find the damage.
  for (size_t i = idat + 8; i < idat + 8 + test::GetBE32(good.data() + idat); ++i) garbled[i] ^= 0x5A;
  test::FixCrc(garbled, idat);
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", Bytes{}},
      {"not a picture", Bytes{'B', 'M', 1, 2, 3}},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"cut in its pixel data", Bytes(good.begin(), good.begin() + long(idat + 12))},
      {"no end chunk", Bytes(good.begin(), good.end() - 12)},
      {"header checksum wrong", header(16, 9, false)},
      {"width 0", header(16, 0)},
      {"height 0", header(20, 0)},
      {"taller than its data", header(20, 4000)},
      {"wider than its data", header(16, 3000)},
      {"far more dots than its data holds", promising},
      {"bit depth 3", headerByte(24, 3)},
      {"palette type without a palette", headerByte(25, PNG_COLOR_TYPE_PALETTE)},
      {"unknown colour type", headerByte(25, 5)},
      {"unknown interlace", headerByte(28, 7)},
      {"garbled pixel data", garbled},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    m_platform->ClearMessages();
    CCharBank bank;
    const std::string path = Put("bad.png", bytes);
    EXPECT_EQ(ImportBitmapFile(bank, path, true, true, 3, nullptr), 0);
    // Damaged PNGs show the path, a blank line and kMsgUnknownFormat, and the bank is never
    // created.
    EXPECT_EQ(m_platform->LastMessage(), path + "\n\n" + kMsgUnknownFormat);
    EXPECT_FALSE(bank.IsCreated());
  }
  // Too large to import: said so, before anything of that size is made.
  for (auto [w, h] : {std::pair<uint32_t, uint32_t>{20000, 1}, {1, 20000}, {5000, 5000}}) {
    m_platform->ClearMessages();
    Bytes big = header(16, w);
    test::PutBE32(big.data() + 20, h);
    test::FixCrc(big, 8);
    CCharBank bank;
    const std::string path = Put("big.png", big);
    EXPECT_EQ(ImportBitmapFile(bank, path, false, false, 3, nullptr), 0);
    EXPECT_EQ(m_platform->LastMessage(), "[" + path + "] cannot be imported.\nThe image is too large to import.");
  }
}

TEST_F(BitmapImportTest, PngPicturesImportThroughTheCharacterImport) {
  test::PngSpec p;
  p.width = 16, p.height = 8, p.colourType = PNG_COLOR_TYPE_PALETTE, p.depth = 4, p.palette = Spectrum(16);
  const std::string path = Put("pic.png", test::MakePng(p, [](int x, int, int) { return uint32_t(x); }));
  CCharBank bank;
  CharacterImportOptions options;
  options.full = true;
  // The character import passes PNGs to the picture import: a full import returns kind 6, while
  // the 4-bit default below returns 2.
  EXPECT_EQ(ImportCharacterFile(bank, path, options), 6);
  EXPECT_EQ(bank.GetPixel(15, 7), 15);
  options.full = false;
  EXPECT_EQ(ImportCharacterFile(bank, path, options), 2);
  // The document path keeps the folder and base name and swaps the extension for ".acg".
  EXPECT_EQ(ImportedDocumentPath(path), m_folder.PathOf("pic.acg"));
}

TEST(ClipboardPng, APngAloneReadsAsTheSameBitmapWould) {
  ScopedScriptedPlatform platform;
  auto grey = [](int x, int y) { return uint32_t((x * 40 + y * 90) & 255); };
  test::PngSpec p;
  p.width = 6, p.height = 5, p.colourType = PNG_COLOR_TYPE_GRAY;
  BmpShape b;
  b.width = 6, b.height = 5, b.bits = 24;
  CDataObject png, bmp;
  png.SetData(CCharClipboard::kFormatPng, test::MakePng(p, [&](int x, int y, int) { return grey(x, y); }));
  bmp.SetData(kFormatPackedBitmap, Packed(MakeBmp(b, [&](int x, int y) {
                uint32_t g = grey(x, y);
                return Rgb(g, g, g);
              })));
  // The same grey picture, offered once as PNG clipboard data and once as a packed 24-bit bitmap,
  // must give identical canvases.
  auto fromPng = CCharClipboard::ReadImage(png, false, kGreys);
  auto fromBmp = CCharClipboard::ReadImage(bmp, false, kGreys);
  ASSERT_TRUE(fromPng && fromBmp);
  ASSERT_EQ(fromPng->Width(), 6);
  ASSERT_EQ(fromPng->Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(fromPng->GetPixel(x, y), fromBmp->GetPixel(x, y)) << x << "," << y;
  // A damaged one pastes nothing.
  CDataObject bad;
  // Only the PNG signature and one more byte are present, so ReadImage returns no canvas at all.
  bad.SetData(CCharClipboard::kFormatPng, Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0});
  EXPECT_EQ(CCharClipboard::ReadImage(bad, false, kGreys), nullptr);
}

}  // namespace
}  // namespace zq
