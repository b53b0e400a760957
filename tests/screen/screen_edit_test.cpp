// Editing a screen: the floating block, paste and drop, the tools, undo, renumbering, the
// property dialog, the close prompt and what goes to the target.
#include <gtest/gtest.h>

#include "ScreenTestLink.h"
#include "framework/CCmdTarget.h"
#include "screen/CScrDoc.h"
#include "screen/CScrPropertyDlg.h"
#include "screen/ScrClipboard.h"
#include "screen/ScrCommandIds.h"

using namespace zq;
using namespace zq::test;

namespace {

// Link first, then the document built on its services, so a fresh document serves each test.
struct ScreenEdit : ::testing::Test {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  CScrDoc doc{link.Services()};

  // Only these four fields are set; the rest keep their ScrCell defaults.
  static ScrCell Cell(int character, int palette = 0, bool h = false, bool v = false) {
    ScrCell c;
    c.character = uint16_t(character);
    c.palette = uint8_t(palette);
    c.hflip = h;
    c.vflip = v;
    return c;
  }
  // A block of w x h records numbered first, first + step, ... with the given bit mode.
  static CDataObject Block(int w, int h, int first, int step, int bitMode, const std::string& path,
                           const char* format = kFormatScrData) {
    ScrBlock b;
    b.width = w;
    b.height = h;
    b.path0 = path;
    for (int i = 0; i < w * h; ++i) {
      ScrBlockRecord r;
      r.character = uint16_t(first + i * step);
      r.bitMode = uint16_t(bitMode);
      // Palettes cycle through 0-15 so neighbouring records differ beyond their numbers.
      r.palette = uint8_t(i % 16);
      b.records.push_back(r);
    }
    CDataObject data;
    data.SetData(format, EncodeScrBlock(b));
    // A w x h block covers w*8 by h*8 pixels; width and height are stored as the last pixel
    // offset, so 2 x 1 gives 15 x 7.
    data.SetData(kFormatCadRect, EncodeCadRect(CadRect{0, 0, w * 8 - 1, h * 8 - 1, 1}));
    return data;
  }
  std::vector<int> Row(int y, int x0, int x1) const {
    std::vector<int> out;
    // A clear cell reads as -1, so it is told apart from character 0.
    for (int x = x0; x <= x1; ++x) out.push_back(doc.Cell(x, y).clear ? -1 : doc.Cell(x, y).character);
    return out;
  }
  // The document fills in the command's state; tests read Enabled() from the returned copy.
  CCmdUI Update(int id) {
    CCmdUI ui(id);
    doc.OnUpdateCommand(ui);
    return ui;
  }
};

}  // namespace

TEST_F(ScreenEdit, LiftingAndCommittingUnchangedLeavesMapAndModifiedMark) {
  doc.SetCell(2, 2, Cell(4));
  doc.SetModifiedFlag(false);
  doc.Lift(PixelRect(3, 3, 1, 1));  // corners in any order
  ASSERT_TRUE(doc.HasSelection());
  // The corners come back sorted into (1, 1, 3, 3).
  EXPECT_EQ(doc.Floating()->target, PixelRect(1, 1, 3, 3));
  EXPECT_TRUE(doc.Floating()->unchanged);
  // An unchanged block commits without setting the modified mark that was cleared above.
  doc.CommitFloating();
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.Cell(2, 2).character, 4);
}

TEST_F(ScreenEdit, TiledTwoByTwoBlockCommittedToWidthFive) {
  doc.SetCell(0, 0, Cell(0xA));
  doc.SetCell(1, 0, Cell(0xB));
  doc.SetCell(0, 1, Cell(0xC));
  doc.SetCell(1, 1, Cell(0xD));
  doc.Lift(PixelRect(0, 0, 1, 1));
  doc.BeginResize();
  doc.ResizeFloating(5, CPoint(4, 0));   // right edge to column 4
  doc.ResizeFloating(6, CPoint(0, -3));  // the bottom edge never passes the top one
  // The bottom edge stops at row 0, so the block is one row high while the right edge stays at
  // column 4.
  EXPECT_EQ(doc.Floating()->target, PixelRect(0, 0, 4, 0));
  doc.ResizeFloating(6, CPoint(0, 1));
  doc.CommitFloating();
  // The 2 x 2 pattern repeats from the left column; column 5 lies outside the target and stays
  // clear.
  EXPECT_EQ(Row(0, 0, 5), (std::vector<int>{0xA, 0xB, 0xA, 0xB, 0xA, -1}));
  EXPECT_EQ(Row(1, 0, 5), (std::vector<int>{0xC, 0xD, 0xC, 0xD, 0xC, -1}));
  EXPECT_TRUE(doc.IsModified());
  // One undo brings the block back as it was before the commit, a second the size.
  doc.Undo();
  ASSERT_TRUE(doc.HasSelection());
  // Undo restores the map as it was before the commit, so column 4 is clear again.
  EXPECT_EQ(doc.Floating()->target, PixelRect(0, 0, 4, 1));
  EXPECT_TRUE(doc.Cell(4, 0).clear);
  doc.Undo();
  EXPECT_EQ(doc.Floating()->target, PixelRect(0, 0, 1, 1));
}

