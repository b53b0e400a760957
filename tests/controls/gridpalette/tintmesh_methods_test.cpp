// The control's methods and their exact results.
#include <gtest/gtest.h>

#include "TintmeshTestSupport.h"

namespace zq::test {
namespace {

// Checks a freshly constructed control with no setup at all.
TEST(TintmeshDefaults, FreshControlHasNoCellsAndTheDocumentedProperties) {
  CTintmeshCtrl c;
  EXPECT_EQ(c.GetPaletteSize(), 0);
  EXPECT_EQ(c.GetStyle(), 60);
  EXPECT_FALSE(c.GetEnableLineDraw());
  EXPECT_FALSE(c.GetEnableInsertMode());
  EXPECT_TRUE(c.GetEnableShadowPalette());
  EXPECT_EQ(c.GetSelectMode(), 0);
  EXPECT_EQ(c.GetBorderWidth(), 2);
  // Both outputs start at 9, to prove that GetViewPort overwrites them. Its return value is the
  // offset.
  int16_t x = 9, y = 9;
  EXPECT_EQ(c.GetViewPort(x, y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Cursors 0 to 3 all start at -1.
  for (int16_t s = 0; s < 4; ++s) EXPECT_EQ(c.GetSelection(s), -1);
  int16_t start = 0, len = 0;
  // With no cursor there is no run to report.
  EXPECT_FALSE(c.GetSelectLine(start, len));
  EXPECT_EQ(c.GetPalette(0), 0);
  EXPECT_EQ(c.GetFlag(0), 0);
}

TEST(TintmeshDefaults, IdentitiesDifferBetweenControls) {
  CTintmeshCtrl a, b;
  // Identity is what a drag carries as its source, so it must be nonzero and unique per control.
  EXPECT_NE(a.Identity(), 0u);
  EXPECT_NE(a.Identity(), b.Identity());
}

TEST(TintmeshMethods, SetPaletteSizeReplacesEverythingAndRefusesNonPositive) {
  CTintmeshCtrl c;
  ASSERT_TRUE(c.SetPaletteSize(4));
  // These writes fill cells 1, 2 and 3 so that the resize below can be shown to clear them.
  c.SetPalette(1, 0x123456);
  c.SetWindowsPalette(2, 0x654321);
  c.SetFlag(3, 7);
  ASSERT_TRUE(c.SetPaletteSize(6));
  EXPECT_EQ(c.GetPaletteSize(), 6);
  // After any resize, every cell's colour, display colour and flag is 0, and the mapping is the
  // identity, i arriving at i.
  for (int16_t i = 0; i < 6; ++i) {
    EXPECT_EQ(c.GetPalette(i), 0);
    EXPECT_EQ(c.GetWindowsPalette(i), 0);
    EXPECT_EQ(c.GetFlag(i), 0);
    EXPECT_EQ(c.GetMapping(i), i);
  }
  // A count of 0 is refused (the call returns false), yet the count reads back as 0 afterwards. A
  // negative count behaves the same way.
  EXPECT_FALSE(c.SetPaletteSize(0));
  EXPECT_EQ(c.GetPaletteSize(), 0);
  EXPECT_FALSE(c.SetPaletteSize(-3));
  EXPECT_EQ(c.GetPaletteSize(), 0);
}

TEST(TintmeshMethods, SetPaletteSizeDropsCursorsThatNameVanishedCells) {
  CTintmeshCtrl c;
  c.SetPaletteSize(256);
  // Both ends of the selection follow cursor 0 to cell 200, which will not survive the shrink
  // below.
  ASSERT_TRUE(c.SetSelection(0, 200));
  ASSERT_TRUE(c.SetSelection(1, 10));
  // Shrinking to 16 cells sends cursor 0 at 200 back to -1 and keeps cursor 1 at 10, which is
  // still in range.
  c.SetPaletteSize(16);
  EXPECT_EQ(c.GetSelection(0), -1);
  EXPECT_EQ(c.GetSelection(1), 10);
  int16_t l, t, r, b;
  // The rectangle whose ends sat on cell 200 is gone as well.
  EXPECT_FALSE(c.GetSelections(l, t, r, b));
}

TEST(TintmeshMethods, SetDefaultGivesGreyRampOn16By16WithStyle255) {
  CTintmeshCtrl c;
  // SetDefault replaces the count, the viewport and the style in one call.
  ASSERT_TRUE(c.SetDefault());
  EXPECT_EQ(c.GetPaletteSize(), 256);
  int16_t x, y;
  EXPECT_EQ(c.GetViewPort(x, y), 0);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 16);
  EXPECT_EQ(c.GetStyle(), 255);
  // floor(i * 255 / 256) in all three bytes, 0 to 254.
  const std::pair<int, uint32_t> cases[] = {{0, 0}, {1, 0}, {2, 0x010101}, {128, 0x7F7F7F}, {255, 0xFEFEFE}};
  // The colour and the display colour get the same grey. For example, 128 × 255 / 256 = 127.5,
  // which rounds down to 0x7F.
  for (auto [i, grey] : cases) {
    EXPECT_EQ(uint32_t(c.GetPalette(int16_t(i))), grey) << i;
    EXPECT_EQ(uint32_t(c.GetWindowsPalette(int16_t(i))), grey) << i;
  }
}

TEST(TintmeshMethods, OutOfRangeCellsReadZeroAndIgnoreWrites) {
  CTintmeshCtrl c;
  c.SetPaletteSize(4);
  // Index 4 is one past the last cell, and -1 is below the first. Neither write lands anywhere.
  c.SetPalette(4, 0x111111);
  c.SetPalette(-1, 0x111111);
  c.SetWindowsPalette(9, 0x222222);
  EXPECT_EQ(c.GetPalette(4), 0);
  EXPECT_EQ(c.GetPalette(-1), 0);
  EXPECT_EQ(c.GetWindowsPalette(9), 0);
  // Only SetFlag reports a refused index, by returning false.
  EXPECT_FALSE(c.SetFlag(4, 1));
  EXPECT_TRUE(c.SetFlag(3, 0x55));
  EXPECT_EQ(c.GetFlag(3), 0x55);
  EXPECT_EQ(c.GetFlag(-2), 0);
}

TEST(TintmeshMethods, GetViewPortReturnsOffsetAndSize) {
  CTintmeshCtrl c;
  c.SetViewPort(8, 4, 32);
  int16_t x, y;
  // The offset is returned, and the columns and rows come back through the references.
  EXPECT_EQ(c.GetViewPort(x, y), 32);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 4);
}

TEST_F(TintmeshTest, SetSelectionChecksSelectorAndCellRange) {
  struct Case {
    int16_t selector, no;
    bool ok;
  } cases[] = {
      {0, 5, true}, {0, 255, true}, {0, 256, false}, {0, -3, false}, {1, -2, true},
      {3, 0, true}, {4, 0, false},  {-1, 0, false},  {2, -1, true},
  };
  for (const Case& k : cases) {
    // Every case starts from the cursors set to 7, 8, 9 and 10, so a refused call can be shown to
    // change nothing.
    ctrl.SetSelection(0, 7);
    ctrl.SetSelection(1, 8);
    ctrl.SetSelection(2, 9);
    ctrl.SetSelection(3, 10);
    // The cases imply a 256-cell grid. Selectors 0 to 3 are accepted, and so are cell numbers 0 to
    // 255, -1 and -2. The values 256, -3 and selectors 4 and -1 are refused.
    EXPECT_EQ(ctrl.SetSelection(k.selector, k.no), k.ok) << k.selector << "," << k.no;
    if (k.ok) {
      EXPECT_EQ(ctrl.GetSelection(k.selector), k.no);
    } else {
      // Nothing changed.
      EXPECT_EQ(ctrl.GetSelection(0), 7);
      EXPECT_EQ(ctrl.GetSelection(3), 10);
    }
  }
  // An unknown selector reads as -1.
  EXPECT_EQ(ctrl.GetSelection(4), -1);
}

TEST_F(TintmeshTest, SetSelectionOfCursorZeroSetsBothEnds) {
  // 37 = 5 + 2 × 16, which is column 5, row 2.
  ASSERT_TRUE(ctrl.SetSelection(0, 37));  // column 5, row 2
  int16_t l, t, r, b;
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{5, 2, 5, 2}));
  int16_t start, len;
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 37);
  EXPECT_EQ(len, 1);
  // Cursor 1 leaves the selection alone.
  ASSERT_TRUE(ctrl.SetSelection(1, 3));
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 37);
  // A hidden cursor 0 leaves no selection.
  ASSERT_TRUE(ctrl.SetSelection(0, -2));
  EXPECT_FALSE(ctrl.GetSelectLine(start, len));
  EXPECT_FALSE(ctrl.CopyToClipboard());
}

