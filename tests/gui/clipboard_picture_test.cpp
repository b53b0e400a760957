// The picture on the system clipboard: what the editor puts there is a whole bitmap that Qt's
// image reader (and so any other program) decodes, as "image/bmp" and "image/png"; pictures
// other programs put there paste through the grey mapping; damaged ones are refused.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "../charedit/CadTestServices.h"
#include "chardata/CCharClipboard.h"
#include "charedit/CCadDoc.h"
#include "framework/CScriptedPlatform.h"
#include "gui/CQtPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Saves the image in the named format into a byte array; a failed save is reported and yields
// whatever bytes were written.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes;
}

// Black on the diagonal, white elsewhere, in the given format.
QImage Diagonal(QImage::Format format) {
  // The image is 6 × 4, so the diagonal only reaches (3, 3) and columns 4 and 5 stay white.
  QImage image(6, 4, format);
  image.fill(Qt::white);
  for (int i = 0; i < 4; ++i) image.setPixelColor(i, i, Qt::black);
  return image;
}

// The bank colour of a pixel value as Qt reports it.
QRgb BankRgb(const CCharBank& bank, int value) {
  const uint32_t c = bank.GetColor(value);  // 0x00RRGGBB
  // Splits the 0x00RRGGBB value into channels; qRgb sets full alpha.
  return qRgb(int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c) & 0xFF);
}

struct ClipboardPicture : ::testing::Test {
  ScopedScriptedPlatform scripted;  // restored after the Qt platform below is gone
  test::CadTestServices app;
  test::TempFolder folder{"zq-clip"};
  // Settings go into the temporary folder, which is declared first so it exists before the
  // platform uses its path.
  CQtPlatform platform{folder.PathOf("settings.ini")};
  CDclTypeDoc palette;
  CCadDoc doc{app.Services()};

  void SetUp() override {
    // Routes clipboard calls through the real Qt platform for this test. TearDown clears the
    // system clipboard and restores the scripted platform, so the next test starts clean.
    SetPlatform(&platform);
    // Colours 0-3 of the current palette from darkest to brightest.
    PaletteSet greys;
    // Greys 0, 85, 170 and 255 for colours 0 to 3: black pictures map to colour 0 and white to
    // colour 3.
    for (int i = 0; i < 4; ++i) greys[size_t(i)] = MakePaletteColor(i * 85, i * 85, i * 85);
    palette.SetColors(greys);
    app.currentDoc = &palette;
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    // Each of the 16 pixel values appears in the 16 × 8 block, and neighbouring pixels differ.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) doc.Bank().SetPixelEx(x, y, (x + y) % 16, false);
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    SetPlatform(&*scripted);
  }

  // Another program's copy: only the given formats, set straight on the system clipboard.
  void OtherProgramCopies(const std::vector<std::pair<QString, QByteArray>>& formats) {
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : formats) mime->setData(format, bytes);
    // QClipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
  }
};

TEST_F(ClipboardPicture, ACopiedSelectionIsAPictureOtherProgramsRead) {
  // Inclusive corners select a 16 × 8 block.
  doc.SelectRect(0, 0, 15, 7);
  CDataObject data;
  ASSERT_TRUE(doc.Copy(data));
  platform.SetClipboard(data);

  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasFormat(CCharClipboard::kFormatCad));
  const QByteArray bmp = mime->data("image/bmp");
  ASSERT_GE(bmp.size(), 14);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  // A bitmap file starts with "BM" and holds its total size little-endian at byte 2; matching
  // bmp.size() shows the whole file is there.
  EXPECT_EQ(qsizetype(GetLE32(reinterpret_cast<const uint8_t*>(bmp.constData()) + 2)), bmp.size());
  for (const char* format : {"image/bmp", "image/png"}) {
    QImage image = QImage::fromData(mime->data(format));
    ASSERT_FALSE(image.isNull()) << format;
    ASSERT_EQ(image.size(), QSize(16, 8)) << format;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, BankRgb(doc.Bank(), doc.Bank().GetPixel(x, y)) & 0xFFFFFF)
            << format << " " << x << "," << y;
  }
}