TEST_F(ScreenEdit, FlipTogglesEveryCellOnceAndMirrorsTheBlock) {
  // Only the middle column starts with hflip set.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) doc.SetCell(x, y, Cell(y * 3 + x, 0, x == 1, false));
  doc.Lift(PixelRect(0, 0, 2, 2));
  doc.FlipFloating(false);
  const CScrMap& b = doc.Floating()->cells;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // Horizontal flip mirrors x to 2 - x and toggles each cell's hflip once, so the middle
      // column goes from 1 to 0.
      EXPECT_EQ(b.Cell(x, y).character, y * 3 + (2 - x));
      EXPECT_EQ(b.Cell(x, y).hflip, x == 1 ? 0 : 1) << x << "," << y;  // the middle column too
      EXPECT_EQ(b.Cell(x, y).vflip, 0);
    }
  EXPECT_FALSE(doc.Floating()->unchanged);
  doc.FlipFloating(true);
  // b refers to the live block, so it shows the vertical flip too: (0, 0) now holds what sat at
  // (0, 2) after the first flip, 2 * 3 + 2 = 8.
  EXPECT_EQ(b.Cell(0, 0).character, 8);
  EXPECT_EQ(b.Cell(1, 1).vflip, 1);
}

TEST_F(ScreenEdit, ArrowMovesStopAtTheMapEdgeAndCutTheSourceOnce) {
  doc.SetCell(63, 5, Cell(1));
  doc.Lift(PixelRect(63, 5, 63, 5));
  const size_t steps = doc.History().UndoCount();
  // Column 63 is the last of the 64-wide map, so the move is refused and records no step.
  EXPECT_FALSE(doc.MoveFloating(1, 0));
  EXPECT_EQ(doc.History().UndoCount(), steps);
  EXPECT_EQ(doc.Cell(63, 5).character, 1);  // nothing was cut
  // The first move that succeeds is the one that cuts the source cell.
  EXPECT_TRUE(doc.MoveFloating(-1, 0));
  EXPECT_TRUE(doc.Cell(63, 5).clear);
  EXPECT_TRUE(doc.MoveFloating(-1, 0));
  EXPECT_EQ(doc.History().UndoCount(), steps + 1);  // one step for the run of arrows
  doc.CommitFloating();
  EXPECT_EQ(doc.Cell(61, 5).character, 1);
  EXPECT_TRUE(doc.Cell(62, 5).clear);
  doc.Lift(PixelRect(0, 0, 0, 0));
  // At (0, 0) both a left and an up move are refused.
  EXPECT_FALSE(doc.MoveFloating(-1, 0));
  EXPECT_FALSE(doc.MoveFloating(0, -1));
  // Undo of the commit and of the moves puts the cell back where it was.
  doc.DiscardFloating();
  doc.Undo();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(doc.Cell(63, 5).character, 1);
  EXPECT_TRUE(doc.Cell(61, 5).clear);
}

TEST_F(ScreenEdit, DeleteClearsAFreshSelectionAndUndoBringsItBack) {
  doc.SetCell(4, 4, Cell(6, 2));
  doc.Lift(PixelRect(4, 4, 5, 4));
  EXPECT_TRUE(Update(kCmdScrDelete).Enabled());
  doc.OnCommand(kCmdScrDelete);
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_TRUE(doc.Cell(4, 4).clear);
  // With the selection gone, delete, vertical flip and palette commands are disabled.
  EXPECT_FALSE(Update(kCmdScrDelete).Enabled());
  EXPECT_FALSE(Update(kCmdScrFlipVertical).Enabled());
  EXPECT_FALSE(Update(kCmdScrPalette0 + 3).Enabled());
  // Undo brings back both the cell and the fresh, unchanged selection; redo clears them again.
  doc.Undo();
  EXPECT_EQ(doc.Cell(4, 4).character, 6);
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_TRUE(doc.Floating()->unchanged);
  doc.Redo();
  EXPECT_TRUE(doc.Cell(4, 4).clear);
  // A moved block is only dropped.
  doc.SetCell(8, 8, Cell(3));
  doc.Lift(PixelRect(8, 8, 8, 8));
  doc.MoveFloating(1, 0);
  // Neither the cut source (8, 8) nor the destination (9, 8) gets character 3 back.
  doc.DeleteFloating();
  EXPECT_TRUE(doc.Cell(8, 8).clear);  // cut by the move
  EXPECT_TRUE(doc.Cell(9, 8).clear);
}

