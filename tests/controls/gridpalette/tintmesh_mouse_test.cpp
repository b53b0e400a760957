// Pressing, dragging, the single-cell drag timer, Ctrl marks, markers and keys.
#include <gtest/gtest.h>

#include "TintmeshTestSupport.h"

namespace zq::test {
namespace {

using Ev = Recorder::Event;

TEST_F(TintmeshTest, PressOnACellMovesCursorZeroAndStartsTheSelection) {
  // Cell (3, 2) is 3 + 2 × 16 = 35. The press reports ClickPalette with that index and moves
  // cursor 0 there.
  ctrl.OnLButtonDown(MK_LBUTTON, CellCentre(ctrl, 3, 2));
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ClickPalette", {35}}}));
  EXPECT_EQ(ctrl.GetSelection(0), 35);
  int16_t start, len;
  // The press clears the selection end, so until the pointer moves there is no run.
  EXPECT_FALSE(ctrl.GetSelectLine(start, len));  // the end was cleared
  ctrl.OnLButtonUp(0, CellCentre(ctrl, 3, 2));
  // A release on the same cell leaves no selection to copy and sends no second event.
  EXPECT_FALSE(ctrl.CopyToClipboard());
  EXPECT_EQ(rec.events.size(), 1u);
}

TEST_F(TintmeshTest, SelectionEndFollowsThePointerAndStaysInTheGrid) {
  ctrl.OnLButtonDown(MK_LBUTTON, CellCentre(ctrl, 1, 1));
  // The selection end tracks the cell under the pointer while the button is held.
  ctrl.OnMouseMove(MK_LBUTTON, CellCentre(ctrl, 3, 2));
  int16_t l, t, r, b;
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{1, 1, 3, 2}));
  // A point beyond the grid is clamped to the last column and row, (15, 15).
  ctrl.OnMouseMove(MK_LBUTTON, CPoint(500, 500));  // far outside: the last cell
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{1, 1, 15, 15}));
  ctrl.OnLButtonUp(0, CPoint(500, 500));
  // After release, moves without the button do not move the end, which stays at column 15. Cursor
  // 0 keeps 17 = 1 + 16.
  ctrl.OnMouseMove(0, CellCentre(ctrl, 2, 2));  // released: nothing follows any more
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ(r, 15);
  EXPECT_EQ(ctrl.GetSelection(0), 17);
}

TEST_F(TintmeshTest, HeldFiveHundredMillisecondsThenMovedDragsThatSingleColour) {
  const CPoint p = CellCentre(ctrl, 4, 4);
  // Pressing on a lone cell (4, 4) arms the timer, but no drag is pending until it fires.
  ctrl.OnLButtonDown(MK_LBUTTON, p);
  EXPECT_FALSE(ctrl.IsDragPending());
  // Two pixels to the right is still the same cell, so this only selects it.
  ctrl.OnMouseMove(MK_LBUTTON, p + CPoint(2, 0));  // before the timer: only selects
  EXPECT_TRUE(site.drags.empty());
  // FireTimers plays the 500 ms timer. The selection still spans one cell and the button is down,
  // so a single-cell drag becomes pending.
  platform->FireTimers();  // 500 ms later
  EXPECT_TRUE(ctrl.IsDragPending());
  ctrl.OnMouseMove(MK_LBUTTON, p + CPoint(5, 4));
  ctrl.OnMouseMove(MK_LBUTTON, p + CPoint(-6, 4));
  // After the two moves, exactly one drag has begun.
  ASSERT_EQ(site.drags.size(), 1u);
  CColorDragBlock d;
  // The dragged data is a CColorDragBlock stored under "ZQ.Colors2".
  ASSERT_TRUE(CColorDragBlock::FromBytes(*site.drags[0].GetData("ZQ.Colors2"), d));
  EXPECT_EQ(d.source, ctrl.Identity());
  EXPECT_EQ(d.selectMode, 0);
  EXPECT_EQ(d.block.Width(), 1);
  EXPECT_EQ(d.block.Height(), 1);
  EXPECT_EQ(d.grabColumn, 0);
  EXPECT_EQ(d.grabRow, 0);
  // The block holds cell 68 = 4 + 4 × 16 with both its colour and its display colour, grabbed at
  // its only cell (0, 0).
  EXPECT_EQ(d.block.Colors()[0], ColourOf(68));
  EXPECT_EQ(d.block.DisplayColors()[0], DisplayOf(68));
  // One ClickPalette for the press; the drag itself reports nothing.
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ClickPalette", {68}}}));
  // The timer was one-shot.
  platform->FireTimers();
  // Firing again does not make a drag pending a second time.
  EXPECT_FALSE(ctrl.IsDragPending());
}

