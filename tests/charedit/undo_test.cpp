// Undo and redo of a character document: steps of 65 bytes per changed character, the
// modified and 8 x 16 flags and the floating selection carried by each step.
#include <gtest/gtest.h>

#include <functional>

#include "CadTestServices.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

struct State {
  Bytes cells;
  bool modified = false;
  bool eightBySixteen = false;
  bool operator==(const State&) const = default;
};

struct Undo : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  CCadDoc doc{app.Services()};

  void SetUp() override {
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    doc.SetModifiedFlag(false);
  }
  State Now() const {
    State s;
    doc.Bank().ReadCharacters(s.cells, 0, 0, 31, 31);
    s.modified = doc.IsModified();
    s.eightBySixteen = doc.IsEightBySixteen();
    return s;
  }
  void Dot(int x, int y, int palette, int colour) {
    app.palette = palette;
    app.colour = colour;
    doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(x, y)));
    doc.Checkpoint();
  }
};

TEST_F(Undo, AStepHoldsSixtyFiveBytesPerChangedCharacter) {
  Dot(9, 9, 0, 1);
  ASSERT_EQ(doc.History().UndoCount(), 1u);
  const CharUndoStep* s = doc.History().UndoStepAt(0);
  EXPECT_EQ(s->cellRect, PixelRect(1, 1, 1, 1));
  EXPECT_EQ(s->cells.size(), 65u);
  EXPECT_EQ(s->cells[64], 0x20);  // bit mode 2, palette 0
  // Two characters apart: the rectangle between them is recorded.
  app.colour = 2;
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(0, 0)));
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(20, 0)));
  doc.Checkpoint();
  EXPECT_EQ(doc.History().UndoStepAt(1)->cells.size(), 3u * 65u);
}

TEST_F(Undo, ACheckpointWithoutChangesStillMakesAStep) {
  State before = Now();
  doc.Checkpoint();
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.CanUndo());
  EXPECT_FALSE(doc.History().UndoStepAt(0)->HasCells());
  doc.Undo();
  EXPECT_EQ(Now(), before);  // no pixel changed, the modified flag came back
  EXPECT_TRUE(doc.CanRedo());
}

TEST_F(Undo, DrawingAfterAnUndoDropsTheUndoneStepAndTheRedoList) {
  Dot(1, 1, 0, 1);
  Dot(2, 2, 0, 2);
  doc.Undo();
  EXPECT_EQ(doc.Bank().GetPixel(2, 2), 0);
  EXPECT_EQ(doc.History().RedoPosition(), 1);
  Dot(3, 3, 0, 3);
  EXPECT_EQ(doc.History().RedoPosition(), -1);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.History().UndoCount(), 2u);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(doc.Bank().GetPixel(1, 1), 0);
  EXPECT_EQ(doc.Bank().GetPixel(2, 2), 0);
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(Undo, UndoThenRedoReturnsToTheSameState) {
  State start = Now();
  Dot(9, 1, 7, 3);  // recolours character (1, 0) to palette 7
  Dot(40, 40, 2, 5);
  State drawn = Now();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Now(), start);
  doc.Redo();
  doc.Redo();
  EXPECT_EQ(Now(), drawn);
  EXPECT_FALSE(doc.CanRedo());
}

TEST_F(Undo, UndoingAnEightBitConversionBringsBackBothFourBitCharacters) {
  Dot(1, 1, 3, 9);   // character (0, 0), palette 3
  Dot(9, 2, 5, 10);  // character (1, 0), palette 5
  State fourBit = Now();
  doc.ConvertBitMode(0);  // "8bit" over the whole bank
  ASSERT_EQ(doc.Bank().Attr(0, 0).bitMode, 3);
  ASSERT_EQ(doc.Bank().Attr(16, 0).bitMode, 0);
  State eightBit = Now();
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Now().cells, fourBit.cells);
  EXPECT_EQ(doc.Bank().Attr(0, 0).bitMode, 2);
  EXPECT_EQ(doc.Bank().Attr(0, 0).palette, 3);
  EXPECT_EQ(doc.Bank().Attr(1, 0).palette, 5);
  EXPECT_EQ(doc.Bank().GetPixel(9, 2), 0x5A);
  doc.Redo();
  EXPECT_EQ(Now().cells, eightBit.cells);
}

TEST_F(Undo, TheEightBySixteenModeComesBackWithItsStep) {
  Dot(8, 0, 0, 1);  // character number 1
  State before = Now();
  doc.ToggleEightBySixteen();
  EXPECT_TRUE(doc.IsEightBySixteen());
  EXPECT_EQ(doc.Bank().GetPixel(0, 8), 1);  // number 1 now under number 0
  State after = Now();
  doc.Undo();
  EXPECT_EQ(Now(), before);
  doc.Redo();
  EXPECT_EQ(Now(), after);
}

TEST_F(Undo, AFloatingSelectionIsRebuiltWhereTheStepFoundIt) {
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 16; ++x) doc.Bank().SetPixelEx(x, y, x == 8 ? 2 : 1, false);
  doc.MarkDirty(1, 1, 1, 1);
  doc.Checkpoint();
  doc.SelectRect(8, 8, 15, 15);
  for (int i = 0; i < 3; ++i) doc.NudgeSelection(kNudgeRight);
  doc.FlipSelection(1);  // its step records the selection before the flip
  ASSERT_EQ(doc.Bank().GetPixel(18, 8), 2);
  doc.Undo();
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(11, 8, 18, 15));
  EXPECT_EQ(doc.Bank().GetPixel(11, 8), 2);  // unflipped, drawn where it floats
  EXPECT_EQ(doc.Bank().GetPixel(18, 8), 1);
  EXPECT_TRUE(doc.Floating().IsDrawnIn());
  doc.Redo();
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(11, 8, 18, 15));
  EXPECT_EQ(doc.Bank().GetPixel(18, 8), 2);  // flipped again
  // Finishing and undoing back to the drawing gives the bank before the selection.
  doc.FinishSelection(true);
  while (doc.History().UndoPosition() > 1) doc.Undo();
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(doc.Bank().GetPixel(8, 8), 2);
  EXPECT_EQ(doc.Bank().GetPixel(15, 15), 1);
  EXPECT_EQ(doc.Bank().GetPixel(18, 8), 0);
}