TEST_F(ScreenEdit, PastingEightBitCharactersHalvesTheirNumbers) {
  ASSERT_TRUE(doc.SetModes(32, 32, false, 3));
  // Bit mode 3 screen, records 20 and 22 in bit mode 3: each number is halved, giving 10 and 11.
  ASSERT_TRUE(doc.PasteBlock(Block(2, 1, 20, 2, 3, "/work/c.acg"), CPoint(3, 4)));
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating()->target, PixelRect(3, 4, 4, 4));
  EXPECT_EQ(doc.Floating()->cells.Cell(0, 0).character, 10);
  EXPECT_EQ(doc.Floating()->cells.Cell(1, 0).character, 11);
  EXPECT_EQ(doc.LinkPath(0), "/work/c.acg");  // the block's file becomes the link
  // The same numbers as screen-only data stay as they are; the earlier block is committed.
  ASSERT_TRUE(doc.PasteBlock(Block(2, 1, 20, 2, 3, "/work/c.acg", kFormatScrOnlyData), CPoint(0, 0)));
  // Pasting the new block committed the previous one at (3, 4); the new one keeps 22 unhalved.
  EXPECT_EQ(doc.Cell(3, 4).character, 10);
  EXPECT_EQ(doc.Floating()->cells.Cell(1, 0).character, 22);
  // Matching bit modes raise no question.
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(ScreenEdit, MixedBitModesAskBeforePasting) {
  // A 4-bit screen and an 8-bit block: IDCANCEL refuses the paste, IDOK accepts it.
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(doc.PasteBlock(Block(1, 1, 7, 1, 3, ""), CPoint(0, 0)));
  EXPECT_EQ(platform->LastMessage(), CScrDoc::kMsgBitModeMixed);
  EXPECT_FALSE(doc.HasSelection());
  platform->QueueAnswer(IDOK);
  EXPECT_TRUE(doc.PasteBlock(Block(1, 1, 7, 1, 3, ""), CPoint(0, 0)));
  EXPECT_EQ(doc.Floating()->cells.Cell(0, 0).character, 7);  // a 4-bit screen halves nothing
}

TEST_F(ScreenEdit, BlocksWhoseSizeDoesNotMatchTheirBytesAreRefused) {
  // Zero width, negative height, a width far beyond the one record carried, and both negative.
  const std::vector<std::pair<int, int>> sizes = {{0, 1}, {1, -1}, {5000, 1}, {-2, -3}};
  for (auto [w, h] : sizes) {
    Bytes data = EncodeScrBlock(ScrBlock{1, 1, "", "", {ScrBlockRecord()}});
    // The first eight bytes are width and height, little-endian; only they are overwritten.
    PutLE32(data.data(), uint32_t(w));
    PutLE32(data.data() + 4, uint32_t(h));
    CDataObject obj;
    obj.SetData(kFormatScrData, data);
    EXPECT_FALSE(doc.PasteBlock(obj, CPoint(0, 0))) << w << "x" << h;
  }
  // Claims 3 x 3 but carries the records of 2 x 2.
  Bytes data = EncodeScrBlock(ScrBlock{2, 2, "", "", std::vector<ScrBlockRecord>(4)});
  data.resize(528 + 4 * 24);
  PutLE32(data.data(), 3);
  PutLE32(data.data() + 4, 3);
  CDataObject obj;
  obj.SetData(kFormatScrData, data);
  EXPECT_FALSE(doc.PasteBlock(obj, CPoint(0, 0)));
  CDataObject tiny;
  // 100 zero bytes are too short to hold the header.
  tiny.SetData(kFormatScrData, Bytes(100, 0));
  EXPECT_FALSE(doc.PasteBlock(tiny, CPoint(0, 0)));
  EXPECT_FALSE(doc.HasSelection());
  // None of the refused pastes leaves a selection or an undo step.
  EXPECT_FALSE(doc.CanUndo());
  // The header's paths are read up to their zero or their 260 bytes, never beyond.
  ScrBlock b;
  Bytes unterminated = EncodeScrBlock(ScrBlock{1, 1, "", "", {ScrBlockRecord()}});
  // Bytes 8-527 cover both path fields; filling them with 'x' leaves no terminating zero.
  std::fill(unterminated.begin() + 8, unterminated.begin() + 528, 'x');
  ASSERT_TRUE(DecodeScrBlock(unterminated, b));
  // path0 stops one short of its 260-byte field.
  EXPECT_EQ(b.path0.size(), 259u);
}

