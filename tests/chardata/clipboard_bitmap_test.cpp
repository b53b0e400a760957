// The picture on the clipboard in the two forms the platform deals in: the packed bitmap the
// character editor keeps, and the whole bitmap file other programs read and write.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chardata/BitmapImportSource.h"
#include "chardata/CCharCanvas.h"
#include "chardata/CCharClipboard.h"
#include "framework/CScriptedPlatform.h"

namespace zq {
namespace {

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
// Colours 0-3 of a grey current palette, red in the low byte.
const uint32_t kGreys[4] = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};

// A bitmap file as other programs write them: `headerSize` bytes of information header (the
// masks inside it when it is longer than 40 bytes, after it otherwise), a colour table, `gap`
// bytes before the rows, rows bottom-up (top-down with a negative height when asked).
struct Picture {
  int width = 4, height = 3, bits = 24;
  uint32_t headerSize = 40;
  uint32_t compression = 0;
  std::vector<uint32_t> masks;  // red, green, blue
  std::vector<uint32_t> table;  // 0xRRGGBB
  size_t gap = 0;
  bool topDown = false;
  // The stored value of pixel (x, y): an index, 0xRRGGBB at 24 bits, the raw word at 32.
  std::function<uint32_t(int, int)> pixel = [](int x, int y) { return Rgb(40 * x, 60 * y, 200); };

  Bytes File() const {
    Bytes info(headerSize, 0);
    PutLE32(info.data(), headerSize);
    PutLE32(info.data() + 4, uint32_t(width));
    PutLE32(info.data() + 8, uint32_t(topDown ? -height : height));
    PutLE16(info.data() + 12, 1);
    PutLE16(info.data() + 14, uint16_t(bits));
    PutLE32(info.data() + 16, compression);
    PutLE32(info.data() + 32, uint32_t(table.size()));
    Bytes after;
    for (size_t i = 0; i < masks.size(); ++i) {
      if (headerSize > 40) {
        PutLE32(info.data() + 40 + 4 * i, masks[i]);
      } else {
        after.resize(after.size() + 4);
        PutLE32(after.data() + after.size() - 4, masks[i]);
      }
    }
    for (uint32_t c : table) after.insert(after.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
    after.insert(after.end(), gap, 0xEE);
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    Bytes rows(stride * size_t(height), 0);
    for (int r = 0; r < height; ++r) {
      const int y = topDown ? r : height - 1 - r;
      uint8_t* row = rows.data() + size_t(r) * stride;
      for (int x = 0; x < width; ++x) {
        const uint32_t v = pixel(x, y);
        if (bits == 4)
          row[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
        else if (bits == 8)
          row[x] = uint8_t(v);
        else if (bits == 24)
          row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16);
        else
          PutLE32(row + 4 * x, v);
      }
    }
    Bytes file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), after.begin(), after.end());
    PutLE32(file.data() + 10, uint32_t(file.size()));
    file.insert(file.end(), rows.begin(), rows.end());
    PutLE32(file.data() + 2, uint32_t(file.size()));
    return file;
  }
};

// Both readings show the same picture: size and the colour of every pixel.
void ExpectSamePicture(const Bytes& a, const Bytes& b, const std::string& name) {
  BitmapImportSource sa, sb;
  ASSERT_TRUE(sa.ParsePacked(a.data(), a.size())) << name << ": " << sa.Error();
  ASSERT_TRUE(sb.ParsePacked(b.data(), b.size())) << name << ": " << sb.Error();
  ASSERT_EQ(sa.Width(), sb.Width()) << name;
  ASSERT_EQ(sa.Height(), sb.Height()) << name;
  for (int y = 0; y < sa.Height(); ++y)
    for (int x = 0; x < sa.Width(); ++x) ASSERT_EQ(sa.Colour(x, y), sb.Colour(x, y)) << name << " " << x << "," << y;
}

TEST(ClipboardBitmap, TheEditorsPictureGoesOutAsAWholeFileAndComesBackUnchanged) {
  ScopedScriptedPlatform platform;
  CCharCanvas canvas;
  ASSERT_EQ(canvas.Create(12, 5, 1, 8, 0), 1);
  for (int i = 0; i < 256; ++i) canvas.SetColor(i, Rgb(i, 255 - i, i / 2));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 12; ++x) canvas.SetPixel(x, y, x * 16 + y);
  CDataObject data;
  ASSERT_EQ(canvas.CopyToDataObject(data, PixelRect(0, 0, 11, 4)), 1);
  const Bytes packed = *data.GetData(kFormatPackedBitmap);

  Bytes file;
  ASSERT_TRUE(BitmapImportSource::FileFromPacked(packed.data(), packed.size(), file));
  ASSERT_EQ(file.size(), 14 + packed.size());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(GetLE32(file.data() + 2), file.size());
  EXPECT_EQ(GetLE32(file.data() + 6), 0u);
  EXPECT_EQ(GetLE32(file.data() + 10), 14u + 40u + 256u * 4u);  // the rows after the table
  EXPECT_TRUE(std::equal(packed.begin(), packed.end(), file.begin() + 14));

  Bytes back;
  ASSERT_TRUE(BitmapImportSource::PackedFromFile(file.data(), file.size(), back));
  EXPECT_EQ(back, packed);  // colour numbers and table as they were
}

