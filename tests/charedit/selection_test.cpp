// The floating selection: moves, transforms, the clipboard formats and the drag and drop
// rules of a character document.
#include <gtest/gtest.h>

#include <cstring>

#include "CadTestServices.h"
#include "chardata/CCharClipboard.h"
#include "charedit/CCadDoc.h"
#include "charedit/CRotateAngleDlg.h"
#include "charedit/CadCommands.h"
#include "common/TextFormat.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

// Image reads the floating selection's own pixel buffer, which can differ in size from what the
// bank shows, as in the rotation tests.
struct Selection : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  CCadDoc doc{app.Services()};

  void SetUp() override { ASSERT_TRUE(doc.CreateNew(kBankFourBit)); }

  // A block of one value, recorded as an edit.
  void Fill(CCadDoc& d, int x1, int y1, int x2, int y2, int value) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) d.Bank().SetPixelEx(x, y, value, false);
    // In the four-bit bank a value carries the palette in its high nibble and the colour in its
    // low one, as 0x13 turned into 0xC3 further down shows.
    d.Bank().ApplyPaletteQueue();
    // MarkDirty takes character cells, not pixels: pixels 16..31 give cells 2..3.
    d.MarkDirty(x1 / 8, y1 / 8, x2 / 8, y2 / 8);
    // The checkpoint closes the fill as one undo step, so an undo in a test goes back only to the
    // filled state.
    d.Checkpoint();
  }
  // A full 8-bit document whose pixels tell where they came from.
  void Pattern(CCadDoc& d, int x1, int y1, int x2, int y2) {
    ASSERT_TRUE(d.CreateNew(kBankFullEightBit));
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) d.Bank().SetPixelEx(x, y, 1 + (x - x1) + 16 * (y - y1), false);
    d.MarkDirty(x1 / 8, y1 / 8, x2 / 8, y2 / 8);
    d.Checkpoint();
  }
  int Image(int x, int y) const { return doc.Floating().Image()->GetPixel(x, y); }
};

// Selecting only lifts the block into a floating image with a pending move; the bank's bytes and
// the modified flag stay as they were.
TEST_F(Selection, SelectingChangesNothingVisible) {
  Fill(doc, 16, 16, 31, 31, 0x25);
  Bytes before;
  doc.Bank().ReadCharacters(before, 0, 0, 31, 31);
  doc.SetModifiedFlag(false);
  doc.SelectRect(16, 16, 31, 31);
  Bytes after;
  doc.Bank().ReadCharacters(after, 0, 0, 31, 31);
  EXPECT_EQ(before, after);
  EXPECT_TRUE(doc.Floating().MovePending());
  EXPECT_FALSE(doc.IsModified());  // a pending move is not a change yet
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(16, 16, 31, 31));
}

// The fill gives palette 2, colour 5; three nudges move x 16..31 to 19..34, and the vacated
// columns 16..18 take colour 0 of palette 2, 0x20.
TEST_F(Selection, ThreeRightArrowsLeaveAThreePixelStripOfColourZero) {
  Fill(doc, 16, 16, 31, 31, 0x25);
  doc.SelectRect(16, 16, 31, 31);
  for (int i = 0; i < 3; ++i) doc.NudgeSelection(kNudgeRight);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(19, 16, 34, 31));
  for (int y = 16; y <= 31; ++y) {
    for (int x = 16; x <= 18; ++x) EXPECT_EQ(doc.Bank().GetPixel(x, y), 0x20) << x << "," << y;
    for (int x = 19; x <= 34; ++x) EXPECT_EQ(doc.Bank().GetPixel(x, y), 0x25) << x << "," << y;
  }
  // x = 35 is outside the moved rectangle but in the same character (x 32..39), so its untouched
  // colour-0 pixel now reads with palette 2.
  EXPECT_EQ(doc.Bank().GetPixel(35, 16), 0x20);  // the moved image took the character's palette
  // The first nudge turns the pending move into a real change, which marks the document modified.
  EXPECT_FALSE(doc.Floating().MovePending());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Selection, ArrowsStopWhenTheSelectionWouldLeaveTheBank) {
  doc.SelectRect(0, 0, 7, 7);
  doc.NudgeSelection(kNudgeLeft);
  doc.NudgeSelection(kNudgeUp);
  // The rectangle may stand one pixel off the bank: from (0, 0, 7, 7) one left and one up give
  // (-1, -1, 6, 6).
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(-1, -1, 6, 6));
  for (int i = 0; i < 10; ++i) doc.NudgeSelection(kNudgeLeft);
  // With x2 = 0 and width 8, x1 is -7: further left nudges are refused while one column remains on
  // the bank.
  EXPECT_EQ(doc.Floating().Rect().x2, 0);
}

