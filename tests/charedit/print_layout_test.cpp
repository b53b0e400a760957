#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chardata/CCharBank.h"
#include "charedit/CCadPrintLayout.h"
#include "framework/CBitmapFont.h"
#include "framework/CSurface.h"
#include "support/RecordingPrintFonts.h"

namespace zq {
namespace {

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 18;
  t.tm_wday = 5;
  t.tm_hour = 3;
  t.tm_min = 54;
  return t;
}

// A4 at 100 dpi.
PrintSheet Sheet(const IPrintFonts& fonts, int characterMm = 5, int dpi = 100) {
  PrintSheet sheet;
  sheet.width = 827 * dpi / 100;
  sheet.height = 1169 * dpi / 100;
  sheet.dpi = dpi;
  sheet.time = FixedTime();
  sheet.fonts = &fonts;
  sheet.settings.values[17] = characterMm;
  return sheet;
}

class CadPrintLayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(bank.CreateBank(32, 32, 8, kBankFullEightBit), 1);
    bank.SetColor(1, 0xFF0000);  // red
    bank.SetColor(0x25, 0x0000FF);
    bank.FillBox(8, 8, 15, 15, 0, 1);  // character (1, 1) all red
  }
  // Paints a page on a white sheet.
  CSurface Paint(const CCadPrintLayout& layout, int page) {
    CSurface surface(layout.Sheet().width, layout.Sheet().height, 0xFFFFFF);
    CDrawContext dc(surface);
    layout.PaintPage(dc, page);
    return surface;
  }

  CCharBank bank;
  test::RecordingPrintFonts fonts;
};

TEST_F(CadPrintLayoutTest, PageOneCarriesTheHeaderTheBankAndItsLabels) {
  CCadPrintLayout layout(Sheet(fonts), bank, "bank.acg", "/art/pal.acl");
  ASSERT_EQ(layout.PageCount(), 2);
  const CSurface page = Paint(layout, 0);
  for (const char* text : {"CHARACTER       :", "bank.acg", "COLOR           :", "/art/pal.acl",
                           "2026-12-18 (Fri) 03:54", "00", "1F", "000", "010", "1F0", "1 / 2"})
    EXPECT_NE(fonts.Find(text), nullptr) << text;
  EXPECT_EQ(fonts.Find("2 / 2"), nullptr);
  // The date sits at the top right, the palette below the document's name.
  EXPECT_GT(fonts.Find("2026-12-18 (Fri) 03:54")->x, layout.Sheet().width / 2);
  EXPECT_GT(fonts.Find("/art/pal.acl")->y, fonts.Find("bank.acg")->y);

  // 5 mm at 100 dpi: zoom 2, so a character is 16 sheet pixels; the red one in its place.
  EXPECT_EQ(layout.Zoom(), 2);
  const CRect red = layout.CellRect(1, 1);
  EXPECT_EQ(red.Width(), 16);
  EXPECT_EQ(page.Pixel(red.left + 5, red.top + 5), 0xFF0000u);
  EXPECT_NE(page.Pixel(layout.CellRect(2, 1).left + 5, red.top + 5), 0xFF0000u);
  // The column label "01" is centred over column 1, the row label "010" left of row 1.
  const auto* column = fonts.Find("01");
  ASSERT_NE(column, nullptr);
  EXPECT_LT(column->y, layout.CellRect(0, 0).top);
  EXPECT_LT(column->x, red.right);
  EXPECT_GT(column->x, red.left);
  EXPECT_LT(fonts.Find("010")->x, layout.CellRect(0, 1).left);
}

TEST_F(CadPrintLayoutTest, TheColoursFollowWithTheirFifteenBitValues) {
  CCadPrintLayout layout(Sheet(fonts), bank, "bank.acg", "pal.acl");
  ASSERT_EQ(layout.ColourPage(), 1);
  const CSurface page = Paint(layout, 1);
  EXPECT_NE(fonts.Find("2 / 2"), nullptr);
  EXPECT_EQ(fonts.Find("000"), nullptr);  // no bank rows on the colour page
  EXPECT_NE(fonts.Find("CHARACTER       :"), nullptr);
  struct Case {
    int index;
    uint32_t pixel;
    const char* label;
  };
  for (const Case& c : {Case{1, 0xFF0000, "001f"}, Case{0x25, 0x0000FF, "7c00"}}) {
    const CRect square = layout.ColourSquare(c.index);
    EXPECT_EQ(page.Pixel(square.CenterPoint().x, square.CenterPoint().y), c.pixel) << c.label;
    EXPECT_EQ(page.Pixel(square.left, square.top), 0u) << "outlined";
    const auto* label = fonts.Find(c.label);
    ASSERT_NE(label, nullptr) << c.label;
    EXPECT_GE(label->y, square.bottom);
    EXPECT_LT(label->x, square.right);
  }
  for (const char* text : {"0", "F"}) EXPECT_NE(fonts.Find(text), nullptr) << text;
}

TEST_F(CadPrintLayoutTest, PageCountFollowsTheCharacterSize) {
  struct Case {
    int mm;
    int pages;
    int colourPage;
    int lastRowPage;
  };
  // 2 mm: bank and colours on one sheet; 5 mm: the colours move on; 10 mm (8 mm at zoom 4):
  // the bank's last row goes on with the colours.
  for (const Case& c : {Case{2, 1, 0, 0}, Case{5, 2, 1, 0}, Case{10, 2, 1, 1}}) {
    CCadPrintLayout layout(Sheet(fonts, c.mm), bank, "b", "p");
    EXPECT_EQ(layout.PageCount(), c.pages) << c.mm;
    EXPECT_EQ(layout.ColourPage(), c.colourPage) << c.mm;
    EXPECT_EQ(layout.PageOfRow(0), 0) << c.mm;
    EXPECT_EQ(layout.PageOfRow(31), c.lastRowPage) << c.mm;
    for (int row = 1; row < 32; ++row) EXPECT_GE(layout.PageOfRow(row), layout.PageOfRow(row - 1)) << c.mm;
  }
}

TEST(PrintLayoutText, DateFormat) {
  EXPECT_EQ(CPrintLayout::DateText(FixedTime()), "2026-12-18 (Fri) 03:54");
  std::tm sunday = FixedTime();
  sunday.tm_wday = 0;
  sunday.tm_mday = 6;
  EXPECT_EQ(CPrintLayout::DateText(sunday), "2026-12-06 (Sun) 03:54");
}

}  // namespace
}  // namespace zq
