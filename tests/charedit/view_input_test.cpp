// The character view as a controller: the mouse paths of every tool, the right button, the
// keys, the status texts, the pointer shapes, zooming and scrolling, drags it starts, and
// where its window is placed when it opens.
#include <gtest/gtest.h>

#include "EditorWindowHarness.h"
#include "chardata/CCharClipboard.h"
#include "charedit/CadCommands.h"
#include "framework/CSettingsStore.h"

using namespace zq;
using namespace zq::test;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

struct ViewInput : EditorFixture {
  void SetUp() override {
    EditorFixture::SetUp();
    app.colour = 2;  // draws light grey 0xAAAAAA (value 2 of palette 0)
    // A main window smaller than the bank at zoom 4, so the fitted frame scrolls.
    win.mainClient = CSize(640, 600);
    Open();
    view->SetZoom(4);
    view->ScrollToPosition(CPoint(0, 0));
  }
  int Pixel(int x, int y) const { return doc.Bank().GetPixel(x, y); }
};

// ---- drawing tools

TEST_F(ViewInput, APenStrokeDrawsAndMakesOneUndoStep) {
  app.tool = kToolPen;
  Press(At(20, 20));
  MoveTo(At(24, 20));
  MoveTo(At(24, 23));
  Release(At(24, 23));
  for (int x = 20; x <= 24; ++x) EXPECT_EQ(Pixel(x, 20), 2) << x;
  for (int y = 20; y <= 23; ++y) EXPECT_EQ(Pixel(24, y), 2) << y;
  EXPECT_EQ(Pixel(21, 21), 0);
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo();
  EXPECT_EQ(Pixel(22, 20), 0);
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ViewInput, ShapesDrawOnReleaseAndTheirRubberBandsNeverTouchTheBank) {
  struct Case {
    int tool;
    CCadView::RubberBand::Kind band;
    CRect bounds;  // view coordinates at zoom 4, from (10, 10) to (14, 12)
  } cases[] = {
      {kToolBox, CCadView::RubberBand::kRect, CRect(40, 40, 60, 52)},
      {kToolBoxFill, CCadView::RubberBand::kRect, CRect(40, 40, 60, 52)},
      {kToolCircle, CCadView::RubberBand::kEllipse, CRect(40, 40, 60, 52)},
      {kToolLine, CCadView::RubberBand::kLine, CRect(42, 42, 59, 51)},
      {kToolPalette, CCadView::RubberBand::kRect, CRect(32, 32, 64, 64)},  // whole cells
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    app.tool = c.tool;
    app.palette = 5;
    const CSurface pressed = Paint();
    Press(At(10, 10));
    MoveTo(At(14, 12));
    EXPECT_EQ(view->Band().kind, c.band);
    EXPECT_EQ(view->Band().Bounds(), c.bounds);
    // Only the press may have drawn (a dot at the start for the line and the boxes).
    EXPECT_EQ(Pixel(14, 12) & 15, 0);
    EXPECT_EQ(Pixel(12, 12) & 15, 0);
    // The band shows inverted over the painted view, and only inside its bounds (the start
    // pixel aside, where the press may have drawn).
    const CSurface s = Paint();
    const CRect b = view->Band().Bounds();
    const CRect start(40, 40, 44, 44);
    int inverted = 0, stray = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        if (s.Pixel(x, y) == pressed.Pixel(x, y) || start.PtInRect(x, y)) continue;
        EXPECT_EQ(s.Pixel(x, y), pressed.Pixel(x, y) ^ 0xFFFFFFu);
        (b.PtInRect(x, y) ? inverted : stray)++;
      }
    EXPECT_GT(inverted, 0);
    EXPECT_EQ(stray, 0);
    if (c.band == CCadView::RubberBand::kRect) {
      EXPECT_EQ(s.Pixel(b.left + 5, b.top), pressed.Pixel(b.left + 5, b.top) ^ 0xFFFFFFu);
    }
    Release(At(14, 12));
    EXPECT_EQ(view->Band().kind, CCadView::RubberBand::kNone);
    EXPECT_TRUE(doc.CanUndo());
  }
  // The last one, the palette tool, gave the touched characters palette 5.
  EXPECT_EQ(Pixel(3, 3) >> 4, 0);
  EXPECT_EQ(Pixel(9, 9) >> 4, 5);
}