TEST_F(Selection, QuarterTurnOfSixteenByEightShowsScaledIntoTheSameRectangle) {
  Pattern(doc, 0, 0, 15, 7);
  doc.SelectRect(0, 0, 15, 7);
  // A clockwise quarter turn makes the 16 x 8 image 8 x 16 while the rectangle keeps its 16 x 8
  // size.
  doc.RotateSelection(1);
  const CCharCanvas* image = doc.Floating().Image();
  ASSERT_EQ(image->Width(), 8);
  ASSERT_EQ(image->Height(), 16);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(0, 0, 15, 7));
  auto orig = [](int x, int y) { return 1 + x + 16 * y; };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Image(x, y), orig(y, 7 - x));  // clockwise
  // Shown scaled: bank (x, y) takes image (x / 2, 2y).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(doc.Bank().GetPixel(x, y), orig(2 * y, 7 - x / 2));
}

TEST_F(Selection, HalfAndThreeQuarterTurns) {
  Pattern(doc, 0, 0, 7, 7);
  doc.SelectRect(0, 0, 7, 7);
  // A half turn brings corner (7, 7) to (0, 0), so image (0, 0) holds 1 + 7 + 112 = 120.
  doc.RotateSelection(2);
  EXPECT_EQ(Image(0, 0), 1 + 7 + 16 * 7);
  doc.RotateSelection(3);
  doc.RotateSelection(3);  // 180 + 270 + 270 = two full turns
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Image(x, y), 1 + x + 16 * y);
}

TEST_F(Selection, FreeRotationByZeroKeepsTheImageAndByNinetyTurnsLikeAQuarterTurn) {
  Pattern(doc, 0, 0, 7, 7);
  doc.SelectRect(0, 0, 7, 7);
  // The queued dialog answer sets the angle text and confirms with IDOK; ID_CAD_VOLUNTARY opens
  // that dialog.
  platform->QueueDialog(IDOK, [](CDialogModel& m) { static_cast<CRotateAngleDlg&>(m).SetText("0"); });
  doc.OnCommand(ID_CAD_VOLUNTARY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Image(x, y), 1 + x + 16 * y);

  // A second document gives the reference result of a plain quarter turn to compare with the free
  // rotation by 90.
  CCadDoc quarter{app.Services()};
  Pattern(quarter, 0, 0, 7, 7);
  quarter.SelectRect(0, 0, 7, 7);
  quarter.RotateSelection(1);

  platform->QueueDialog(IDOK, [](CDialogModel& m) { static_cast<CRotateAngleDlg&>(m).SetText("90"); });
  doc.FreeRotation();
  // Confirming ends the preview shown while the dialog was open.
  EXPECT_FALSE(doc.IsRotationPreview());
  // The same turn; truncation moves it by one pixel, and the column rotated in is 0.
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Image(0, y), 0);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(Image(x, y), quarter.Floating().Image()->GetPixel(x - 1, y)) << x << "," << y;
  }
  // The image is square, so the bank shows it unscaled and pixel (1, 0) matches the image.
  EXPECT_EQ(doc.Bank().GetPixel(1, 0), Image(1, 0));
  // One undo step brings the unrotated image back.
  doc.Undo();
  // Image (3, 2) is back to 1 + 3 + 32 = 36, so the confirmed rotation was recorded as a single
  // step.
  EXPECT_EQ(Image(3, 2), 1 + 3 + 32);
}

