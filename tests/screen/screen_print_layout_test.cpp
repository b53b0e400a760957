/*
 * Tests `CScrPrintLayout`: a 64 x 64 map printed as four 32 x 32-cell pages, with each page's
 * header texts, hex labels, cell pictures and grid, and how sheet settings switch those parts on
 * or off. `SetUp` builds one map with a few marked cells and a drawn picture, and points a print
 * source at it. `Paint` renders one page onto a white surface after clearing the font log, so
 * `fonts.Find` sees only that page's text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/CSurface.h"
#include "screen/CScrPrintLayout.h"
#include "support/RecordingPrintFonts.h"

namespace zq {
namespace {

class ScrPrintLayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    map.Create(64, 64);
    // Every cell is marked set, so each one prints a label.
    for (ScrCell& c : map.Cells()) c.clear = 0;
    ScrCell& mark = map.Cell(0, 32);  // first cell of page 2
    mark.character = 0x123;
    mark.palette = 5;
    mark.hflip = 1;
    map.Cell(31, 63).character = 0x0AB;
    map.Cell(32, 32).character = 0x0CD;  // page 3
    std::array<uint8_t, 64> pixels;
    pixels.fill(9);
    ScrComposeMode mode;
    mode.rotation = true;
    // Draws all-9 pixels into cell (0, 32) using a rotation compose mode.
    map.DrawCell(0, 32, pixels.data(), mode);
    colours.fill(0xFFFFFF);
    // The whole colour table is white except the entry used at the cell's first image pixel (pixel
    // coordinates are cell * 8), so magenta on the page shows the picture was printed.
    colours[map.ImagePixel(0, 32 * 8)] = 0xFF00FF;

    source.map = &map;
    source.colourTable = colours.data();
    source.path = "/maps/town.asc";
    source.linkPath = "/maps/town.acg";
    source.palettePath = "/maps/town.acl";
    sheet.width = 827;  // A4 at 100 dpi
    sheet.height = 1169;
    sheet.dpi = 100;
    sheet.time.tm_year = 126;
    sheet.time.tm_mon = 0;
    sheet.time.tm_mday = 4;
    sheet.time.tm_wday = 0;
    sheet.time.tm_hour = 23;
    sheet.time.tm_min = 5;
    sheet.fonts = &fonts;
  }
  CSurface Paint(const CScrPrintLayout& layout, int page) {
    CSurface surface(sheet.width, sheet.height, 0xFFFFFF);
    CDrawContext dc(surface);
    fonts.log.clear();
    layout.PaintPage(dc, page);
    return surface;
  }

  CScrMap map;
  std::array<uint32_t, 256> colours{};
  ScreenPrintSource source;
  PrintSheet sheet;
  test::RecordingPrintFonts fonts;
};

TEST_F(ScrPrintLayoutTest, SixtyFourSquareScreenPrintsOnFourPages) {
  const CScrPrintLayout layout(sheet, source);
  // Pages follow row-major order over the four 32 x 32 quarters.
  ASSERT_EQ(layout.PageCount(), 4);
  struct Case {
    int page;
    PixelRect cells;
  };
  for (const Case& c : {Case{0, PixelRect(0, 0, 31, 31)}, Case{1, PixelRect(32, 0, 63, 31)},
                        Case{2, PixelRect(0, 32, 31, 63)}, Case{3, PixelRect(32, 32, 63, 63)}}) {
    const PixelRect cells = layout.PageCells(c.page);
    EXPECT_EQ(cells.x1, c.cells.x1) << c.page;
    EXPECT_EQ(cells.y1, c.cells.y1) << c.page;
    EXPECT_EQ(cells.x2, c.cells.x2) << c.page;
    EXPECT_EQ(cells.y2, c.cells.y2) << c.page;
  }
}

TEST_F(ScrPrintLayoutTest, PageTwoShowsColumnsZeroToOneFOfTheLowerRows) {
  const CScrPrintLayout layout(sheet, source);
  const CSurface page = Paint(layout, 2);
  // Page index 2 prints as "3 / 4". Column labels run 00 to 1F; row labels are the row's first
  // entry in hex, so rows 32 and 63 give 32 * 64 = 0x800 and 63 * 64 = 0xFC0.
  for (const char* text : {"SCREEN          :", "/maps/town.asc", "CHARACTER       :", "/maps/town.acg",
                           "COLOR           :", "/maps/town.acl", "2026-01-04 (Sun) 23:05", "3 / 4", "00", "1F", "800",
                           "FC0", "123", "0AB"})
    EXPECT_NE(fonts.Find(text), nullptr) << text;
  // Labels from other quarters must be absent: columns 20 and 3F, row 31 (0x7C0), and character
  // 0CD on page 3.
  for (const char* text : {"20", "3F", "7C0", "0CD"}) EXPECT_EQ(fonts.Find(text), nullptr) << text;

  // The cell at column 0 of row 32 is the block's top-left: its picture and its label there.
  const CRect first = layout.CellRect(2, 0, 32);
  // Near the cell's bottom-right corner, inside the drawn picture.
  EXPECT_EQ(page.Pixel(first.right - 2, first.bottom - 2), 0xFF00FFu);
  const auto* label = fonts.Find("123");
  EXPECT_GE(label->x, first.left);
  EXPECT_LT(label->x, first.right);
  EXPECT_GE(label->y, first.top);
  // " H" marks the horizontal flip of cell (0, 32).
  EXPECT_NE(fonts.Find(" H"), nullptr);
  // Centred across the sheet, one cell being 5 mm.
  EXPECT_EQ(layout.CellSize(), 20);
  // Sixteen cells of 20 dots lie left of the printable area's centre.
  EXPECT_EQ(first.left, (layout.Printable().left + layout.Printable().right) / 2 - 16 * 20);
  // The grid (thick every 8 cells) along the block's left edge.
  EXPECT_EQ(page.Pixel(first.left, first.top + 3), ColorRefToPixel(source.thickGrid));
}

TEST_F(ScrPrintLayoutTest, TheScreenGroupChoosesWhatPrints) {
  struct Case {
    int characters, numbers, grid;
    bool picture, labels, lines;
  };
  for (const Case& c : {Case{1, 1, 1, true, true, true}, Case{0, 1, 0, false, true, false},
                        Case{1, 0, 0, true, false, false}, Case{0, 0, 1, false, false, true}}) {
    // Settings values 5, 6 and 7 switch character pictures, number labels and grid lines; each
    // case builds a new layout after changing them.
    sheet.settings.values[5] = c.characters;
    sheet.settings.values[6] = c.numbers;
    sheet.settings.values[7] = c.grid;
    const CScrPrintLayout layout(sheet, source);
    const CSurface page = Paint(layout, 2);
    const CRect first = layout.CellRect(2, 0, 32);
    EXPECT_EQ(page.Pixel(first.right - 2, first.bottom - 2) == 0xFF00FFu, c.picture);
    EXPECT_EQ(fonts.Find("123") != nullptr, c.labels);
    EXPECT_EQ(page.Pixel(first.left, first.top + 3) == ColorRefToPixel(source.thickGrid), c.lines);
  }
}

TEST_F(ScrPrintLayoutTest, TheCharacterLineNamesOnlyCharacterFiles) {
  struct Case {
    const char* link;
    const char* shown;
  };
  // Only ".acg" links are named, with the extension matched regardless of case; a ".cgx" link
  // prints an empty character line.
  for (const Case& c : {Case{"/a/b.acg", "/a/b.acg"}, Case{"/A/B.ACG", "/A/B.ACG"}, Case{"/a/b.cgx", ""}}) {
    source.linkPath = c.link;
    EXPECT_EQ(CScrPrintLayout(sheet, source).CharacterText(), c.shown) << c.link;
  }
}

}  // namespace
}  // namespace zq