TEST_F(ScreenEdit, CopyOffersTheBlockThePictureAndTheRectangle) {
  doc.SetCell(1, 1, Cell(0x55, 3, true, false));
  // Cell (1, 1), set before SetModes, is still there to be copied.
  doc.SetModes(64, 64, false, 2);
  doc.SetLinkPath(0, "/work/c.acg");
  doc.Lift(PixelRect(1, 1, 2, 1));
  CDataObject data;
  ASSERT_TRUE(doc.CopyFloating(data));
  ASSERT_TRUE(data.HasFormat(kFormatScrData));
  ASSERT_TRUE(data.HasFormat(kFormatCadRect));
  ASSERT_TRUE(data.HasFormat(kFormatPackedBitmap));
  EXPECT_EQ(data.GetData(kFormatScrData)->size(), size_t((2 + 23) * 24));
  CadRect rect;
  ASSERT_TRUE(DecodeCadRect(*data.GetData(kFormatCadRect), rect));
  // The rectangle starts at offset 0 and spans the 2 x 1 block's pixels.
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.width, 15);
  EXPECT_EQ(rect.height, 7);
  EXPECT_EQ(rect.flag, 1);
  // Into another screen: the same cells, the clear one still clear.
  CScrDoc other{link.Services()};
  ASSERT_TRUE(other.PasteBlock(data, CPoint(10, 10)));
  other.CommitFloating();
  // Cell (2, 1) was clear in the source and lands clear at (11, 10); the link path travels with
  // the block.
  EXPECT_EQ(other.Cell(10, 10), Cell(0x55, 3, true, false));
  EXPECT_TRUE(other.Cell(11, 10).clear);
  EXPECT_EQ(other.LinkPath(0), "/work/c.acg");
  // Cut removes the fresh selection from the map.
  CDataObject cut;
  // The selection is still fresh, so Cut clears its cells from the map.
  ASSERT_TRUE(doc.Cut(cut));
  EXPECT_TRUE(doc.Cell(1, 1).clear);
}

TEST_F(ScreenEdit, DropsKeepTheGrabOffsetAndOwnMovesLeaveTheSource) {
  doc.SetCell(2, 2, Cell(9));
  doc.Lift(PixelRect(2, 2, 2, 2));
  CDataObject data;
  // The grab point (19, 21) lies 3 and 5 pixels into cell (2, 2), whose corner is (16, 16).
  ASSERT_TRUE(doc.CopyFloatingForDrag(data, CPoint(2 * 8 + 3, 2 * 8 + 5)));
  doc.SetBeingDragged(true);
  // Dropped with the pointer at pixel (83, 45): the block's corner lands at (80, 40).
  ASSERT_TRUE(doc.DropBlock(data, CPoint(83, 45), true));
  EXPECT_EQ(doc.Floating()->target, PixelRect(10, 5, 10, 5));
  EXPECT_TRUE(doc.Cell(2, 2).clear);
  EXPECT_FALSE(doc.IsBeingDragged());
  doc.CommitFloating();
  EXPECT_EQ(doc.Cell(10, 5).character, 9);
  // A copy-drop of the own block keeps the source.
  doc.Lift(PixelRect(10, 5, 10, 5));
  doc.SetBeingDragged(true);
  CDataObject again;
  doc.CopyFloatingForDrag(again, CPoint(80, 40));
  // false makes this a copy: the source at (10, 5) stays.
  ASSERT_TRUE(doc.DropBlock(again, CPoint(0, 0), false));
  doc.CommitFloating();
  EXPECT_EQ(doc.Cell(10, 5).character, 9);
  EXPECT_EQ(doc.Cell(0, 0).character, 9);
}