TEST_F(ViewInput, BoxAndLineLandWhereTheBandWas) {
  app.tool = kToolBox;
  Drag(At(10, 10), At(14, 12));
  EXPECT_EQ(Pixel(10, 10), 2);
  EXPECT_EQ(Pixel(14, 12), 2);
  EXPECT_EQ(Pixel(12, 10), 2);
  EXPECT_EQ(Pixel(12, 11), 0);  // an outline only
  app.tool = kToolLine;
  Drag(At(30, 30), At(35, 32));
  EXPECT_EQ(Pixel(30, 30), 2);
  EXPECT_EQ(Pixel(35, 32), 2);
  EXPECT_EQ(Pixel(33, 31), 2);
}

TEST_F(ViewInput, PaintFillsAtThePressAndRecordsAStep) {
  app.tool = kToolPaint;
  Press(At(20, 20));
  EXPECT_EQ(Pixel(200, 200), 2);
  EXPECT_TRUE(doc.CanUndo());
  Release(At(20, 20));
  doc.Undo();
  EXPECT_EQ(Pixel(200, 200), 0);
}

TEST_F(ViewInput, ColourChangeWithCharacterUnitsShiftsWholeCells) {
  app.tool = kToolColorChange;
  app.charUnit = true;
  doc.Bank().SetPixelEx(17, 17, 3, false);
  doc.Bank().SetPixelEx(30, 30, 3, false);
  // A drag inside cell (2, 2) covers the whole cell; the range 0-15 goes to 16-31.
  Drag(At(18, 18), At(20, 19));
  EXPECT_EQ(Pixel(17, 17), 3 + 16);
  EXPECT_EQ(Pixel(23, 23), 16);
  EXPECT_EQ(Pixel(30, 30), 3);  // the next cell is left alone
}

// ---- Mark and Reorder

TEST_F(ViewInput, ACharacterUnitClickSelectsExactlyOneCell) {
  app.tool = kToolMark;
  app.charUnit = true;
  Press(At(13, 21));
  EXPECT_TRUE(view->MarqueeActive());
  Release(At(13, 21));
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 16, 15, 23));
  EXPECT_EQ(view->LastPressPoint(), CPoint(13, 21));
  EXPECT_EQ(view->PastePoint(), CPoint(8, 16));
}

TEST_F(ViewInput, ADotUnitDragBackwardsSelectsTheOrderedPixels) {
  app.tool = kToolMark;
  Press(At(20, 20));
  EXPECT_FALSE(view->MarqueeActive());  // a frame of pixels waits for the mouse to move
  MoveTo(At(20, 20) + CPoint(2, 2));
  EXPECT_FALSE(view->MarqueeActive());  // within 3 pixels of the press
  MoveTo(At(12, 15));
  EXPECT_TRUE(view->MarqueeActive());
  Release(At(12, 15));
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(12, 15, 20, 20));
  // A click without moving selects nothing in dot units.
  doc.FinishSelection(true);
  Press(At(50, 50));
  Release(At(50, 50));
  EXPECT_FALSE(doc.HasSelection());
}

TEST_F(ViewInput, MarkPressOutsideAFloatingSelectionFinishesItAndStartsAMarquee) {
  app.tool = kToolMark;
  app.charUnit = true;
  doc.SelectRect(0, 0, 7, 7);
  doc.NudgeSelection(kNudgeRight);  // moved: white now at x 1-8
  Press(At(60, 60));
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(Pixel(8, 3), 3);  // finished where it floated
  EXPECT_TRUE(view->MarqueeActive());
  EXPECT_EQ(view->Marquee(), PixelRect(56, 56, 63, 63));
  MoveTo(At(70, 66));
  Release(At(70, 66));
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(56, 56, 71, 71));
}

