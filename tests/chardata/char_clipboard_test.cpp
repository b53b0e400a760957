// The character clipboard formats: the marker, the screen-cell block and images from outside.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "chardata/CCharBank.h"
#include "chardata/CCharClipboard.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

// The five fields go out in order as 32-bit little-endian words, so -3 becomes FD FF FF FF in
// two's complement, followed by 5, 15, 7 and 0 (20 bytes in all).
TEST(CharClipboard, MarkerIsFiveLittleEndianIntegers) {
  CharMarker m{-3, 5, 15, 7, 0};
  Bytes b = CCharClipboard::EncodeMarker(m);
  EXPECT_EQ(b, (Bytes{0xFD, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 15, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
  CharMarker back;
  ASSERT_TRUE(CCharClipboard::DecodeMarker(&b, back));
  EXPECT_EQ(back.dx, -3);
  EXPECT_EQ(back.height1, 7);
}

// Each case breaks one rule: 19 bytes is one short of the five 20-byte fields, and the rest have
// the right length but carry a negative width, a height of 1 << 30, or a drag point at INT32_MIN.
TEST(CharClipboard, MarkersWithImpossibleSizesAreRefused) {
  auto make = [](int32_t dx, int32_t dy, int32_t w1, int32_t h1) {
    return CCharClipboard::EncodeMarker(CharMarker{dx, dy, w1, h1, 0});
  };
  const struct {
    const char* name;
    Bytes block;
  } refused[] = {
      {"short", Bytes(19, 0)},
      {"negative width", make(0, 0, -1, 7)},
      {"huge height", make(0, 0, 7, 1 << 30)},
      {"drag point far away", make(INT32_MIN, 0, 7, 7)},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    CharMarker m;
    EXPECT_FALSE(CCharClipboard::DecodeMarker(&c.block, m));
  }
  // A null block is refused as well as a malformed one.
  CharMarker m;
  EXPECT_FALSE(CCharClipboard::DecodeMarker(nullptr, m));
  // The length check is a minimum, so a valid 20-byte marker still decodes when it is padded out
  // to 64 bytes.
  Bytes longer = make(0, 0, 7, 7);
  longer.resize(64, 0xEE);  // extra bytes do no harm
  EXPECT_TRUE(CCharClipboard::DecodeMarker(&longer, m));
}

TEST(CharClipboard, ScreenCellsCountCharactersByTheBanksRule) {
  CCharBank bank;
  ASSERT_TRUE(bank.CreateBank(32, 32, 8, kBankEightBit));
  bank.Attr(1, 1).palette = 9;
  std::string longPath(300, 'p');
  // The rectangle is inclusive, so (1, 1)-(2, 1) covers two characters, and 552 fixed bytes plus
  // 24 per character gives 600.
  Bytes b = CCharClipboard::MakeScreenCells(bank, longPath, PixelRect(1, 1, 2, 1), false);
  ASSERT_EQ(b.size(), 552u + 2u * 24u);
  EXPECT_EQ(b[8 + 258], 'p');
  EXPECT_EQ(b[8 + 259], 0);  // the path is cut to leave its zero byte
  // Character records start at offset 528, after the header that holds the path at offset 8.
  const uint8_t* r = b.data() + 528;
  EXPECT_EQ(GetLE16(r), 32u + 2u);  // row 1, after one 8-bit character
  // The field at +2 holds 3, which ReadScreenCells reports as firstMode.
  EXPECT_EQ(GetLE16(r + 2), 3u);
  // Byte 18 of the record carries palette 9, the value set through Attr(1, 1).
  EXPECT_EQ(r[18], 9);
  // The second record, 24 bytes on, is for column 2: 32 + 2 * 2 = 36.
  EXPECT_EQ(GetLE16(r + 24), 32u + 4u);
  EXPECT_EQ(GetLE32(r + 24 + 4), 8u);
  // When the last argument is true, the same cell is written as 33 rather than 34.
  Bytes full = CCharClipboard::MakeScreenCells(bank, "", PixelRect(1, 1, 2, 1), true);
  EXPECT_EQ(GetLE16(full.data() + 528), 33u);

  ScreenCellsInfo info;
  ASSERT_TRUE(CCharClipboard::ReadScreenCells(&b, info));
  EXPECT_EQ(info.width, 2);
  EXPECT_EQ(info.height, 1);
  EXPECT_EQ(info.firstMode, 3);
  // The 300-character path comes back as 259 characters, the part kept before the zero byte.
  EXPECT_EQ(info.path.size(), 259u);
}

TEST(CharClipboard, ScreenCellBlocksThatPromiseMoreThanTheyHoldAreRefused) {
  CCharBank bank;
  ASSERT_TRUE(bank.CreateBank(32, 32, 8, kBankFourBit));
  // In a 4-bit bank, (0, 0)-(3, 3) covers 4 x 4 = 16 records, and the cut copy keeps only 15 of
  // them.
  Bytes b = CCharClipboard::MakeScreenCells(bank, "x", PixelRect(0, 0, 3, 3), false);
  ScreenCellsInfo info;
  Bytes cut(b.begin(), b.begin() + 528 + 24 * 15);
  EXPECT_FALSE(CCharClipboard::ReadScreenCells(&cut, info));
  Bytes lying = b;
  // The leading 32-bit field is overwritten with a huge value and then with zero, and both are
  // refused.
  PutLE32(lying.data(), 0x7FFFFFFF);
  EXPECT_FALSE(CCharClipboard::ReadScreenCells(&lying, info));
  PutLE32(lying.data(), 0);
  EXPECT_FALSE(CCharClipboard::ReadScreenCells(&lying, info));
}

TEST(CharClipboard, ImagesFromThisProgramKeepTheirValues) {
  ScopedScriptedPlatform platform;
  CCharCanvas c;
  // Pixel (4, 2) is the bottom-right corner, so the inclusive rectangle (0, 0)-(4, 2) copies the
  // whole canvas.
  ASSERT_TRUE(c.Create(5, 3, 1, 4, 0));
  c.SetPixel(4, 2, 11);
  CDataObject data;
  ASSERT_TRUE(c.CopyToDataObject(data, PixelRect(0, 0, 4, 2)));
  auto image = CCharClipboard::ReadImage(data, true);
  ASSERT_NE(image, nullptr);
  CCharBank bank;
  ASSERT_TRUE(bank.CreateBank(1, 1, 8, kBankFourBit));
  bank.SetColor(11, 0x123456);
  // Converting to 8 bits keeps index 11 and takes its colour from the bank's table.
  auto eight = CCharClipboard::ToEightBit(*image, bank);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->BitCount(), 8);
  EXPECT_EQ(eight->GetPixel(4, 2), 11);
  EXPECT_EQ(eight->GetColor(11), 0x123456u);  // the bank's colours
}

TEST(CharClipboard, ImagesLargerThanTheLimitAreRefusedBeforeReading) {
  // Only the 40-byte information header is present: width kMaxImageSide + 1, height 1, one plane,
  // 8 bits, and no rows, so the refusal has to come from the size check.
  Bytes packed(40, 0);
  PutLE32(packed.data(), 40);
  PutLE32(packed.data() + 4, CCharClipboard::kMaxImageSide + 1);
  PutLE32(packed.data() + 8, 1);
  PutLE16(packed.data() + 12, 1);
  PutLE16(packed.data() + 14, 8);
  CDataObject data;
  data.SetData(kFormatPackedBitmap, packed);
  EXPECT_EQ(CCharClipboard::ReadImage(data, true), nullptr);
  CDataObject none;
  // A data object with no packed bitmap also gives null.
  EXPECT_EQ(CCharClipboard::ReadImage(none, true), nullptr);
}

}  // namespace