TEST_F(ScreenEdit, StampFillsTheRectangleAndUndoRedoIsExact) {
  // The stamp pattern is one row of characters 4 and 5.
  link.stamp = EncodeScrBlock(ScrBlock{2, 1, "", "", {ScrBlockRecord{4, 2}, ScrBlockRecord{5, 2}}});
  doc.SetCell(6, 6, Cell(1));
  doc.SetModifiedFlag(false);
  // Corners (6, 5) and (2, 6) normalise to columns 2-6, rows 5-6; the pattern tiles from column 2
  // as 4, 5, 4, 5, 4 and overwrites the 1 at (6, 6).
  ASSERT_TRUE(doc.ToolAction(link.Stamp(PixelRect(6, 5, 2, 6))));
  EXPECT_EQ(Row(5, 1, 7), (std::vector<int>{-1, 4, 5, 4, 5, 4, -1}));
  EXPECT_EQ(Row(6, 1, 7), (std::vector<int>{-1, 4, 5, 4, 5, 4, -1}));
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Row(5, 1, 7), (std::vector<int>(7, -1)));
  EXPECT_EQ(Row(6, 1, 7), (std::vector<int>{-1, -1, -1, -1, -1, 1, -1}));
  // Undo also restores the cleared modified mark.
  EXPECT_FALSE(doc.IsModified());
  doc.Redo();
  EXPECT_EQ(Row(6, 1, 7), (std::vector<int>{-1, 4, 5, 4, 5, 4, -1}));
  // Cells outside the map are skipped; no pattern, nothing happens.
  ASSERT_TRUE(doc.ToolAction(link.Stamp(PixelRect(62, 0, 65, 0))));
  EXPECT_EQ(Row(0, 62, 63), (std::vector<int>{4, 5}));
  link.stamp.clear();
  // An empty pattern makes the tool report failure.
  EXPECT_FALSE(doc.ToolAction(link.Stamp(PixelRect(0, 0, 3, 3))));
}

TEST_F(ScreenEdit, PaletteToolSetsEveryCellOfTheRectangle) {
  doc.SetCell(1, 1, Cell(2, 0));
  // The rectangle includes clear cells, so (0, 0) takes palette 9 too.
  doc.SetPaletteOfRect(PixelRect(0, 0, 1, 1), 9);
  EXPECT_EQ(doc.Cell(1, 1).palette, 9);
  EXPECT_EQ(doc.Cell(0, 0).palette, 9);
  EXPECT_EQ(doc.Cell(2, 2).palette, 0);
  doc.Undo();
  EXPECT_EQ(doc.Cell(1, 1).palette, 0);
}

TEST_F(ScreenEdit, RenumberingTogglesFlipsAndRenumbersEachCellOnce) {
  doc.SetLinkPath(1, "/work/c.acg");
  doc.SetCell(0, 0, Cell(5));
  doc.SetCell(1, 0, Cell(9, 0, true, false));
  doc.SetCell(2, 0, Cell(7));
  doc.SetClearCode(Cell(5));
  // Each pair is (old, new); going by the results, 0x2000 toggles hflip and 0x4000 toggles vflip.
  const std::vector<std::pair<int, int>> pairs = {{5, 9 | 0x2000}, {9, 12 | 0x4000}};
  EXPECT_FALSE(doc.RenumberCharacters("/work/other.acg", pairs));
  // Path comparison ignores case, and a link in slot 1 counts as well as one in slot 0.
  ASSERT_TRUE(doc.RenumberCharacters("/WORK/C.ACG", pairs));
  EXPECT_EQ(doc.Cell(0, 0), Cell(9, 0, true, false));  // not renumbered again by (9, 12)
  EXPECT_EQ(doc.Cell(1, 0), Cell(12, 0, true, true));
  EXPECT_EQ(doc.Cell(2, 0), Cell(7));
  // The clear code is renumbered by the same rules, 5 to 9 with hflip.
  EXPECT_EQ(doc.ClearCode(), Cell(9, 0, true, false));
  doc.Undo();
  EXPECT_EQ(doc.Cell(0, 0), Cell(5));
}