TEST_F(TintmeshTest, TimerDoesNothingOnceTheSelectionSpansCellsOrTheButtonIsUp) {
  ctrl.OnLButtonDown(MK_LBUTTON, CellCentre(ctrl, 4, 4));
  // Moving to (6, 4) makes the selection span three cells before the timer fires.
  ctrl.OnMouseMove(MK_LBUTTON, CellCentre(ctrl, 6, 4));
  platform->FireTimers();
  // The timer then finds a selection wider than one cell and does nothing.
  EXPECT_FALSE(ctrl.IsDragPending());
  // Later moves just extend the selection to (4, 4)–(7, 5), with no drag.
  ctrl.OnMouseMove(MK_LBUTTON, CellCentre(ctrl, 7, 5));
  EXPECT_TRUE(site.drags.empty());
  int16_t l, t, r, b;
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{4, 4, 7, 5}));
  ctrl.OnLButtonUp(0, CellCentre(ctrl, 7, 5));

  // Released before 500 ms: the timer is gone.
  ctrl.OnLButtonDown(MK_LBUTTON, CellCentre(ctrl, 9, 9));
  // Releasing before the timer fires leaves FireTimers nothing to act on.
  ctrl.OnLButtonUp(0, CellCentre(ctrl, 9, 9));
  platform->FireTimers();
  EXPECT_FALSE(ctrl.IsDragPending());
  // The button flag in this move does not start a drag, because no press is in progress.
  ctrl.OnMouseMove(MK_LBUTTON, CellCentre(ctrl, 12, 9));
  EXPECT_TRUE(site.drags.empty());
}

TEST_F(TintmeshTest, PressInsideTheSelectionDragsTheRectangleWithTheGrabbedCell) {
  // Cursor 0 is put at 17 first, because the drag ends by returning both selection ends to it.
  ASSERT_TRUE(ctrl.SetSelection(0, 17));
  ASSERT_TRUE(ctrl.SetSelections(1, 1, 3, 2));
  const CPoint p = CellCentre(ctrl, 2, 2);
  ctrl.OnLButtonDown(MK_LBUTTON, p);
  // A press inside an existing selection sends no ClickPalette, because it may become a drag.
  EXPECT_TRUE(rec.events.empty());                 // not a click: a drag may follow
  // A move of one pixel each way does not yet start a drag.
  ctrl.OnMouseMove(MK_LBUTTON, p + CPoint(1, 1));  // within the drag threshold
  EXPECT_TRUE(site.drags.empty());
  ctrl.OnMouseMove(MK_LBUTTON, p + CPoint(20, 0));
  ASSERT_EQ(site.drags.size(), 1u);
  CColorDragBlock d;
  ASSERT_TRUE(CColorDragBlock::FromBytes(*site.drags[0].GetData("ZQ.Colors2"), d));
  EXPECT_EQ(d.block.Width(), 3);
  EXPECT_EQ(d.block.Height(), 2);
  // The grab position is relative to the block's top-left corner: (2, 2) − (1, 1) = (1, 1).
  EXPECT_EQ(d.grabColumn, 1);
  EXPECT_EQ(d.grabRow, 1);
  // The block is stored row by row, 3 wide, so index 5 is row 1, column 2, which is cell (3, 2) =
  // 35.
  EXPECT_EQ(d.block.Colors()[5], ColourOf(35));
  // Afterwards both ends are on cursor 0 again; the cells are untouched.
  int16_t start, len;
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  // After the drag, the selection collapses to cursor 0 at 17 and the colours themselves are
  // unchanged.
  EXPECT_EQ(start, 17);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(35)), ColourOf(35));
}

TEST_F(TintmeshTest, LinearModeDragsTheRunInIndexOrder) {
  ctrl.SetSelectMode(1);
  ASSERT_TRUE(ctrl.SetSelections(14, 0, 1, 1));  // 14 .. 17
  // Cell (0, 1) is index 16, which is outside the rectangle's columns but inside the run 14–17.
  const CPoint p = CellCentre(ctrl, 0, 1);       // 16, the run's third cell
  ctrl.OnLButtonDown(MK_LBUTTON, p);
  // A nine-pixel move down is enough to start the drag.
  ctrl.OnMouseMove(MK_LBUTTON, p + CPoint(0, 9));
  ASSERT_EQ(site.drags.size(), 1u);
  CColorDragBlock d;
  ASSERT_TRUE(CColorDragBlock::FromBytes(*site.drags[0].GetData("ZQ.Colors2"), d));
  EXPECT_EQ(d.selectMode, 1);
  // In linear mode the block is one row of the run's 4 cells, in index order. The grab column is
  // 16 − 14 = 2.
  EXPECT_EQ(d.block.Width(), 4);
  EXPECT_EQ(d.block.Height(), 1);
  EXPECT_EQ(d.grabColumn, 2);
  EXPECT_EQ(d.block.Colors(), (std::vector<uint32_t>{ColourOf(14), ColourOf(15), ColourOf(16), ColourOf(17)}));
}