TEST_F(ViewInput, MarkPressChoosesTheMarkToolUnlessStampIsCurrent) {
  app.tool = kToolMark;
  app.currentTool = kToolPen;  // a selection makes Pen apply as Mark
  Press(At(5, 5));
  Release(At(5, 5));
  ASSERT_EQ(app.chosen.size(), 1u);
  EXPECT_EQ(app.chosen[0], kToolMark);
  app.chosen.clear();
  app.tool = kToolMark;
  app.currentTool = kToolStamp;
  Press(At(5, 5));
  Release(At(5, 5));
  EXPECT_TRUE(app.chosen.empty());
}

TEST_F(ViewInput, ReorderAcrossBitModesShowsBitModeMixAndSelectsNothing) {
  ASSERT_TRUE(doc.CreateNew(kBankEightBit));  // columns 0-15 8-bit, 16-31 empty
  app.tool = kToolReorder;
  Drag(At(120, 4), At(132, 4));
  EXPECT_EQ(platform->LastMessage(), "BitMode Mix");
  EXPECT_FALSE(doc.HasSelection());
  platform->ClearMessages();
  Drag(At(100, 4), At(110, 4));
  EXPECT_TRUE(platform->Messages().empty());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(96, 0, 111, 7));
}

TEST_F(ViewInput, HandlesResizeTheSelectionOutsideTheBankUntilRelease) {
  app.tool = kToolMark;
  doc.SelectRect(0, 0, 7, 7);
  doc.NudgeSelection(kNudgeDown);
  doc.NudgeSelection(kNudgeUp);  // floating, no longer fresh
  // The bottom-right handle sits just outside the frame's corner.
  const CPoint handle(8 * 4 + 3, 8 * 4 + 3);
  EXPECT_EQ(view->HitTest(handle), 2);
  Press(handle);
  EXPECT_TRUE(view->ResizingSelection());
  MoveTo(At(15, 15));
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(0, 0, 15, 15));
  EXPECT_EQ(Pixel(12, 12), 0);                               // not in the bank while the handles drag it
  EXPECT_EQ(Paint().Pixel(12 * 4 + 1, 12 * 4 + 1), kWhite);  // but shown
  Release(At(15, 15));
  EXPECT_FALSE(view->ResizingSelection());
  EXPECT_EQ(Pixel(12, 12), 3);  // scaled into the new rectangle
  doc.Undo();
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(0, 0, 7, 7));
}

TEST_F(ViewInput, APressInsideTheSelectionAsksForADrag) {
  app.tool = kToolMark;
  doc.SelectRect(0, 0, 7, 7);
  EXPECT_EQ(view->HitTest(At(4, 4)), 8);
  Press(At(4, 4));
  CDataObject data;
  ASSERT_TRUE(view->TakePendingDrag(data));
  EXPECT_FALSE(view->TakePendingDrag(data));  // handed out once
  EXPECT_TRUE(data.HasFormat(CCharClipboard::kFormatCad));
  EXPECT_TRUE(data.HasFormat(kFormatPackedBitmap));
  EXPECT_TRUE(doc.IsDragRunning());
  EXPECT_EQ(Pixel(3, 3), 0);  // out of the bank while dragged
  view->EndDrag(DROPEFFECT_NONE);
  EXPECT_FALSE(doc.IsDragRunning());
  EXPECT_FALSE(view->LeftButtonDown());
  EXPECT_EQ(Pixel(3, 3), 3);
  // A drag nobody ran ends with the button.
  Press(At(4, 4));
  Release(At(4, 4));
  EXPECT_FALSE(doc.IsDragRunning());
  EXPECT_EQ(Pixel(3, 3), 3);
}