TEST_F(ScreenEdit, RenumberingInEightBitUnitsAndWithTheSettingOff) {
  doc.SetModes(32, 32, false, 3);
  doc.SetLinkPath(0, "/work/c.acg");
  doc.SetCell(0, 0, Cell(5));
  doc.Lift(PixelRect(0, 0, 0, 0));
  // Pairs are in 4-bit units; on this 8-bit screen 10 to 24 means 5 to 12, in the map and in the
  // floating block alike.
  ASSERT_TRUE(doc.RenumberCharacters("/work/c.acg", {{10, 24}}));
  EXPECT_EQ(doc.Cell(0, 0).character, 12);
  EXPECT_EQ(doc.Floating()->cells.Cell(0, 0).character, 12);
  link.renumberSetting = 1;
  doc.SetClearCode(Cell(12));
  // With renumberSetting 1 the map cells stay put but the clear code still follows, 12 to 15 (30 /
  // 2).
  ASSERT_TRUE(doc.RenumberCharacters("/work/c.acg", {{24, 30}}));
  EXPECT_EQ(doc.Cell(0, 0).character, 12);
  EXPECT_EQ(doc.ClearCode().character, 15);
  // With the preview's properties in force, the preview's bank choice decides.
  link.ignoreProperties = true;
  link.previewBanks = {"/work/a.acg", "/work/b.acg"};
  link.bankChoice = 1;
  // With bankChoice 1 only b.acg of the preview's two banks is taken; with 2, b.acg no longer is.
  EXPECT_FALSE(doc.RenumberCharacters("/work/a.acg", {{30, 2}}));
  EXPECT_TRUE(doc.RenumberCharacters("/work/b.acg", {{30, 2}}));
  link.bankChoice = 2;
  EXPECT_FALSE(doc.RenumberCharacters("/work/b.acg", {{2, 4}}));
}

TEST_F(ScreenEdit, LiveUpdateRecordsHaveTheTargetOffsets) {
  doc.SetPathName("/work/s.asc", false);
  doc.SetCell(33, 2, Cell(0x123, 4));
  // Cell (33, 2), with only bit 8 set in the mask.
  auto packets = doc.BuildLiveUpdate(PixelRect(33, 2, 33, 2), 1u << 8);
  ASSERT_EQ(packets.size(), 1u);
  const Bytes& p = packets[0];
  // One record: a 2-byte record count, a 6-byte record head and one 2-byte map entry.
  ASSERT_EQ(p.size(), 2u + 6 + 2);
  EXPECT_EQ(GetLE16(&p[0]), 1);
  EXPECT_EQ(GetLE32(&p[2]), 0x4882u);
  // Byte 6 is the record's length in 16-bit units: 1 here for 2 bytes, 3 below for 6 bytes.
  EXPECT_EQ(p[6], 1);
  EXPECT_EQ(p[7], 0);
  // A 4-bit entry is the character with the palette in bits 12 and up.
  EXPECT_EQ(GetLE16(&p[8]), 0x123 | 4 << 12);

  CScrDoc rot{link.Services()};
  // With rotation, entries are one byte each; column 5 alone still sends 0x44 and 0x55, its
  // even-numbered neighbour first.
  ASSERT_TRUE(rot.SetModes(32, 32, true, 3));
  rot.SetCell(4, 0, Cell(0x44));
  rot.SetCell(5, 0, Cell(0x55));
  packets = rot.BuildLiveUpdate(PixelRect(5, 0, 5, 0), 1u << 2);
  ASSERT_EQ(packets.size(), 1u);
  ASSERT_EQ(packets[0].size(), 2u + 6 + 2);
  EXPECT_EQ(GetLE32(&packets[0][2]), 0x1004u);
  EXPECT_EQ(packets[0][6], 1);
  EXPECT_EQ(packets[0][8], 0x44);
  EXPECT_EQ(packets[0][9], 0x55);
  // Odd start and even end take a neighbour each: columns 3-6 send bytes 2-7.
  packets = rot.BuildLiveUpdate(PixelRect(3, 1, 6, 1), 1u);
  ASSERT_EQ(packets[0].size(), 2u + 6 + 6);
  // Row 1 starts 32 bytes in, one byte per cell across 32 columns, plus byte 2 for column 3's
  // neighbour.
  EXPECT_EQ(GetLE32(&packets[0][2]), 32u + 2);
  EXPECT_EQ(packets[0][6], 3);
}