TEST_F(TintmeshTest, PressInsideTheSelectionAndReleaseIsAClickOnThatCell) {
  ASSERT_TRUE(ctrl.SetSelections(1, 1, 3, 2));
  // Cell (2, 1) is index 18, and it lies inside the selection.
  ctrl.OnLButtonDown(MK_LBUTTON, CellCentre(ctrl, 2, 1));
  ctrl.OnLButtonUp(0, CellCentre(ctrl, 2, 1));
  // Releasing without moving turns the deferred press into a click on cell 18. Cursor 0 moves
  // there and the selection collapses to that single cell.
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ClickPalette", {18}}}));
  EXPECT_EQ(ctrl.GetSelection(0), 18);
  int16_t start, len;
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 18);
  EXPECT_EQ(len, 1);
  EXPECT_TRUE(site.drags.empty());
}

TEST_F(TintmeshTest, CtrlPressMarksTheRangeAndLeavingAndComingBackTogglesAgain) {
  ASSERT_TRUE(ctrl.SetSelection(0, 100));
  ASSERT_TRUE(ctrl.SetSelections(1, 1, 2, 1));
  const CPoint p = CellCentre(ctrl, 1, 1);
  // A Ctrl press on cell 17, inside the selection 17–18, toggles the flag of every cell in the
  // selection.
  ctrl.OnLButtonDown(MK_LBUTTON | MK_CONTROL, p);
  EXPECT_EQ(ctrl.GetFlag(17), 1);
  EXPECT_EQ(ctrl.GetFlag(18), 1);
  // Moving within the pressed cell changes nothing.
  ctrl.OnMouseMove(MK_LBUTTON | MK_CONTROL, p + CPoint(2, 2));  // still on the cell
  EXPECT_EQ(ctrl.GetFlag(17), 1);
  // Leaving the pressed cell toggles the selection back.
  ctrl.OnMouseMove(MK_LBUTTON | MK_CONTROL, CellCentre(ctrl, 5, 5));  // left it
  EXPECT_EQ(ctrl.GetFlag(17), 0);
  EXPECT_EQ(ctrl.GetFlag(18), 0);
  // Returning to the pressed cell toggles it on again.
  ctrl.OnMouseMove(MK_LBUTTON | MK_CONTROL, p);  // back
  EXPECT_EQ(ctrl.GetFlag(17), 1);
  EXPECT_EQ(ctrl.GetFlag(18), 1);
  // Releasing keeps whatever state the flags hold at that moment.
  ctrl.OnLButtonUp(MK_CONTROL, p);
  EXPECT_EQ(ctrl.GetFlag(17), 1);
  // A Ctrl press neither clicks nor moves the cursor.
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(ctrl.GetSelection(0), 100);

  // A Ctrl press at (8, 8) = 136, outside the selection, marks only that cell. Cell 17 keeps its
  // mark.
  ctrl.OnLButtonDown(MK_LBUTTON | MK_CONTROL, CellCentre(ctrl, 8, 8));
  ctrl.OnLButtonUp(MK_CONTROL, CellCentre(ctrl, 8, 8));
  EXPECT_EQ(ctrl.GetFlag(136), 1);
  EXPECT_EQ(ctrl.GetFlag(17), 1);
}

class TintmeshMarkers : public TintmeshTest {
protected:
  TintmeshMarkers() {
    // Style 255 gives all eight strips, laid out as in the 300 × 300 layout test.
    ctrl.SetStyle(255);
    ctrl.SetClientSize(CSize(300, 300));  // cells (24, 24, 276, 276), 15.75 pixels each
  }
  // These give the centre of a row's or a column's cells. The y is used to aim at a row in a side
  // strip, and the x to aim at a column in a top or bottom strip.
  int RowY(int row) const { return ctrl.CellRect(0, row).CenterPoint().y; }
  int ColumnX(int column) const { return ctrl.CellRect(column, 0).CenterPoint().x; }
};