TEST_F(ViewInput, ADraggedSelectionMovesWithinItsOwnWindow) {
  app.tool = kToolMark;
  doc.SelectRect(0, 0, 7, 7);
  Press(At(2, 2));
  CDataObject data;
  ASSERT_TRUE(view->TakePendingDrag(data));
  EXPECT_EQ(view->OnDragEnter(data, 0, At(42, 2)), DROPEFFECT_MOVE);
  EXPECT_EQ(view->OnDragOver(data, MK_CONTROL, At(42, 2)), DROPEFFECT_COPY);
  EXPECT_EQ(view->OnDragOver(data, 0, At(42, 2)), DROPEFFECT_MOVE);
  EXPECT_TRUE(view->OnDrop(data, DROPEFFECT_MOVE, At(42, 2)));
  view->EndDrag(DROPEFFECT_MOVE);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(40, 0, 47, 7));
  EXPECT_EQ(Pixel(43, 3), 3);
  EXPECT_EQ(Pixel(3, 3), 0);  // moved, not copied
}

// ---- hand, zoom tool, zoom rules

TEST_F(ViewInput, TheHandScrollsByTheDifferenceInBankPixels) {
  app.tool = kToolHand;
  view->ScrollToPosition(CPoint(100, 100));
  Press(CPoint(200, 200));   // bank (75, 75)
  MoveTo(CPoint(160, 180));  // bank (65, 70)
  EXPECT_EQ(view->GetScrollPosition(), CPoint(110, 105));
  EXPECT_EQ(win.cursor, CMeasureView::kCursorClosedHand);
  MoveTo(CPoint(3000, 3000));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));  // kept within the range
  Release(CPoint(3000, 3000));
}

TEST_F(ViewInput, SpaceTurnsAnyToolIntoTheHand) {
  app.tool = kToolPen;
  view->ScrollToPosition(CPoint(100, 100));
  view->OnKeyDown(VK_SPACE, 0);
  EXPECT_EQ(win.cursor, CMeasureView::kCursorOpenHand);
  Press(CPoint(200, 200));
  MoveTo(CPoint(160, 200));
  Release(CPoint(160, 200));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(110, 100));
  EXPECT_EQ(Pixel(75, 75), 0);  // the pen did nothing
  EXPECT_FALSE(doc.CanUndo());
  view->OnKeyUp(VK_SPACE, 0);
  Press(CPoint(200, 200));
  Release(CPoint(200, 200));
  EXPECT_EQ(Pixel((200 + 110) / 4, (200 + 100) / 4), 2);
}

TEST_F(ViewInput, TheZoomToolZoomsAtThePointAndCtrlAtZoomOneDoesNothing) {
  app.tool = kToolZoom;
  EXPECT_EQ(win.cursor, -1);
  MoveTo(CPoint(10, 10), 0);
  EXPECT_EQ(win.cursor, CMeasureView::kCursorZoomIn);
  MoveTo(CPoint(10, 10), MK_CONTROL);
  EXPECT_EQ(win.cursor, CMeasureView::kCursorZoomOut);
  Press(At(100, 80));
  Release(At(100, 80));
  EXPECT_EQ(view->Zoom(), 5);
  const CSize c = win.ClientSize();
  EXPECT_EQ(view->GetScrollPosition(), CPoint(100 * 5 - c.cx / 2, 80 * 5 - c.cy / 2));
  view->SetZoom(1);
  const CPoint before = view->GetScrollPosition();
  Press(CPoint(10, 10), MK_CONTROL);
  Release(CPoint(10, 10), MK_CONTROL);
  EXPECT_EQ(view->Zoom(), 1);
  EXPECT_EQ(view->GetScrollPosition(), before);
}

TEST_F(ViewInput, SetZoomCentresTheSelectionOrTheWindowAndKeepsToTheBank) {
  const CSize c = win.ClientSize();
  doc.SelectRect(200, 200, 231, 215);
  view->SetZoom(8);
  // The floating rectangle's centre (215, 207) in the middle, within 0 .. 256 z - client.
  EXPECT_EQ(view->GetScrollPosition(),
            CPoint(std::min(215 * 8 - c.cx / 2, 2048 - c.cx), std::min(207 * 8 - c.cy / 2, 2048 - c.cy)));
  doc.FinishSelection(true);
  view->ScrollToPosition(CPoint(0, 0));
  view->SetZoom(2);  // the window's centre stays
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  EXPECT_EQ(view->Scroll().total, CSize(513, 513));
  EXPECT_EQ(view->Scroll().line, CSize(16, 16));
  view->SetZoom(0);
  EXPECT_EQ(view->Zoom(), 2);
}