TEST_F(ScreenEdit, LiveUpdatesSplitAboveTheLimitAndGoToTheTarget) {
  doc.SetPathName("/work/s.asc", false);
  const uint32_t mask = 0x7;  // three screen blocks show it
  auto packets = doc.BuildLiveUpdate(doc.Map().Bounds(), mask);
  size_t records = 0, bytes = 0;
  for (const Bytes& p : packets) {
    // No packet may exceed 20480 bytes, which forces the whole map into several.
    EXPECT_LE(p.size(), 20480u);
    records += GetLE16(&p[0]);
    bytes += p.size() - 2;
  }
  EXPECT_GT(packets.size(), 1u);
  EXPECT_EQ(records, size_t(64 * 2 * 3));  // a record per block row and screen block
  // Each record is a 6-byte head and 64 bytes, one 32-cell row of 2-byte entries.
  EXPECT_EQ(bytes, records * (6 + 64));
  // Sent only while the target shows the screen; a floating block shows as committed.
  doc.SetPaletteOfRect(PixelRect(0, 0, 0, 0), 1);
  // Before the link's mask is set, the palette change sends nothing.
  EXPECT_TRUE(link.packets.empty());
  link.mask = 1;
  doc.PasteBlock(Block(1, 1, 0x77, 1, 2, ""), CPoint(1, 0));
  ASSERT_EQ(link.packets.size(), 1u);
  EXPECT_EQ(GetLE16(&link.packets[0][8]), 0x77);
  // The packet carries 0x77 from the floating block while the map cell underneath is still clear.
  EXPECT_TRUE(doc.Cell(1, 0).clear);
}