TEST_F(TintmeshTest, SelectionsRectangleAndRun) {
  // Given corner to corner in any order, read back normalized.
  ASSERT_TRUE(ctrl.SetSelections(4, 3, 2, 1));
  int16_t l, t, r, b;
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{2, 1, 4, 3}));
  EXPECT_TRUE(ctrl.IsSelect(2, 1));
  EXPECT_TRUE(ctrl.IsSelect(4, 3));
  EXPECT_TRUE(ctrl.IsSelect(3, 2));
  EXPECT_FALSE(ctrl.IsSelect(5, 2));
  EXPECT_FALSE(ctrl.IsSelect(3, 0));
  EXPECT_FALSE(ctrl.IsSelect(-1, 2));
  // The run between the ends: 18 (2,1) .. 52 (4,3).
  int16_t start, len;
  // The run spans 18 = 2 + 1 × 16 to 52 = 4 + 3 × 16, which is 52 − 18 + 1 = 35 cells.
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 18);
  EXPECT_EQ(len, 35);
  // In linear mode the same ends select the run in index order.
  ctrl.SetSelectMode(1);
  EXPECT_TRUE(ctrl.IsSelect(10, 2));  // 42
  EXPECT_TRUE(ctrl.IsSelect(15, 1));  // 31
  EXPECT_FALSE(ctrl.IsSelect(1, 1));  // 17
  EXPECT_FALSE(ctrl.IsSelect(5, 3));  // 53

  // Column 16 is one past the last column, and column -1 is below the first. Both calls are
  // refused.
  EXPECT_FALSE(ctrl.SetSelections(0, 0, 16, 0));
  EXPECT_FALSE(ctrl.SetSelections(-1, 0, 1, 1));
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 18);  // unchanged by the refused calls
}