// Cancelling after a 45-degree preview restores both the floating image and the bank, and leaves
// the undo count unchanged: previews add no history.
TEST_F(Selection, CancelledFreeRotationRestoresTheImage) {
  Pattern(doc, 0, 0, 7, 7);
  doc.SelectRect(0, 0, 7, 7);
  size_t steps = doc.History().UndoCount();
  platform->QueueDialog(IDCANCEL, [](CDialogModel& m) { static_cast<CRotateAngleDlg&>(m).SetText("45"); });
  doc.FreeRotation();
  EXPECT_EQ(Image(2, 5), 1 + 2 + 16 * 5);
  EXPECT_EQ(doc.Bank().GetPixel(2, 5), 1 + 2 + 16 * 5);
  EXPECT_EQ(doc.History().UndoCount(), steps);
}

TEST_F(Selection, RotateAngleDialogKeepsToItsRange) {
  CRotateAngleDlg dlg;
  int seen = 1000;
  dlg.onAngle = [&](int a) { seen = a; };
  dlg.SetText("-45");
  EXPECT_EQ(seen, -45);
  dlg.SetText("abc");
  // Text that is not a number reports angle 0.
  EXPECT_EQ(seen, 0);
  dlg.SetText("400");
  // "400" reports the clamped 360, yet OnOK still refuses because the typed text itself is outside
  // -360..360.
  EXPECT_EQ(seen, 360);
  EXPECT_FALSE(dlg.OnOK());
  EXPECT_EQ(platform->LastMessage(), "Enter an integer between -360 and 360.");
  dlg.Step(-1);
  // Step counts from the clamped 360, not from the typed 400, and rewrites the text, which then
  // passes OnOK.
  EXPECT_EQ(dlg.Text(), "359");
  EXPECT_TRUE(dlg.OnOK());
  EXPECT_EQ(dlg.Caption(), "Rotate Angle");
}

TEST_F(Selection, FlipsAndPalettes) {
  Pattern(doc, 0, 0, 7, 7);
  doc.SelectRect(0, 0, 7, 7);
  doc.OnCommand(ID_CAD_HFLIP);
  // The horizontal flip puts source (7, 0), 1 + 7, at (0, 0); the vertical flip then brings (7, 7)
  // there.
  EXPECT_EQ(doc.Bank().GetPixel(0, 0), 1 + 7);
  doc.OnCommand(ID_CAD_VFLIP);
  EXPECT_EQ(doc.Bank().GetPixel(0, 0), 1 + 7 + 16 * 7);

  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  Fill(doc, 0, 0, 7, 7, 0x13);
  doc.SelectRect(0, 0, 7, 7);
  // Choosing palette C keeps each pixel's low nibble: 0x13 becomes 0xC3, and character (0, 0)
  // takes palette 0xC.
  doc.OnCommand(ID_CAD_PALETTE0 + 0xC);
  EXPECT_EQ(doc.Bank().GetPixel(4, 4), 0xC3);
  EXPECT_EQ(doc.Bank().Attr(0, 0).palette, 0xC);
}