TEST_F(ScreenEdit, MapSizeInScreenBlocks) {
  struct Case {
    int w, h;
    bool rotation;
    int bitMode;
    int blocks;
  };
  const Case cases[] = {{64, 64, false, 2, 4},  {32, 32, false, 2, 1}, {64, 32, false, 3, 2},
                        {128, 128, true, 3, 8}, {64, 64, true, 3, 2},  {16, 16, true, 3, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(doc.SetModes(c.w, c.h, c.rotation, c.bitMode));
    EXPECT_EQ(doc.PreviewBlockCount(), c.blocks) << c.w << "x" << c.h;
    Bytes map;
    doc.WritePreviewMap(map);
    // Without rotation each cell takes two bytes, with rotation one.
    EXPECT_EQ(map.size(), size_t(c.w * c.h * (c.rotation ? 1 : 2)));
  }
  // 128 x 128 without rotation in 4-bit mode is refused.
  EXPECT_FALSE(doc.SetModes(128, 128, false, 2));
}

TEST_F(ScreenEdit, PropertyDialogRulesKeepModesConsistent) {
  CScrPropertyDlg dlg;
  dlg.Load("/work/s.asc", "/work/chars/c.acg", {"/work/d.acg"}, Cell(3, 4, false, true), 64, 32, false, 2);
  // Character files are listed relative to the screen's folder with backslashes, the current one
  // added after the others.
  EXPECT_EQ(dlg.characterFiles, (std::vector<std::string>{"d.acg", "chars\\c.acg"}));
  EXPECT_EQ(dlg.characterFile, "chars\\c.acg");
  // clearFlip 2 comes from the clear cell's vflip.
  EXPECT_EQ(dlg.clearFlip, 2);
  EXPECT_EQ(dlg.sizeX, 2);
  EXPECT_EQ(dlg.sizeY, 1);
  dlg.SelectSizeX(3);  // 1024 pixels in text mode: rotation, square, 8-bit
  EXPECT_EQ(dlg.rotation, 1);
  EXPECT_EQ(dlg.Width(), 128);
  EXPECT_EQ(dlg.Height(), 128);
  EXPECT_EQ(dlg.BitModeValue(), 3);
  dlg.SelectBitMode(0);
  // Under rotation the bit mode stays 3 whatever is selected.
  EXPECT_EQ(dlg.BitModeValue(), 3);
  dlg.SelectSizeY(1);
  EXPECT_EQ(dlg.Width(), 32);
  dlg.SelectSizeY(0);
  dlg.SelectRotation(0);  // 128 pixels become 256
  EXPECT_EQ(dlg.Width(), 32);
  EXPECT_EQ(dlg.Height(), 32);
  dlg.SelectSizeY(2);
  dlg.SelectBitMode(0);
  EXPECT_EQ(dlg.Height(), 64);
  // Once rotation is off the bit-mode choice takes effect again.
  EXPECT_EQ(dlg.BitModeValue(), 2);
  EXPECT_EQ(dlg.LinkPath(), "/work/chars/c.acg");
  dlg.clearCharacter = 1024;
  // OK refuses clear character 1024 and returns false.
  EXPECT_FALSE(dlg.OnOK());
}

TEST_F(ScreenEdit, PropertiesResizeAsOneUndoStep) {
  doc.SetCell(40, 40, Cell(8));
  doc.SetCell(1, 1, Cell(2));
  doc.SetModifiedFlag(false);
  // The queued callback edits the dialog as a user would, then the dialog returns IDOK.
  platform->QueueDialog(IDOK, [](CDialogModel& m) {
    auto& d = static_cast<CScrPropertyDlg&>(m);
    d.SelectSizeX(1);
    d.SelectSizeY(1);
    d.clearCharacter = 0x21;
    // clearFlip 3 becomes both flips on the clear code.
    d.clearFlip = 3;
  });
  doc.OnCommand(kCmdScrProperties);
  EXPECT_EQ(doc.Width(), 32);
  EXPECT_EQ(doc.Height(), 32);
  EXPECT_EQ(doc.ClearCode(), Cell(0x21, 0, true, true));
  EXPECT_EQ(doc.Cell(1, 1).character, 2);
  EXPECT_TRUE(doc.IsModified());
  // One undo restores the size, the cell at (40, 40) cut off by shrinking, and the cleared
  // modified mark.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Width(), 64);
  EXPECT_EQ(doc.Cell(40, 40).character, 8);
  EXPECT_FALSE(doc.IsModified());
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(doc.Width(), 32);
  // Growing again: new cells are clear.
  ASSERT_TRUE(doc.SetModes(64, 64, false, 2));
  // SetModes is not an undo, so cells regained by growing start clear.
  EXPECT_TRUE(doc.Cell(40, 40).clear);
}

TEST_F(ScreenEdit, ClosePromptAsksAboutAChangedRelatedCharacter) {
  TempFolder temp;
  const std::string dir = temp.Dir().string();
  ASSERT_TRUE(doc.WriteScreenFile(dir + "/a.asc"));
  // With no links, closing asks nothing.
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(platform->Messages().empty());
  doc.SetLinkPath(0, dir + "/c.acg");
  platform->QueueAnswer(IDCANCEL);
  // A linked character file brings up the close prompt, naming the screen file before the text;
  // IDCANCEL stops the close.
  EXPECT_FALSE(doc.SaveModified());
  EXPECT_EQ(platform->LastMessage(), dir + "/a.asc\n\n" + CScrDoc::kMsgRelatedCharacterChanged);
  platform->QueueAnswer(IDNO);
  EXPECT_TRUE(doc.SaveModified());
  platform->QueueAnswer(IDYES);
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(doc.SaveModified());  // saved: the links are the saved ones now
  // A modified screen whose save question is declined closes without the second question.
  doc.SetLinkPath(0, "");
  doc.SetCell(0, 0, Cell(1));
  doc.SetModifiedFlag(true);
  platform->ClearMessages();
  platform->QueueAnswer(IDNO);
  EXPECT_TRUE(doc.SaveModified());
  // Only the save question was asked.
  EXPECT_EQ(platform->Messages().size(), 1u);
}

TEST_F(ScreenEdit, DocumentCommands) {
  doc.SetPathName("/work/s.asc", false);
  doc.OnCommand(kCmdScrScreen0 + 2);
  // The screen command puts this document's path into target source 2.
  EXPECT_EQ(link.screenSources[2], "/work/s.asc");
  EXPECT_FALSE(Update(ID_EDIT_UNDO).Enabled());
  doc.SetCell(0, 0, Cell(1));
  doc.Lift(PixelRect(0, 0, 1, 0));
  EXPECT_TRUE(Update(ID_EDIT_UNDO).Enabled());
  EXPECT_TRUE(Update(ID_EDIT_COPY).Enabled());
  doc.OnCommand(kCmdScrBg);
  // The background command sets priority 1 in the floating block's cells.
  EXPECT_EQ(doc.Floating()->cells.Cell(1, 0).priority, 1);
  doc.OnCommand(kCmdScrPalette0 + 12);
  EXPECT_EQ(doc.Floating()->cells.Cell(0, 0).palette, 12);
  doc.OnCommand(ID_EDIT_COPY);
  EXPECT_TRUE(platform->GetClipboard().HasFormat(kFormatScrData));
  doc.SelectAll();
  EXPECT_EQ(doc.Floating()->target, PixelRect(0, 0, 63, 63));
  EXPECT_EQ(doc.Cell(0, 0).palette, 12);  // the earlier block was committed first
  EXPECT_EQ(CScrDoc::EffectiveTool(kToolPalette, false), kToolPalette);
  // With the second argument true, the palette tool turns into marking while the stamp stays.
  EXPECT_EQ(CScrDoc::EffectiveTool(kToolPalette, true), kToolMark);
  EXPECT_EQ(CScrDoc::EffectiveTool(kToolStamp, true), kToolStamp);
  EXPECT_EQ(CScrDoc::EffectiveTool(32776, false), kToolMark);  // the pen
}