TEST_F(TintmeshTest, SelectionsBeyondTheColourCountAreRefused) {
  ctrl.SetPaletteSize(250);  // the last row holds 10 colours
  // With 250 colours, row 15 holds indices 240 to 249. Column 9 is the last one there, and column
  // 10 would be index 250.
  EXPECT_TRUE(ctrl.SetSelections(0, 15, 9, 15));
  EXPECT_FALSE(ctrl.SetSelections(0, 15, 10, 15));
}

TEST_F(TintmeshTest, InvertCheckSelectionsInvertsTheWholeRangeFromInside) {
  ctrl.SetFlag(17, 1);    // marked
  ctrl.SetFlag(18, 0x6);  // bit 0 clear, other bits set
  ctrl.SetFlag(19, 0x7);  // bit 0 set, other bits set
  // The rectangle covers columns 1–3 of rows 1–2, which is cells 17–19 and 33–35.
  ASSERT_TRUE(ctrl.SetSelections(1, 1, 3, 2));
  // Point (2, 2) is cell 34, which lies inside the rectangle, so the whole rectangle is inverted.
  ctrl.InvertCheckSelections(2, 2);
  // Each flag becomes 1 if its bit 0 was clear, and 0 if it was set. The other bits are dropped:
  // 0x6 becomes 1 and 0x7 becomes 0.
  EXPECT_EQ(ctrl.GetFlag(17), 0);
  EXPECT_EQ(ctrl.GetFlag(18), 1);
  EXPECT_EQ(ctrl.GetFlag(19), 0);
  for (int i : {33, 34, 35}) EXPECT_EQ(ctrl.GetFlag(int16_t(i)), 1) << i;
  // Nothing outside the rectangle.
  for (int i : {16, 20, 1, 49, 32, 36}) EXPECT_EQ(ctrl.GetFlag(int16_t(i)), 0) << i;
}