TEST_F(Selection, ResizingMovesOnlyTheHandlesEdges) {
  doc.SelectRect(8, 8, 23, 23);
  doc.ResizeSelection(kHitBottomRight, CPoint(40, 30), app.charUnit);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 40, 30));
  // A left edge at 50 would pass the right edge at 40, so the resize is refused and the rectangle
  // stays as it was.
  doc.ResizeSelection(kHitLeft, CPoint(50, 0), app.charUnit);  // would pass the right edge
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 40, 30));
  doc.ResizeSelection(kHitTop, CPoint(0, 3), app.charUnit);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 3, 40, 30));
  app.charUnit = true;
  // With character units the moved edges snap to cells: right 42 goes to 47, the end of cell 5,
  // and top 12 to 8, the start of cell 1.
  doc.ResizeSelection(kHitTopRight, CPoint(42, 12), app.charUnit);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 47, 30));
  // Resizing commits the pending move and marks the document modified.
  EXPECT_FALSE(doc.Floating().MovePending());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Selection, CopyOffersThreeFormatsBeforeAMoveAndTwoAfter) {
  doc.SetPathName("/tmp/sel/chars.acg", false);
  Fill(doc, 8, 0, 23, 7, 0x31);
  doc.SelectRect(8, 0, 23, 7);
  CDataObject data;
  ASSERT_TRUE(doc.Copy(data));
  EXPECT_EQ(data.Formats().size(), 3u);
  const Bytes* marker = data.GetData("ZQ.CAD");
  ASSERT_NE(marker, nullptr);
  // Bytes 8 and 12 hold 15 and 7, the selection's width and height less one for 16 x 8 pixels.
  EXPECT_EQ(*marker, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
  const Bytes* cells = data.GetData("ZQ.CADscrdata");
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->size(), 552u + 24u * 2u);
  const uint8_t* p = cells->data();
  EXPECT_EQ(GetLE32(p), 2u);
  EXPECT_EQ(GetLE32(p + 4), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 8), "/tmp/sel/chars.acg");
  EXPECT_EQ(p[268], 0);
  // x 8..23 covers character cells 1 and 2; the record at 528 + 24 is that of cell (2, 0).
  const uint8_t* second = p + 528 + 24;
  EXPECT_EQ(GetLE16(second), 2u);      // character number of cell (2, 0)
  EXPECT_EQ(GetLE16(second + 2), 2u);  // 4-bit
  EXPECT_EQ(GetLE32(second + 4), 8u);
  EXPECT_EQ(GetLE32(second + 8), 0u);
  // Palette 3 comes from the fill value 0x31.
  EXPECT_EQ(second[18], 3);  // palette
  const Bytes* bmp = data.GetData(kFormatPackedBitmap);
  ASSERT_NE(bmp, nullptr);
  // The packed bitmap starts with an info header whose width and height, 16 and 8, sit at offsets
  // 4 and 8.
  EXPECT_EQ(GetLE32(bmp->data() + 4), 16u);
  EXPECT_EQ(GetLE32(bmp->data() + 8), 8u);

  // After a nudge the move is no longer pending, and the copy offers no per-character data.
  doc.NudgeSelection(kNudgeDown);
  CDataObject moved;
  ASSERT_TRUE(doc.Copy(moved));
  EXPECT_EQ(moved.Formats().size(), 2u);
  EXPECT_FALSE(moved.HasFormat("ZQ.CADscrdata"));
}

TEST_F(Selection, FormatNamesFollowTheDocumentAndTheTool) {
  ASSERT_TRUE(doc.CreateNew(kBankFullEightBit));
  doc.SelectRect(0, 0, 7, 7);
  CDataObject data;
  doc.Copy(data);
  EXPECT_TRUE(data.HasFormat("ZQ.CADscronlydata"));
  app.tool = kToolReorder;
  CDataObject reorder;
  doc.Copy(reorder);
  EXPECT_FALSE(reorder.HasFormat("ZQ.CAD"));
  // The reorder tool replaces the marker with a format named after the document's number, which
  // another document does not accept.
  EXPECT_TRUE(reorder.HasFormat(Format("ZQ.CADreorder-%d", doc.DocumentNumber())));
}

TEST_F(Selection, DeleteClearsAFreshSelectionAndKeepsAMovedOne) {
  Fill(doc, 0, 0, 7, 7, 0x41);
  doc.SelectRect(0, 0, 7, 7);
  // A fresh selection is cleared to colour 0 of its palette, 0x40, and the clearing can be undone.
  doc.OnCommand(ID_CAD_DELETE);
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(doc.Bank().GetPixel(3, 3), 0x40);
  doc.Undo();
  EXPECT_EQ(doc.Bank().GetPixel(3, 3), 0x41);

  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  Fill(doc, 0, 0, 7, 7, 0x41);
  doc.SelectRect(0, 0, 7, 7);
  // The nudge commits the move before the delete, so deleting keeps the moved pixels.
  doc.NudgeSelection(kNudgeRight);
  doc.DeleteSelection();
  EXPECT_EQ(doc.Bank().GetPixel(0, 3), 0x40);  // the strip the move left
  EXPECT_EQ(doc.Bank().GetPixel(8, 3), 0x41);  // the moved pixels stay
}

TEST_F(Selection, CutCopiesThenClears) {
  Fill(doc, 0, 0, 7, 7, 0x41);
  doc.SelectRect(0, 0, 7, 7);
  // Cut puts the marker and the bitmap on the platform clipboard, then clears the area and drops
  // the selection.
  doc.OnCommand(ID_EDIT_CUT);
  CDataObject clip = platform->GetClipboard();
  EXPECT_TRUE(clip.HasFormat("ZQ.CAD"));
  EXPECT_TRUE(clip.HasFormat(kFormatPackedBitmap));
  EXPECT_EQ(doc.Bank().GetPixel(5, 5), 0x40);
  EXPECT_FALSE(doc.HasSelection());
}

