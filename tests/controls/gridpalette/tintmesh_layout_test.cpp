// RecalcLayout's numbers and the hit codes.
#include <gtest/gtest.h>

#include "TintmeshTestSupport.h"

namespace zq::test {
namespace {

// Sets the colour count to columns × rows, shows all columns and rows from offset 0, and applies
// the style and client size. It returns the same control so a test can chain Layout() or
// CellRect() onto it.
CTintmeshCtrl& Grid(CTintmeshCtrl& c, int w, int h, int columns, int rows, int32_t style) {
  c.SetPaletteSize(int16_t(columns * rows));
  c.SetViewPort(int16_t(columns), int16_t(rows), 0);
  c.SetStyle(style);
  c.SetClientSize(CSize(w, h));
  return c;
}

TEST(TintmeshLayout, DefaultStyleOnThePaletteBarGrid) {
  CTintmeshCtrl c;
  // Style 60 is the style a fresh control reports. The strip checks below show that it puts row
  // labels on the left, column labels on top, and markers on the right and bottom.
  const TintmeshLayout& L = Grid(c, 300, 300, 16, 16, 60).Layout();
  // The marker width is 300 / 16 = 18, halved to 9, then capped at 8. The marker height is worked
  // out the same way from the 300-pixel height.
  EXPECT_EQ(L.markerWidth, 8);  // min(8, 300 / 16 / 2)
  EXPECT_EQ(L.markerHeight, 8);
  EXPECT_EQ(L.labelHeight, 14);  // min(14, 300 / 16)
  // This is labelHeight 14 / 2 = 7, doubled because 16 columns is more than 10.
  EXPECT_EQ(L.labelWidth, 14);   // 14 / 2, doubled for more than 10 columns
  // Left: row numbers; top: column numbers; right and bottom: markers; then the border.
  EXPECT_EQ(L.cells, CRect(16, 16, 290, 290));
  // Cells run from 16 (14 label + 2 border) to 290 (300 − 8 marker − 2 border). The frame is the
  // cell area grown by the 2-pixel border on each side.
  EXPECT_EQ(L.frame, CRect(14, 14, 292, 292));
  // Each strip sits between the client edge and the frame, and spans only the cells' height or
  // width, so the corners belong to no strip.
  EXPECT_EQ(L.strips[kHitLeftLabel], CRect(0, 16, 14, 290));
  EXPECT_EQ(L.strips[kHitTopLabel], CRect(16, 0, 290, 14));
  EXPECT_EQ(L.strips[kHitRightMarker], CRect(292, 16, 300, 290));
  EXPECT_EQ(L.strips[kHitBottomMarker], CRect(16, 292, 290, 300));
  // This style has no left markers or right labels, so those strips are empty.
  EXPECT_TRUE(L.strips[kHitLeftMarker].IsEmpty());
  EXPECT_TRUE(L.strips[kHitRightLabel].IsEmpty());
  EXPECT_EQ(L.labelFont.face, "Arial");
  // The label font size is 0.64 times labelHeight, so 8.96 points here.
  EXPECT_DOUBLE_EQ(L.labelFont.points, 0.64 * 14);
  EXPECT_EQ(L.labelFont.weight, 400);
}

TEST(TintmeshLayout, StyleZeroFillsTheClientInsideTheBorder) {
  CTintmeshCtrl c;
  // With no strips, only the 2-pixel border is taken from each side: 164 − 2 = 162 and 100 − 2 =
  // 98.
  EXPECT_EQ(Grid(c, 164, 100, 16, 16, 0).Layout().cells, CRect(2, 2, 162, 98));
  // A cell is 160 / 16 = 10 pixels wide and 96 / 16 = 6 pixels high, so cell (0, 0) spans (2, 2)
  // to (12, 8).
  EXPECT_EQ(c.CellRect(0, 0), CRect(2, 2, 12, 8));  // 160 / 16 across, 96 / 16 down
}

TEST(TintmeshLayout, SmallClientShrinksMarkersAndLabelsAndPicksTheSmallFont) {
  CTintmeshCtrl c;
  // Cells left = 2 label + 2 border = 4 and top = 3 label + 2 = 5. Right = 100 − 3 marker − 2 = 95
  // and bottom = 60 − 1 marker − 2 = 57.
  const TintmeshLayout& L = Grid(c, 100, 60, 16, 16, 60).Layout();
  EXPECT_EQ(L.markerWidth, 3);   // 100 / 16 / 2
  EXPECT_EQ(L.markerHeight, 1);  // 60 / 16 / 2
  EXPECT_EQ(L.labelHeight, 3);   // 60 / 16
  EXPECT_EQ(L.labelWidth, 2);    // 3 / 2 = 1, doubled
  EXPECT_EQ(L.cells, CRect(4, 5, 95, 57));
  // At a 3-pixel label height the small face is used instead of the Arial seen at 14.
  EXPECT_EQ(L.labelFont.face, "Small Fonts");
  EXPECT_DOUBLE_EQ(L.labelFont.points, 0.64 * 3);
}

TEST(TintmeshLayout, LabelWidthIsNotDoubledForTenColumnsOrFewer) {
  CTintmeshCtrl c;
  // Here 200 / 8 = 25, capped at 14. With 8 columns the half of 14, which is 7, is not doubled.
  // The left cell edge 7 + 2 shows that style 0x10 gives a left label strip.
  const TintmeshLayout& L = Grid(c, 200, 200, 8, 8, 0x10).Layout();
  EXPECT_EQ(L.labelHeight, 14);
  EXPECT_EQ(L.labelWidth, 7);
  EXPECT_EQ(L.cells.left, 7 + 2);
}

TEST(TintmeshLayout, FractionalCellsShareTheAreaWithoutGaps) {
  CTintmeshCtrl c;
  // Style 255 turns on every strip, so each side loses 14 label + 8 marker + 2 border = 24 pixels,
  // which leaves 300 − 48 = 252.
  Grid(c, 300, 300, 16, 16, 255);  // a 252-pixel cell area: 15.75 pixels a cell
  EXPECT_EQ(c.Layout().cells, CRect(24, 24, 276, 276));
  // The loop runs to column 16 so that the edge after the last column is checked too. Each right
  // edge equals the next left edge, so no column of pixels is lost to rounding.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(c.CellRect(k, 0).right, c.CellRect(k + 1, 0).left);
  EXPECT_EQ(c.CellRect(0, 0).left, 24);
  EXPECT_EQ(c.CellRect(15, 15).BottomRight(), CPoint(276, 276));
  // Boundaries are rounded down, so cell 1 starts at 24 + floor(15.75) = 39, while the last
  // boundary still lands exactly on 276.
  EXPECT_EQ(c.CellRect(1, 0).left, 24 + 15);  // floor(252 / 16)
}

TEST(TintmeshHitTest, EveryCodeWithItsRowOrColumn) {
  CTintmeshCtrl c;
  Grid(c, 300, 300, 16, 16, 255);
  // Left to right: row labels 0-14, row markers 14-22, border 22-24, cells 24-276,
  // border 276-278, row markers 278-286, row labels 286-300; the same top to bottom.
  struct Case {
    // The point to test, in client pixels.
    int x, y;
    int code;
    // The row or column that HitTestEx reports through its out-parameter, or -1 for codes that
    // name none.
    int rowOrColumn;
  } cases[] = {
      {100, 100, kHitCell, -1},        {23, 100, kHitBorder, -1},       {277, 277, kHitBorder, -1},
      {18, 100, kHitLeftMarker, 4},    {100, 18, kHitTopMarker, 4},     {280, 200, kHitRightMarker, 11},
      {100, 280, kHitBottomMarker, 4}, {5, 30, kHitLeftLabel, 0},       {100, 5, kHitTopLabel, 4},
      {290, 275, kHitRightLabel, 15},  {275, 295, kHitBottomLabel, 15}, {5, 5, kHitNone, -1},
      {299, 299, kHitNone, -1},        {300, 100, kHitNone, -1},        {18, 10, kHitNone, -1},
  };
  for (const Case& k : cases) {
    // Starting at 99 proves that HitTestEx writes -1 itself for codes with no row or column.
    int rc = 99;
    EXPECT_EQ(c.HitTestEx(CPoint(k.x, k.y), &rc), k.code) << k.x << "," << k.y;
    EXPECT_EQ(rc, k.rowOrColumn) << k.x << "," << k.y;
    // HitTest must agree with HitTestEx on the code alone.
    EXPECT_EQ(c.HitTest(k.x, k.y), k.code);
  }
}

TEST(TintmeshHitTest, NothingIsHitWithoutColoursOrSize) {
  CTintmeshCtrl c;
  Grid(c, 300, 300, 16, 16, 0);
  // With no colours, even the middle of the client is no hit.
  c.SetPaletteSize(0);
  EXPECT_EQ(c.HitTest(150, 150), kHitNone);
  c.SetPaletteSize(256);
  // There are colours, but zero columns also means no hit.
  c.SetViewPort(0, 16, 0);
  EXPECT_EQ(c.HitTest(150, 150), kHitNone);
}

TEST(TintmeshLayout, ViewPortIsCappedAtSixteenBitCellNumbers) {
  CTintmeshCtrl c;
  // This asks for 1000 × 1000 cells, which cannot fit in a 16-bit cell number.
  c.SetViewPort(1000, 1000, 0);
  int16_t x, y;
  c.GetViewPort(x, y);
  EXPECT_EQ(x, 1000);
  // Columns stay at 1000 and rows are cut to 32767 / 1000 = 32, so the last cell number, 32000 −
  // 1, fits in int16_t.
  EXPECT_EQ(y, 32);  // 32767 / 1000
}

}  // namespace
}  // namespace zq::test