TEST_F(ClipboardPicture, TheEditorsOwnCopyPastesBackWithItsColourNumbers) {
  doc.SelectRect(0, 0, 15, 7);
  CDataObject data;
  ASSERT_TRUE(doc.Copy(data));
  platform.SetClipboard(data);
  // As it comes back from the system, not from the platform's own memory.
  CDataObject back = CQtPlatform::FromMime(QGuiApplication::clipboard()->mimeData());
  ASSERT_TRUE(back.HasFormat(kFormatPackedBitmap));
  EXPECT_EQ(*back.GetData(kFormatPackedBitmap), *data.GetData(kFormatPackedBitmap));
  EXPECT_EQ(*back.GetData(CCharClipboard::kFormatCad), *data.GetData(CCharClipboard::kFormatCad));

  // The copy's selection is finished first. The paste at (32, 16) is finished again so its pixels
  // land in the bank before the comparison.
  doc.FinishSelection(true);
  ASSERT_TRUE(doc.PasteFromData(back, 32, 16));
  doc.FinishSelection(true);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(doc.Bank().GetPixel(32 + x, 16 + y), doc.Bank().GetPixel(x, y)) << x << "," << y;
}

TEST_F(ClipboardPicture, PicturesFromOtherProgramsPasteThroughTheGreyMapping) {
  QImage transparent(6, 4, QImage::Format_ARGB32);
  transparent.fill(Qt::transparent);  // transparent counts as white paper
  for (int i = 0; i < 4; ++i) transparent.setPixelColor(i, i, Qt::black);
  const struct {
    const char* name;
    QString format;
    QByteArray bytes;
  } cases[] = {
      {"PNG, 24 bits", "image/png", Encoded(Diagonal(QImage::Format_RGB888), "PNG")},
      {"PNG with transparency", "image/png", Encoded(transparent, "PNG")},
      {"PNG, grey levels", "image/png", Encoded(Diagonal(QImage::Format_Grayscale8), "PNG")},
      {"bitmap file, 24 bits", "image/bmp", Encoded(Diagonal(QImage::Format_RGB32), "BMP")},
      {"another image format", "image/x-portable-pixmap", Encoded(Diagonal(QImage::Format_RGB32), "PPM")},
  };
  for (const auto& c : cases) {
    // Only the given format is offered. It must become a packed bitmap without the editor's
    // format, pasted as a 6 × 4 floating block at (8, 8).
    OtherProgramCopies({{c.format, c.bytes}});
    CDataObject data = platform.GetClipboard();
    ASSERT_TRUE(data.HasFormat(kFormatPackedBitmap)) << c.name;
    EXPECT_FALSE(data.HasFormat(CCharClipboard::kFormatCad)) << c.name;
    ASSERT_TRUE(doc.PasteFromData(data, 8, 8)) << c.name;
    ASSERT_TRUE(doc.HasSelection()) << c.name;
    EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 13, 11)) << c.name;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(doc.Bank().GetPixel(8 + x, 8 + y) & 15, x == y ? 0 : 3) << c.name << " " << x << "," << y;
    // Finishing places the paste so the next case starts without a selection.
    doc.FinishSelection(true);
  }
}

TEST_F(ClipboardPicture, DamagedPicturesAreRefusedWithoutHarm) {
  const QByteArray good = Encoded(Diagonal(QImage::Format_RGB32), "BMP");
  // Dropping the last 20 bytes leaves a valid header but short pixel data.
  QByteArray cut = good.left(good.size() - 20);
  const struct {
    const char* name;
    QString format;
    QByteArray bytes;
  } cases[] = {
      {"bitmap letters and noise", "image/bmp", QByteArray("BM") + QByteArray(60, 'x')},
      {"bitmap cut short", "image/bmp", cut},
      {"noise as a packed bitmap", "image/bmp", QByteArray(80, '\x28')},
      {"PNG noise", "image/png", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(40, 'y')},
      {"empty", "image/png", QByteArray()},
  };
  for (const auto& c : cases) {
    // Text is also offered, so the clipboard is not empty. Still no bitmap may appear, the paste
    // must fail, and nothing may be selected.
    OtherProgramCopies({{c.format, c.bytes}, {"text/plain", "hello"}});
    CDataObject data = platform.GetClipboard();
    EXPECT_FALSE(data.HasFormat(kFormatPackedBitmap)) << c.name;
    EXPECT_FALSE(doc.PasteFromData(data, 0, 0)) << c.name;
    EXPECT_FALSE(doc.HasSelection()) << c.name;
  }
}

}  // namespace