TEST_F(Selection, PasteOfOwnDataKeepsTheValues) {
  Fill(doc, 0, 0, 7, 7, 0x57);
  doc.SelectRect(0, 0, 7, 7);
  doc.OnCommand(ID_EDIT_COPY);
  CCadDoc other{app.Services()};
  ASSERT_TRUE(other.CreateNew(kBankFourBit));
  ASSERT_TRUE(other.PasteFromClipboard(64, 32));
  ASSERT_TRUE(other.HasSelection());
  // A paste is a change at once, not a pending move.
  EXPECT_FALSE(other.Floating().MovePending());
  EXPECT_EQ(other.Floating().Rect(), PixelRect(64, 32, 71, 39));
  EXPECT_EQ(other.Bank().GetPixel(66, 35), 0x57);
  // Pixel (64, 32) lies in character (8, 4), which takes palette 5 from the pasted 0x57.
  EXPECT_EQ(other.Bank().Attr(8, 4).palette, 5);
  // Undo takes the paste away.
  other.Undo();
  EXPECT_EQ(other.Bank().GetPixel(66, 35), 0x00);
}

TEST_F(Selection, PastedColoursMarkedInThePaletteBarAreTransparent) {
  Fill(doc, 0, 0, 7, 7, 0x00);
  for (int x = 0; x < 8; ++x) doc.Bank().SetPixelEx(x, 0, 0x02, false);
  doc.SelectRect(0, 0, 7, 7);
  doc.OnCommand(ID_EDIT_COPY);
  CCadDoc other{app.Services()};
  ASSERT_TRUE(other.CreateNew(kBankFourBit));
  Fill(other, 0, 0, 7, 7, 0x03);
  // Colour 0 marked in the palette bar turns the pasted colour-0 pixels transparent; row 0,
  // holding 0x02, still arrives.
  app.marked = {0x00};
  other.PasteFromClipboard(0, 0);
  EXPECT_EQ(other.Bank().GetPixel(3, 0), 0x02);
  EXPECT_EQ(other.Bank().GetPixel(3, 3), 0x03);  // colour 0 marked: the bank shows through
}