TEST(ClipboardBitmap, FilesFromOtherProgramsBecomePackedBitmaps) {
  struct Case {
    const char* name;
    Picture picture;
    bool stripped;  // only the file header goes; otherwise the picture is rewritten
    int bits;       // of the packed bitmap
  };
  std::vector<Case> cases;
  cases.push_back({"24 bits", Picture{}, true, 24});
  {
    Picture p;
    p.topDown = true;
    cases.push_back({"24 bits top-down", p, true, 24});
  }
  {
    Picture p;
    p.bits = 32, p.headerSize = 124, p.compression = 3, p.gap = 4;
    p.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    cases.push_back({"32 bits, long header, gap before the rows", p, false, 24});
  }
  {
    Picture p;
    p.bits = 32, p.compression = 3;
    p.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    cases.push_back({"32 bits with masks after the header", p, true, 32});
  }
  {
    Picture p;
    p.bits = 4, p.gap = 6;
    for (int i = 0; i < 16; ++i) p.table.push_back(Rgb(i * 16, 0, 255 - i * 16));
    p.pixel = [](int x, int y) { return uint32_t(x + 4 * y); };
    cases.push_back({"4 bits with a gap", p, false, 8});
  }
  for (const Case& c : cases) {
    const Bytes file = c.picture.File();
    Bytes packed;
    ASSERT_TRUE(BitmapImportSource::PackedFromFile(file.data(), file.size(), packed)) << c.name;
    if (c.stripped) {
      EXPECT_TRUE(std::equal(packed.begin(), packed.end(), file.begin() + 14)) << c.name;
    }
    EXPECT_EQ(GetLE16(packed.data() + 14), c.bits) << c.name;
    ExpectSamePicture(packed, file, c.name);
    // And out again as a file that reads the same.
    Bytes again;
    ASSERT_TRUE(BitmapImportSource::FileFromPacked(packed.data(), packed.size(), again)) << c.name;
    ExpectSamePicture(again, file, c.name);
  }
}

TEST(ClipboardBitmap, MalformedPicturesAreRefused) {
  const Bytes good = Picture{}.File();
  Bytes cut(good.begin(), good.end() - 5);
  Bytes noWidth = good;
  PutLE32(noWidth.data() + 18, 0);
  Bytes offsetPast = good;
  PutLE32(offsetPast.data() + 10, uint32_t(good.size() + 10));
  Bytes oldHeader = good;
  PutLE32(oldHeader.data() + 14, 12);
  Bytes hugeTable = good;
  PutLE16(hugeTable.data() + 28, 8);
  PutLE32(hugeTable.data() + 46, 100000);
  const std::pair<const char*, Bytes> files[] = {
      {"empty", Bytes{}},
      {"letters only", Bytes{'B', 'M'}},
      {"rows cut short", cut},
      {"width 0", noWidth},
      {"pixels past the end", offsetPast},
      {"12-byte header", oldHeader},
      {"table beyond the depth", hugeTable},
  };
  for (const auto& [name, file] : files) {
    Bytes packed{1, 2, 3};
    EXPECT_FALSE(BitmapImportSource::PackedFromFile(file.data(), file.size(), packed)) << name;
    if (file.size() > 14) {
      Bytes asPacked(file.begin() + 14, file.end());
      Bytes out;
      // The offset means nothing without the file header; every other fault stays a fault.
      if (std::string(name) != "pixels past the end") {
        EXPECT_FALSE(BitmapImportSource::FileFromPacked(asPacked.data(), asPacked.size(), out)) << name;
      }
    }
  }
  // A whole file is not a packed bitmap.
  Bytes out;
  EXPECT_FALSE(BitmapImportSource::FileFromPacked(good.data(), good.size(), out));
  EXPECT_FALSE(BitmapImportSource::FileFromPacked(nullptr, 0, out));
}

TEST(ClipboardBitmap, PicturesOfOtherProgramsPasteThroughTheGreyMapping) {
  // Black on the diagonal, white elsewhere, at the depths other programs put on the clipboard.
  Picture p24;
  p24.pixel = [](int x, int y) { return x == y ? 0u : Rgb(255, 255, 255); };
  Picture p32 = p24;
  p32.bits = 32, p32.compression = 3, p32.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  Picture p32plain = p24;
  p32plain.bits = 32;  // no masks: 8-8-8
  Picture v5 = p32;
  v5.headerSize = 124, v5.gap = 12;
  const std::pair<const char*, Picture> pictures[] = {{"24 bits", p24},
                                                      {"32 bits with masks", p32},
                                                      {"32 bits", p32plain},
                                                      {"32 bits, long header", v5}};
  for (const auto& [name, picture] : pictures) {
    const Bytes file = picture.File();
    Bytes packed;
    ASSERT_TRUE(BitmapImportSource::PackedFromFile(file.data(), file.size(), packed)) << name;
    CDataObject data;
    data.SetData(kFormatPackedBitmap, packed);
    // Without the editor's own marker the picture is not taken as colour numbers.
    auto image = CCharClipboard::ReadImage(data, false, kGreys);
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->Width(), 4) << name;
    EXPECT_EQ(image->Height(), 3) << name;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(image->GetPixel(x, y), x == y ? 0 : 3) << name << " " << x << "," << y;
  }
}

}  // namespace
}  // namespace zq