TEST_F(TintmeshTest, InvertCheckSelectionsOutsideTheRangeTogglesOnlyThatCell) {
  ASSERT_TRUE(ctrl.SetSelections(1, 1, 3, 2));
  // Cell (8, 8) is index 136, which lies outside the rectangle, so only that cell toggles.
  ctrl.InvertCheckSelections(8, 8);
  EXPECT_EQ(ctrl.GetFlag(8 + 8 * 16), 1);
  for (int i : {17, 18, 19, 33, 34, 35}) EXPECT_EQ(ctrl.GetFlag(int16_t(i)), 0);
  ctrl.InvertCheckSelections(8, 8);
  EXPECT_EQ(ctrl.GetFlag(8 + 8 * 16), 0);
  // Column 16 is off the grid, so nothing changes anywhere.
  ctrl.InvertCheckSelections(16, 0);  // off the grid: nothing
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ctrl.GetFlag(int16_t(i)), 0);
}

TEST_F(TintmeshTest, InvertCheckSelectionsInLinearModeInvertsTheRun) {
  ctrl.SetSelectMode(1);
  // The ends are 14 and 1 + 16 = 17. In mode 1 this is the run 14 to 17, not the rectangle of
  // columns 1–14.
  ASSERT_TRUE(ctrl.SetSelections(14, 0, 1, 1));  // 14 .. 17
  // Cell 15 lies inside the run, so all four cells invert, including 16 at column 0, which the
  // rectangle would leave out.
  ctrl.InvertCheckSelections(15, 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(ctrl.GetFlag(int16_t(i)), (i >= 14 && i <= 17) ? 1 : 0) << i;
}

TEST_F(TintmeshTest, CreatePaletteBuildsATableOfTheDisplayColours) {
  // CreatePalette returns a nonzero handle that the static PaletteEntries can look up.
  const uint32_t handle = ctrl.CreatePalette();
  ASSERT_NE(handle, 0u);
  const std::vector<uint32_t>* table = CTintmeshCtrl::PaletteEntries(handle);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->size(), 256u);
  // The table holds the display colours with only their low 24 bits kept.
  EXPECT_EQ((*table)[3], DisplayOf(3) & 0xFFFFFF);
  // The high byte is set so the next table can show that it gets dropped.
  ctrl.SetWindowsPalette(0, int32_t(0xFF123456));
  const uint32_t second = ctrl.CreatePalette();
  // Each call makes a new handle.
  EXPECT_NE(second, handle);
  EXPECT_EQ((*CTintmeshCtrl::PaletteEntries(second))[0], 0x123456u);  // flags byte clear
  // Deleting a handle removes its table. A second delete of the same handle returns false.
  EXPECT_TRUE(CTintmeshCtrl::DeletePalette(handle));
  EXPECT_EQ(CTintmeshCtrl::PaletteEntries(handle), nullptr);
  EXPECT_FALSE(CTintmeshCtrl::DeletePalette(handle));
  CTintmeshCtrl::DeletePalette(second);
  CTintmeshCtrl empty;
  // With no colours, no table is made and 0 is returned.
  EXPECT_EQ(empty.CreatePalette(), 0u);
}

TEST_F(TintmeshTest, PropertySettersRedrawAndStyleMarksModified) {
  ctrl.SetModified(false);
  // The site counts redraw requests, so this records the count before the two setters.
  const int before = site.invalidations;
  ctrl.SetEnableLineDraw(true);
  ctrl.SetSelectMode(1);
  // Both setters ask for a redraw, and ≥ allows each to ask more than once. Neither of them marks
  // the control as modified.
  EXPECT_GE(site.invalidations, before + 2);
  EXPECT_FALSE(ctrl.IsModified());
  // A style change, by contrast, sets the modified state.
  ctrl.SetStyle(0x11);
  EXPECT_TRUE(ctrl.IsModified());
  EXPECT_EQ(ctrl.GetStyle(), 0x11);
}

TEST_F(TintmeshTest, AboutBoxShowsNameAndVersion) {
  ctrl.AboutBox();
  // The about box shows as exactly one platform message.
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_EQ(platform->Messages()[0].text, "Tintmesh Control, Version 1.2");
}

}  // namespace
}  // namespace zq::test