TEST_F(Selection, PasteRefusesBitmapsThatLie) {
  // The helper writes a 40-byte info header with the given width, height, one plane and bit count,
  // and zero-fills the block to the given size.
  auto packed = [](int32_t w, int32_t h, int bits, size_t size) {
    Bytes b(size, 0);
    PutLE32(b.data(), 40);
    PutLE32(b.data() + 4, uint32_t(w));
    PutLE32(b.data() + 8, uint32_t(h));
    PutLE16(b.data() + 12, 1);
    PutLE16(b.data() + 14, uint16_t(bits));
    return b;
  };
  const struct {
    const char* name;
    Bytes block;
  } cases[] = {
      {"too short for its pixels", packed(16, 16, 8, 40 + 1024 + 10)},
      {"huge", packed(100000, 100000, 8, 2000)},
      {"most negative height", packed(8, INT32_MIN, 8, 2000)},
      {"no room for a header", Bytes(20, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDataObject data;
    data.SetData(kFormatPackedBitmap, c.block);
    // Each case carries a default marker, so only the bitmap block differs between them.
    data.SetData("ZQ.CAD", CCharClipboard::EncodeMarker(CharMarker{}));
    platform->SetClipboard(data);
    EXPECT_FALSE(doc.PasteFromClipboard(0, 0));
    EXPECT_FALSE(doc.HasSelection());
  }
}

TEST_F(Selection, DragAndDropWithinTheDocumentMovesTheSelection) {
  Fill(doc, 0, 0, 7, 7, 0x41);
  doc.SelectRect(0, 0, 7, 7);
  CDataObject data;
  // The drag is grabbed at (2, 3) within the selection and lifts the pixels out of the bank while
  // it runs.
  ASSERT_TRUE(doc.BeginDrag(data, CPoint(2, 3)));
  EXPECT_EQ(doc.Bank().GetPixel(0, 0), 0x40);  // out of the bank while dragged
  EXPECT_EQ(doc.DropEffectFor(data, CPoint(42, 43), kToolMark, 0), DROPEFFECT_MOVE);
  // Without keys a drop within the document moves; with MK_CONTROL it copies.
  EXPECT_EQ(doc.DropEffectFor(data, CPoint(42, 43), kToolMark, MK_CONTROL), DROPEFFECT_COPY);
  // The grab offset is kept: a drop at (42, 43) puts the top-left at (40, 40).
  EXPECT_EQ(doc.DropRect(data, CPoint(42, 43), kToolMark), PixelRect(40, 40, 47, 47));
  ASSERT_TRUE(doc.Drop(data, CPoint(42, 43), DROPEFFECT_MOVE, kToolMark));
  doc.EndDrag(DROPEFFECT_MOVE, app.tool);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(40, 40, 47, 47));
  EXPECT_EQ(doc.Bank().GetPixel(44, 44), 0x41);
  EXPECT_EQ(doc.Bank().GetPixel(4, 4), 0x40);
  EXPECT_FALSE(doc.IsDragRunning());
}

// A copy drop leaves the source pixels in place and adds the block at the drop point.
TEST_F(Selection, ACopyDropWithinTheDocumentKeepsTheSource) {
  Fill(doc, 0, 0, 7, 7, 0x41);
  doc.SelectRect(0, 0, 7, 7);
  CDataObject data;
  doc.BeginDrag(data, CPoint(0, 0));
  ASSERT_TRUE(doc.Drop(data, CPoint(16, 16), DROPEFFECT_COPY, kToolMark));
  doc.EndDrag(DROPEFFECT_COPY, app.tool);
  EXPECT_EQ(doc.Bank().GetPixel(4, 4), 0x41);
  EXPECT_EQ(doc.Bank().GetPixel(20, 20), 0x41);
}

TEST_F(Selection, DropsSnapToCellsWithCharacterUnits) {
  app.charUnit = true;
  doc.SelectRect(8, 8, 15, 15);
  CDataObject data;
  doc.Copy(data);
  CCadDoc other{app.Services()};
  ASSERT_TRUE(other.CreateNew(kBankFourBit));
  // With character units the drop snaps to the cell under the point: (21, 30) falls in cell (2,
  // 3), so x 16..23 and y 24..31.
  EXPECT_EQ(other.DropRect(data, CPoint(21, 30), CadDragTool(kToolMark, app.charUnit)), PixelRect(16, 24, 23, 31));
  // A drop into another document defaults to copying.
  EXPECT_EQ(other.DropEffectFor(data, CPoint(21, 30), CadDragTool(kToolMark, app.charUnit), 0), DROPEFFECT_COPY);
}

TEST_F(Selection, DropsAreRefusedWithoutTheFormatsInForce) {
  app.tool = kToolReorder;
  doc.SelectRect(0, 0, 7, 7);
  CDataObject reorder;
  doc.Copy(reorder);
  CCadDoc other{app.Services()};
  ASSERT_TRUE(other.CreateNew(kBankFourBit));
  // Another document's reorder data: refused with Reorder and with every other tool.
  EXPECT_FALSE(other.AcceptsDrop(reorder, CPoint(16, 0), kToolReorder));
  EXPECT_FALSE(other.AcceptsDrop(reorder, CPoint(16, 0), kToolMark));
  EXPECT_FALSE(other.Drop(reorder, CPoint(16, 0), DROPEFFECT_COPY, kToolReorder));
  EXPECT_FALSE(other.HasSelection());

  app.tool = kToolMark;
  CDataObject plain;
  doc.Copy(plain);
  CDataObject flagged = plain;
  CharMarker m;
  m.width1 = m.height1 = 7;
  m.flag = 2;
  flagged.SetData("ZQ.CAD", CCharClipboard::EncodeMarker(m));
  EXPECT_TRUE(other.AcceptsDrop(plain, CPoint(16, 0), kToolMark));
  // The same data with marker flag 2 is refused.
  EXPECT_FALSE(other.AcceptsDrop(flagged, CPoint(16, 0), kToolMark));
  CDataObject noBitmap;
  noBitmap.SetData("ZQ.CAD", *plain.GetData("ZQ.CAD"));
  // A marker alone, without the bitmap, gives no drop effect.
  EXPECT_EQ(other.DropEffectFor(noBitmap, CPoint(16, 0), kToolMark, 0), DROPEFFECT_NONE);
  CDataObject shortMarker = plain;
  shortMarker.SetData("ZQ.CAD", Bytes(12, 0));
  // A 12-byte marker, shorter than the 20 bytes that Copy writes, is refused.
  EXPECT_FALSE(other.AcceptsDrop(shortMarker, CPoint(16, 0), kToolMark));
}

TEST_F(Selection, ReorderDropMovesTheCharactersAndRenumbersTheirUsers) {
  doc.SetPathName("/tmp/sel/reorder.acg", false);
  app.tool = kToolReorder;
  Fill(doc, 0, 0, 7, 7, 0x06);
  // Only character 0 holds the fill; the selection covers characters 0 and 1.
  doc.SelectRect(0, 0, 15, 7);
  CDataObject data;
  ASSERT_TRUE(doc.BeginDrag(data, CPoint(0, 0)));
  ASSERT_TRUE(doc.AcceptsDrop(data, CPoint(32, 8), kToolReorder));
  // A drop at (32, 8) lands on cell (4, 1); with 32 characters in a row of the 256-pixel bank the
  // numbers become 1 × 32 + 4 = 36 and 37.
  ASSERT_TRUE(doc.Drop(data, CPoint(32, 8), DROPEFFECT_MOVE, kToolReorder));
  doc.EndDrag(DROPEFFECT_MOVE, app.tool);
  EXPECT_FALSE(doc.HasSelection());  // finished by the reorder move
  EXPECT_EQ(doc.Bank().GetPixel(33, 9), 0x06);
  EXPECT_EQ(doc.Bank().GetPixel(1, 1), 0x00);
  // One renumbering request goes to the services, naming the document path and the old and new
  // character numbers.
  ASSERT_EQ(app.renumbered.size(), 1u);
  EXPECT_EQ(app.renumbered[0].path, "/tmp/sel/reorder.acg");
  EXPECT_EQ(app.renumbered[0].oldNumbers, (std::vector<int>{0, 1}));
  EXPECT_EQ(app.renumbered[0].newNumbers, (std::vector<int>{36, 37}));
}

TEST_F(Selection, ReorderNeedsTheDragsBitModeUnderTheDropFrame) {
  ASSERT_TRUE(doc.CreateNew(kBankEightBit));
  app.tool = kToolReorder;
  doc.SelectRect(0, 0, 7, 7);  // an 8-bit character
  CDataObject data;
  doc.BeginDrag(data, CPoint(0, 0));
  EXPECT_TRUE(doc.AcceptsDrop(data, CPoint(64, 0), kToolReorder));
  EXPECT_FALSE(doc.AcceptsDrop(data, CPoint(128, 0), kToolReorder));  // empty slots
  EXPECT_FALSE(doc.AcceptsDrop(data, CPoint(252, 0), kToolReorder));  // beyond the bank
  doc.EndDrag(DROPEFFECT_NONE, app.tool);
  // An ended drag with no drop effect leaves the floating image drawn back into the bank.
  EXPECT_TRUE(doc.Floating().IsDrawnIn());
}

TEST_F(Selection, SelectAllAndTheCommandsThatNeedASelection) {
  CCmdUI flip(ID_CAD_VFLIP), copy(ID_EDIT_COPY), rotate(ID_CAD_VOLUNTARY);
  doc.OnUpdateCommand(flip);
  doc.OnUpdateCommand(copy);
  EXPECT_FALSE(flip.Enabled());
  EXPECT_FALSE(copy.Enabled());
  doc.SelectAll();
  // Select All covers the whole 256 x 256 bank.
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(0, 0, 255, 255));
  doc.OnUpdateCommand(rotate);
  EXPECT_TRUE(rotate.Enabled());
  // Choosing a tool that ends selections finishes it where it floats.
  doc.FinishSelection(true);
  EXPECT_FALSE(doc.HasSelection());
}

}  // namespace