TEST_F(Undo, UndoingASelectionStepLeavesNoSelection) {
  doc.Bank().SetPixelEx(3, 3, 4, false);
  doc.MarkDirty(0, 0, 0, 0);
  doc.Checkpoint();
  doc.SelectRect(0, 0, 7, 7);
  doc.NudgeSelection(kNudgeDown);
  ASSERT_EQ(doc.Bank().GetPixel(3, 4), 4);
  ASSERT_EQ(doc.Bank().GetPixel(3, 3), 0);
  doc.Undo();
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(doc.Bank().GetPixel(3, 3), 4);
  EXPECT_EQ(doc.Bank().GetPixel(3, 4), 0);
}

// Moving a selection and finishing it is one change: Undo gives back the picture before the
// move (the selection where it was taken), with no copy of it left at the new place, and Redo
// gives back the finished move.
TEST_F(Undo, UndoAfterAMovedAndFinishedSelectionGivesThePictureBeforeTheMove) {
  struct Move {
    const char* name;
    std::function<void(CCadDoc&)> run;
  };
  const Move moves[] = {
      {"arrow keys",
       [](CCadDoc& d) {
         for (int i = 0; i < 10; ++i) d.NudgeSelection(kNudgeRight);
       }},
      {"drag",
       [](CCadDoc& d) {
         CDataObject data;
         ASSERT_TRUE(d.BeginDrag(data, CPoint(8, 8)));
         ASSERT_TRUE(d.Drop(data, CPoint(18, 8), DROPEFFECT_MOVE, kToolMark));
         d.EndDrag(DROPEFFECT_MOVE, kToolMark);
       }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    for (int y = 8; y < 16; ++y)
      for (int x = 8; x < 16; ++x) doc.Bank().SetPixelEx(x, y, 0x31 + (x + y) % 3, false);
    doc.MarkDirty(1, 1, 1, 1);
    doc.Checkpoint();
    const State before = Now();
    doc.SelectRect(8, 8, 15, 15);
    m.run(doc);
    ASSERT_EQ(doc.Floating().Rect(), PixelRect(18, 8, 25, 15));
    doc.FinishSelection(true);
    const State moved = Now();
    ASSERT_EQ(doc.Bank().GetPixel(8, 8) & 15, 0);  // the source was left with colour 0
    doc.Undo();
    EXPECT_EQ(Now().cells, before.cells);  // the source is back and nothing sits at the new place
    if (doc.HasSelection()) {
      EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 15, 15));
    }
    doc.Redo();
    EXPECT_EQ(Now(), moved);
    EXPECT_FALSE(doc.HasSelection());
  }
}

// Finishing a transformed selection is not a change of its own either: Undo gives back the
// selection before the transform, where it was moved to, with what lay under it, so moving it
// again uncovers the bank and not a copy of the selection.
TEST_F(Undo, AnUndoneSelectionKeepsThePixelsUnderIt) {
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 16; ++x) doc.Bank().SetPixelEx(x, y, x == 8 ? 2 : 1, false);
  doc.MarkDirty(1, 1, 1, 1);
  doc.Checkpoint();
  doc.SelectRect(8, 8, 15, 15);
  for (int i = 0; i < 3; ++i) doc.NudgeSelection(kNudgeRight);
  const State moved = Now();
  doc.FlipSelection(1);
  doc.FinishSelection(true);
  doc.Undo();
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(11, 8, 18, 15));
  EXPECT_EQ(Now().cells, moved.cells);
  EXPECT_EQ(doc.Bank().GetPixel(8, 8), 0);  // the source stays cleared
  for (int i = 0; i < 8; ++i) doc.NudgeSelection(kNudgeDown);
  EXPECT_EQ(doc.Bank().GetPixel(12, 8), 0);   // under the selection's old place: colour 0
  EXPECT_EQ(doc.Bank().GetPixel(11, 16), 2);  // the image, moved on
  // Undo once more (the moves since are dropped with it): the selection as it was taken.
  doc.Undo();
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 15, 15));
  EXPECT_EQ(doc.Bank().GetPixel(8, 8), 2);
  EXPECT_EQ(doc.Bank().GetPixel(18, 8), 0);
}

TEST_F(Undo, TheCommandsFollowThePositions) {
  CCmdUI undo(ID_EDIT_UNDO), redo(ID_EDIT_REDO);
  doc.OnUpdateCommand(undo);
  doc.OnUpdateCommand(redo);
  EXPECT_FALSE(undo.Enabled());
  EXPECT_FALSE(redo.Enabled());
  Dot(1, 1, 0, 1);
  EXPECT_TRUE(doc.OnCommand(ID_EDIT_UNDO));
  EXPECT_EQ(doc.Bank().GetPixel(1, 1), 0);
  CCmdUI redo2(ID_EDIT_REDO);
  doc.OnUpdateCommand(redo2);
  EXPECT_TRUE(redo2.Enabled());
  EXPECT_TRUE(doc.OnCommand(ID_EDIT_REDO));
  EXPECT_EQ(doc.Bank().GetPixel(1, 1), 1);
}

}  // namespace