// ---- right button

TEST_F(ViewInput, TheEyedropperPicksUnlessShiftIsHeld) {
  app.tool = kToolPen;
  app.eyedropper = true;
  doc.Bank().SetPixelEx(40, 40, 0x37, false);
  view->OnRButtonDown(MK_RBUTTON, At(40, 40));
  view->OnRButtonUp(0, At(40, 40));
  ASSERT_EQ(app.picked.size(), 1u);
  EXPECT_EQ(app.picked[0], std::make_pair(7, 3));
  EXPECT_TRUE(mainHost.menus.empty());
  view->OnRButtonDown(MK_RBUTTON | MK_SHIFT, At(40, 40));
  EXPECT_EQ(mainHost.menus.size(), 1u);
  EXPECT_EQ(app.picked.size(), 1u);
  // Mark and Zoom never pick.
  app.tool = kToolMark;
  view->OnRButtonDown(MK_RBUTTON, At(40, 40));
  EXPECT_EQ(mainHost.menus.size(), 2u);
}

TEST_F(ViewInput, RightClickOptionsToggleTheUnitAndZoomOut) {
  app.tool = kToolMark;
  app.rightToggles = true;
  view->OnRButtonDown(MK_RBUTTON, At(40, 40));
  EXPECT_EQ(app.unitToggles, 0);
  view->OnRButtonUp(0, At(40, 40));
  EXPECT_EQ(app.unitToggles, 1);
  EXPECT_TRUE(mainHost.menus.empty());
  // Inside the selection frame the menu still comes.
  doc.SelectRect(32, 32, 47, 47);
  view->OnRButtonDown(MK_RBUTTON, At(40, 40));
  view->OnRButtonUp(0, At(40, 40));
  EXPECT_EQ(mainHost.menus.size(), 1u);
  EXPECT_EQ(app.unitToggles, 1);
  doc.FinishSelection(true);
  app.tool = kToolZoom;
  app.rightZooms = true;
  view->OnRButtonDown(MK_RBUTTON, At(40, 40));
  EXPECT_EQ(view->Zoom(), 4);
  view->OnRButtonUp(0, At(40, 40));
  EXPECT_EQ(view->Zoom(), 3);
  EXPECT_EQ(mainHost.menus.size(), 1u);
}

TEST_F(ViewInput, TheContextMenuOffersTheSelectionCommandsAndRunsTheChosenOne) {
  app.tool = kToolMark;
  doc.SelectRect(0, 0, 7, 7);
  mainHost.menuAnswer = ID_CAD_HFLIP;
  view->OnRButtonDown(MK_RBUTTON, At(4, 2));
  ASSERT_EQ(mainHost.menus.size(), 1u);
  const std::vector<CMenuSpec>& menu = mainHost.menus[0];
  std::vector<std::string> texts;
  for (const CMenuSpec& m : menu) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Vertical Flip", "Horizontal Flip", "Color Change", "Rotate", "Palette",
                                             "Preview Set", "", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                                             "&Delete\tDel"}));
  EXPECT_EQ(menu[3].children.size(), 4u);
  EXPECT_EQ(menu[3].children[3].text, "Voluntary");
  EXPECT_EQ(menu[4].children.size(), 16u);
  EXPECT_EQ(menu[4].children[15].text, "PaletteF");
  ASSERT_EQ(menu[5].children.size(), 6u);
  EXPECT_EQ(menu[5].children[0].text, "Bank1");
  EXPECT_EQ(menu[5].children[5].text, "Obj");
  EXPECT_TRUE(menu[0].enabled);
  EXPECT_FALSE(menu[9].enabled);  // nothing to paste
  EXPECT_EQ(view->LastPressPoint(), CPoint(4, 2));
  // The chosen command ran: the white character was mirrored (it is symmetric), and a step
  // was recorded.
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_FALSE(doc.Floating().MovePending());
  // Without a selection the selection commands are disabled.
  doc.FinishSelection(true);
  mainHost.menuAnswer = 0;
  view->OnRButtonDown(MK_RBUTTON, At(100, 100));
  EXPECT_FALSE(mainHost.menus[1][0].enabled);
  EXPECT_TRUE(mainHost.menus[1][5].children[1].enabled);  // "Block0"
}