TEST_F(TintmeshMarkers, RowMarkerMovesCursorZeroToItsRowAndDraggingFollows) {
  // 0x25 = 37 = 5 + 2 × 16, which is column 5, row 2.
  ASSERT_TRUE(ctrl.SetSelection(0, 0x25));  // column 5, row 2
  // X 282 lies in the right marker strip, 278–286. The press keeps column 5 and moves to row 7,
  // giving 5 + 7 × 16 = 117.
  ctrl.OnLButtonDown(MK_LBUTTON, CPoint(282, RowY(7)));
  EXPECT_EQ(ctrl.GetSelection(0), 5 + 7 * 16);
  ctrl.OnMouseMove(MK_LBUTTON, CPoint(282, RowY(9)));
  // Staying in row 9 sends no event, because ThumbMove fires only when the row changes while
  // dragging.
  ctrl.OnMouseMove(MK_LBUTTON, CPoint(290, RowY(9) + 2));  // same row: no event
  // A point far below is clamped to row 15: 5 + 15 × 16 = 245.
  ctrl.OnMouseMove(MK_LBUTTON, CPoint(150, 900));          // far below: the last row
  ctrl.OnLButtonUp(0, CPoint(150, 900));
  // After release, hovering over a marker sends nothing.
  ctrl.OnMouseMove(0, CPoint(282, RowY(3)));
  // The first ThumbMove number varies by strip, 5 here. The second is the new cursor cell.
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ThumbMove", {5, 117}}, {"ThumbMove", {5, 149}}, {"ThumbMove", {5, 245}}}));
  EXPECT_EQ(ctrl.GetSelection(0), 245);
}

TEST_F(TintmeshMarkers, ColumnMarkerKeepsTheRowAndFiresEvenWithoutAChange) {
  ASSERT_TRUE(ctrl.SetSelection(0, 0x25));
  // Column 10 keeps row 2: 10 + 2 × 16 = 42 = 0x2A. The top strip sends 4.
  ctrl.OnLButtonDown(MK_LBUTTON, CPoint(ColumnX(10), 18));  // top marker strip
  ctrl.OnLButtonUp(0, CPoint(ColumnX(10), 18));
  // The cursor is already 0x2A, yet the bottom marker press still fires, with 6.
  ctrl.OnLButtonDown(MK_LBUTTON, CPoint(ColumnX(10), 282));  // bottom marker, same column
  ctrl.OnLButtonUp(0, CPoint(ColumnX(10), 282));
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ThumbMove", {4, 0x2A}}, {"ThumbMove", {6, 0x2A}}}));
}

TEST_F(TintmeshMarkers, LabelStripsActOnlyWithACursorAndDoNotCapture) {
  // With cursor 0 hidden, a press on a label does nothing.
  ASSERT_TRUE(ctrl.SetSelection(0, -2));
  ctrl.OnLButtonDown(MK_LBUTTON, CPoint(5, RowY(4)));
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(ctrl.GetSelection(0), -2);

  ASSERT_TRUE(ctrl.SetSelection(0, 0x25));
  // Column 3 keeps row 2: 3 + 32 = 35 = 0x23.
  ctrl.OnLButtonDown(MK_LBUTTON, CPoint(ColumnX(3), 5));  // top label strip
  // A label press does not capture the pointer, so this move and the release send nothing.
  ctrl.OnMouseMove(MK_LBUTTON, CPoint(ColumnX(9), 5));    // no drag from a label
  ctrl.OnLButtonUp(0, CPoint(ColumnX(9), 5));
  // Row 12 keeps the column set by the label press above: 3 + 12 × 16 = 195 = 0xC3.
  ctrl.OnLButtonDown(MK_LBUTTON, CPoint(293, RowY(12)));  // right label strip
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ThumbMove", {8, 0x23}}, {"ThumbMove", {9, 0xC3}}}));
}

TEST_F(TintmeshTest, ArrowKeysMoveCursorZeroWithinTheGrid) {
  ASSERT_TRUE(ctrl.SetSelection(0, 15));
  // These are the standard virtual-key codes for left (0x25), right (0x27) and down (0x28). At
  // column 15 the right key is still handled, but the cursor does not move and no event fires.
  EXPECT_TRUE(ctrl.OnKeyDown(0x27, 0));  // right at the right edge: stays
  EXPECT_EQ(ctrl.GetSelection(0), 15);
  // Moving down from 15 gives 31, and moving left from there gives 30. Each real move reports a
  // ClickPalette.
  EXPECT_TRUE(ctrl.OnKeyDown(0x28, 0));  // down
  EXPECT_TRUE(ctrl.OnKeyDown(0x25, 0));  // left
  EXPECT_EQ(ctrl.GetSelection(0), 30);
  // Keys other than the arrows are left unhandled, and the call returns false.
  EXPECT_FALSE(ctrl.OnKeyDown('A', 0));
  EXPECT_EQ(rec.events, (std::vector<Ev>{{"ClickPalette", {31}}, {"ClickPalette", {30}}}));
}

}  // namespace
}  // namespace zq::test
