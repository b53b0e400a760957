/*
 * Round-trips pictures through the PNG writers and readers: 24-bit colour words go through
 * EncodePng and DecodePng, and palette indices go through EncodeIndexedPng and DecodePngPicture. A
 * hand-built palette PNG from test::MakePng is also read back as indices. The tests check that
 * exact values survive at every palette depth, and that a cut or tiny buffer is refused with an
 * error text. They also check that the indexed writer rejects counts it cannot store, and that the
 * indexed file of a blocky picture is under half the size of the colour one.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/PngFile.h"
#include "common/PngMaker.h"

using namespace zq;

TEST(Png, EncodesAndDecodesExactPixels) {
  const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  Bytes png;
  // The stride argument equals the width, 3 colour words a row, so the six words form two packed
  // rows.
  ASSERT_TRUE(EncodePng(3, 2, pixels, 3, png));
  int w = 0, h = 0;
  std::vector<uint32_t> back;
  ASSERT_TRUE(DecodePng(png, w, h, back));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, std::vector<uint32_t>(pixels, pixels + 6));
}

TEST(Png, RefusesDamagedData) {
  const uint32_t pixels[4] = {1, 2, 3, 4};
  Bytes png;
  ASSERT_TRUE(EncodePng(2, 2, pixels, 2, png));
  int w, h;
  std::vector<uint32_t> back;
  // Half of the encoded bytes: a truncated stream must fail rather than give a partial picture,
  // and it must fill the error text.
  Bytes cut(png.begin(), png.begin() + long(png.size() / 2));
  std::string err;
  EXPECT_FALSE(DecodePng(cut, w, h, back, &err));
  EXPECT_FALSE(err.empty());
  // Three bytes cannot even hold the eight-byte PNG signature.
  EXPECT_FALSE(DecodePng(Bytes{1, 2, 3}, w, h, back));
}

TEST(Png, IndexedPicturesKeepTheirNumbersAtEveryDepth) {
  for (int bits : {1, 2, 4, 8}) {
    SCOPED_TRACE(bits);
    const int entries = 1 << bits;
    std::vector<uint32_t> palette;
    // Worked example: index 2 gives 0x400000 + 2 * 0x010203 = 0x420406.
    for (int i = 0; i < entries; ++i) palette.push_back(uint32_t(i * 0x010203 + 0x400000) & 0xFFFFFF);
    // 13 dots a row: rows of 1, 2 and 4 bits end inside a byte; the stride is wider than a row.
    const int w = 13, h = 5, stride = 16;
    // The bytes between the row end (13) and the stride (16) hold 0xEE, so the writer must skip
    // them; the decoded indices are compared only on the 13 real columns.
    std::vector<uint8_t> indices(size_t(stride) * h, 0xEE);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) indices[size_t(y * stride + x)] = uint8_t((x * 7 + y * 3) % entries);
    Bytes png;
    // The last argument is the bit depth; nullptr means no error text is wanted.
    ASSERT_TRUE(EncodeIndexedPng(w, h, indices.data(), stride, palette.data(), entries, png, nullptr, bits));
    PngPicture back;
    ASSERT_EQ(DecodePngPicture(png.data(), png.size(), back), PngStatus::Ok);
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.indexedBits, bits);
    EXPECT_EQ(back.palette, palette);
    // An indexed picture comes back as indices plus a palette, with no colour words.
    EXPECT_TRUE(back.pixels.empty());
    // Decoded indices are packed at width w, not at the source stride.
    ASSERT_EQ(back.indices.size(), size_t(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(back.indices[size_t(y * w + x)], indices[size_t(y * stride + x)]) << x << "," << y;
    // Other readers see the colours.
    int cw = 0, ch = 0;
    std::vector<uint32_t> colours;
    ASSERT_TRUE(DecodePng(png, cw, ch, colours));
    // Pixel (2, 1): row 1 starts at w in the packed colour output but at stride in the source
    // indices.
    EXPECT_EQ(colours[size_t(w + 2)], palette[indices[size_t(stride + 2)]]);
  }
}

TEST(Png, IndexedWriterRefusesWhatItCannotStore) {
  const uint8_t indices[4] = {0, 1, 2, 3};
  const uint32_t palette[256] = {};
  Bytes png;
  std::string error;
  // 17 entries need 5 bits, more than the requested depth of 4.
  EXPECT_FALSE(EncodeIndexedPng(2, 2, indices, 2, palette, 17, png, &error, 4));  // 17 colours in 4 bits
  EXPECT_FALSE(error.empty());
  // No palette entries at all.
  EXPECT_FALSE(EncodeIndexedPng(2, 2, indices, 2, palette, 0, png));
  // 3 is not one of the palette depths 1, 2, 4 and 8.
  EXPECT_FALSE(EncodeIndexedPng(2, 2, indices, 2, palette, 4, png, nullptr, 3));
  // Zero width.
  EXPECT_FALSE(EncodeIndexedPng(0, 2, indices, 2, palette, 4, png));
  // Four entries fit exactly in 2 bits, so this call succeeds.
  EXPECT_TRUE(EncodeIndexedPng(2, 2, indices, 2, palette, 4, png, nullptr, 2));
}

TEST(Png, TheIndexedPictureIsSmallerThanTheColourOne) {
  // A busy picture of 16 colours in 2 x 2 blocks.
  const int w = 256, h = 256;
  std::vector<uint8_t> indices(size_t(w) * h);
  std::vector<uint32_t> palette(256), pixels(indices.size());
  // The fixed seed keeps the picture, and so the size comparison, the same on every run.
  std::mt19937 random(7);
  std::vector<uint8_t> blocks(indices.size() / 4);
  for (uint8_t& b : blocks) b = uint8_t(random() & 15);
  // Only indices 0 to 15 occur, though all 256 palette entries are passed.
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = (uint32_t(i) * 0x9E3779u) & 0xFFFFFFu;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each block value covers a 2 x 2 square: x = 5, y = 3 reads block 1 * 128 + 2 = 130.
      indices[size_t(y * w + x)] = blocks[size_t(y / 2 * (w / 2) + x / 2)];
      pixels[size_t(y * w + x)] = palette[indices[size_t(y * w + x)]];
    }
  Bytes indexed, colour;
  ASSERT_TRUE(EncodeIndexedPng(w, h, indices.data(), w, palette.data(), 256, indexed));
  ASSERT_TRUE(EncodePng(w, h, pixels.data(), w, colour));
  EXPECT_LT(indexed.size() * 2, colour.size());
}

TEST(Png, TransparentPaletteEntriesKeepTheirNumbers) {
  test::PngSpec s;
  s.width = 4, s.height = 1, s.colourType = PNG_COLOR_TYPE_PALETTE, s.depth = 2;
  s.palette = {0x102030, 0x405060, 0x708090};  // fewer entries than the depth allows
  // Alpha values are given for entries 0 and 1 only; the indices and the palette are still
  // expected back unchanged.
  s.alphas = {0, 128};
  // Each pixel's value is its x, so the row holds 0, 1, 2, 3; index 3 lies past the three palette
  // entries yet must still come back as 3.
  const Bytes png = test::MakePng(s, [](int x, int, int) { return uint32_t(x); });
  PngPicture back;
  ASSERT_EQ(DecodePngPicture(png.data(), png.size(), back), PngStatus::Ok);
  EXPECT_EQ(back.indexedBits, 2);
  // The palette comes back with its three given entries, not padded to the four that 2 bits allow.
  EXPECT_EQ(back.palette, s.palette);
  EXPECT_EQ(back.indices, (std::vector<uint8_t>{0, 1, 2, 3}));
}