// ---- keys

TEST_F(ViewInput, TheKeysOfTheTable) {
  view->OnKeyDown('F', 0);
  EXPECT_FALSE(view->GridOn());
  view->OnKeyDown('D', 0);
  EXPECT_EQ(app.unitToggles, 1);
  view->OnKeyDown('I', 0);
  EXPECT_EQ(app.eyedropperToggles, 1);
  view->OnKeyDown('K', 0);
  view->OnKeyDown('M', 0);
  view->OnKeyDown('N', 0);
  EXPECT_EQ(app.chosen, (std::vector<int>{kToolPaint, kToolMark, kToolPen}));
  view->OnKeyDown('O', 0);
  view->OnKeyDown('P', 0);
  EXPECT_EQ(app.paletteBarToggles, 1);
  EXPECT_EQ(app.previewBarToggles, 1);
  view->OnKeyDown('Z', 0);
  EXPECT_EQ(view->Zoom(), 5);
  view->OnKeyDown('X', 0);
  view->OnKeyDown('X', 0);
  EXPECT_EQ(view->Zoom(), 3);
  app.zKeyZooms = false;
  view->OnKeyDown('X', 0);
  EXPECT_EQ(view->Zoom(), 3);
  view->OnKeyDown('Z', 0);
  EXPECT_EQ(view->Zoom(), 3);
  EXPECT_EQ(app.chosen.back(), kToolZoom);
  // With Ctrl the letters belong to the menus.
  view->OnKeyDown('F', MK_CONTROL);
  EXPECT_FALSE(view->GridOn());
}

TEST_F(ViewInput, KeysMoveDeleteFinishAndUndoTheSelection) {
  doc.SelectRect(0, 0, 7, 7);
  view->OnKeyDown(0x27, 0);  // right arrow
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(1, 0, 8, 7));
  view->OnKeyDown(0x1B, 0);  // Escape finishes it where it is
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(Pixel(8, 3), 3);
  view->OnKeyDown('R', 0);  // R undoes
  EXPECT_TRUE(doc.HasSelection());
  doc.FinishSelection(true);
  doc.SelectRect(0, 0, 7, 7);
  view->OnKeyDown(0x2E, 0);  // Delete right after selecting clears the region
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(Pixel(3, 3), 0);
}

TEST_F(ViewInput, ShiftCtrlAndSpaceRefreshThePointerOnlyOnTheirFirstPress) {
  app.tool = kToolZoom;
  MoveTo(CPoint(10, 10), 0);
  win.cursor = -1;
  view->OnKeyDown(VK_CONTROL, CMeasureView::kKeyRepeat);
  EXPECT_EQ(win.cursor, -1);
  view->OnKeyDown(VK_CONTROL, 0);
  EXPECT_EQ(win.cursor, CMeasureView::kCursorZoomOut);
  view->OnKeyUp(VK_CONTROL, 0);
  EXPECT_EQ(win.cursor, CMeasureView::kCursorZoomIn);
}

TEST_F(ViewInput, ThePointerShowsTheSelectionFramePartUnderIt) {
  app.tool = kToolMark;
  doc.SelectRect(16, 16, 31, 31);
  struct {
    CPoint at;
    int hit, cursor;
  } cases[] = {
      {CPoint(16 * 4 - 3, 16 * 4 - 3), 0, CMeasureView::kCursorSizeFDiag},
      {CPoint(32 * 4 + 3, 16 * 4 - 3), 1, CMeasureView::kCursorSizeBDiag},
      {CPoint(24 * 4, 16 * 4 - 3), 4, CMeasureView::kCursorSizeVer},
      {CPoint(32 * 4 + 3, 24 * 4), 5, CMeasureView::kCursorSizeHor},
      {CPoint(24 * 4, 24 * 4), 8, CMeasureView::kCursorSizeAll},
      {CPoint(200, 200), -1, CMeasureView::kCursorArrow},
  };
  for (const auto& c : cases) {
    MoveTo(c.at, 0);
    EXPECT_EQ(view->TrackerHit(), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(win.cursor, c.cursor);
  }
  app.tool = kToolHand;
  MoveTo(CPoint(10, 10), 0);
  EXPECT_EQ(win.cursor, CMeasureView::kCursorOpenHand);
}

// ---- status texts

TEST_F(ViewInput, StatusTextsNameTheCharacterUnderThePointer) {
  doc.Bank().SetPixelEx(9, 1, 0x7B, false);  // palette 7 colour b for character 1
  MoveTo(At(9, 1), 0);
  EXPECT_EQ(main->StatusText(), "Mode = 4bit, CharNo. = 01, Palette = 7, Color = b");
  MoveTo(At(255, 255), 0);
  EXPECT_EQ(main->StatusText(), "Mode = 4bit, CharNo. = 3ff, Palette = 0, Color = 0");
  // Beside the bank nothing is shown.
  view->SetZoom(1);
  view->ScrollToPosition(CPoint(0, 0));
  MoveTo(CPoint(300, 10), 0);
  EXPECT_EQ(main->StatusText(), "");
}

TEST_F(ViewInput, TheEightBitStatusTextCountsTwoNumbersACharacter) {
  ASSERT_TRUE(doc.CreateNew(kBankEightBit));
  doc.Bank().SetPixelEx(8, 0, 0xFF, false);  // the second character of row 0
  MoveTo(At(8, 0), 0);
  EXPECT_EQ(main->StatusText(), "Mode = 8bit, CharNo. = 02, Color = ff");
  MoveTo(At(200, 0), 0);
  EXPECT_EQ(main->StatusText(), "No Character");
}

// ---- placement when the window opens

struct Placement : EditorFixture {
  void SetUp() override {
    EditorFixture::SetUp();
    doc.SetPathName("/work/a.acg", false);
  }
  CSettingsStore& Store() { return platform->Settings(); }
};

TEST_F(Placement, WithoutARecordTheDefaultWindowOpensAtItsPlaceAndZoomAndIsFittedToTheBank) {
  app.defaults = {2, 30, 40, 16, 12};
  Open();
  EXPECT_EQ(view->Zoom(), 2);
  // The default place, then fitted: the whole bank at zoom 2 without scroll bars, plus edges,
  // rulers and borders.
  const int w = 513 + 4 + 20 + 8, h = 513 + 4 + 20 + 30;
  EXPECT_EQ(win.window, CRect(30, 40, 30 + w, 40 + h));
  EXPECT_EQ(win.ClientSize(), CSize(513, 513));
  EXPECT_EQ(app.opened, std::vector<std::string>{"/work/a.acg"});
}

TEST_F(ViewInput, FittingShrinksAndGrowsTheFrameToTheBankWithinTheMainWindow) {
  // Zoom 1 shows the whole bank in less room than the window has: the frame shrinks.
  view->SetZoom(1);
  EXPECT_EQ(win.ClientSize(), CSize(257, 257));
  EXPECT_EQ(win.window.Size(), CSize(257 + 4 + 20 + 8, 257 + 4 + 20 + 30));
  // Zooming in grows it again, from the same corner, as far as the main window allows.
  const CRect before = win.window;
  view->SetZoom(3);
  EXPECT_EQ(win.window.TopLeft(), before.TopLeft());
  EXPECT_GT(win.window.Width(), before.Width());
  EXPECT_GT(win.window.Height(), before.Height());
  EXPECT_LE(win.window.right, win.mainClient.cx);
  EXPECT_LE(win.window.bottom, win.mainClient.cy);
  // A frame reaching beyond the main window is cut back to it.
  win.Drag(CRect(400, 0, 1000, 300));
  view->SetZoom(2);
  EXPECT_EQ(win.window.right, win.mainClient.cx);
  // A maximised frame stays as it is.
  win.showCmd = 3;
  const int moves = win.moves;
  view->SetZoom(1);
  EXPECT_EQ(win.moves, moves);
}

TEST_F(Placement, WindowStatusIsReadOnceAndTheScrollPositionRestored) {
  Store().WriteString("WindowStatus", "/work/a.acg", "0,1,-1,-1,-1,-1,10,20,410,380,40,64,6,0");
  Open();
  EXPECT_EQ(win.window, CRect(10, 20, 410, 380));
  EXPECT_EQ(view->Zoom(), 6);
  EXPECT_FALSE(view->GridOn());
  EXPECT_EQ(view->GetScrollPosition(), CPoint(40, 64));
  EXPECT_FALSE(Store().HasValue("WindowStatus", "/work/a.acg"));
  const CPlacement p = view->CurrentPlacement();
  EXPECT_EQ(p.ToString(), "0,1,-1,-1,-1,-1,10,20,410,380,40,64,6,0");
}

TEST_F(Placement, TheLastDocumentRecordWinsOverWindowStatusAndIsDeleted) {
  Store().WriteString("WindowStatus", "/work/a.acg", "0,1,-1,-1,-1,-1,10,20,410,380,0,0,6,1");
  Store().WriteString("Document", "/work/a.acg:CharViewPos0", "0,1,-1,-1,-1,-1,1,2,301,302,0,0,2,1");
  Store().WriteString("Document", "/work/a.acg:CharViewPos1", "0,1,-1,-1,-1,-1,5,6,305,306,0,0,4,1");
  Store().WriteString("Document", "/work/a.acg:CharViewPos3", "0,1,-1,-1,-1,-1,9,9,99,99,0,0,9,1");
  Open();
  EXPECT_EQ(view->Zoom(), 4);
  EXPECT_EQ(win.window, CRect(5, 6, 305, 306));
  EXPECT_FALSE(Store().HasValue("Document", "/work/a.acg:CharViewPos1"));
  EXPECT_TRUE(Store().HasValue("Document", "/work/a.acg:CharViewPos0"));
  EXPECT_TRUE(Store().HasValue("WindowStatus", "/work/a.acg"));
  ASSERT_EQ(app.documentPlacementsTaken.size(), 1u);
  EXPECT_EQ(app.documentPlacementsTaken[0].second, 1);
}

TEST_F(Placement, AnEnvironmentBeingLoadedComesFirst) {
  CPlacement env;
  CPlacement::Parse("0,3,-1,-1,-1,-1,50,60,450,460,8,16,7,1", env);
  app.environment["Cv:/work/a.acg"] = env;
  Store().WriteString("WindowStatus", "/work/a.acg", "0,1,-1,-1,-1,-1,10,20,410,380,0,0,6,1");
  Open();
  EXPECT_EQ(view->Zoom(), 7);
  EXPECT_EQ(win.showCmd, 3);  // maximised
  EXPECT_EQ(win.normal, CRect(50, 60, 450, 460));
  EXPECT_TRUE(Store().HasValue("WindowStatus", "/work/a.acg"));
}

TEST_F(Placement, UnderTheFixedLayoutOnlyTheScrollPositionIsApplied) {
  app.fixedLayout = true;
  Store().WriteString("WindowStatus", "/work/a.acg", "0,1,-1,-1,-1,-1,10,20,410,380,24,48,2,1");
  const CRect before = win.window;
  Open();
  EXPECT_EQ(app.layouts, std::vector<int>{CMeasureView::kCharacterWindow});
  EXPECT_EQ(win.window, before);
  EXPECT_EQ(view->Zoom(), 2);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(24, 48));
  EXPECT_EQ(win.maxTrack, CSize(0, 0));  // no size limit under the fixed layout
}

TEST_F(Placement, ARecordWithoutFourteenNumbersIsPassedOver) {
  Store().WriteString("WindowStatus", "/work/a.acg", "0,1,2");
  app.defaults = {5, 0, 0, 8, 8};
  Open();
  EXPECT_EQ(view->Zoom(), 5);
  EXPECT_FALSE(Store().HasValue("WindowStatus", "/work/a.acg"));
}

}  // namespace
