// The OBJ document: sequences, entries, numbering, selection, groups, modes, undo, animations,
// renumbering, the target block, links and the close prompt.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"
#include "framework/CDrawContext.h"
#include "obj/ObjAttrWords.h"

using namespace zq;
using namespace zq::test;

namespace {

// Members are constructed in declaration order, so the platform and the link exist before `doc` is
// built from the link's services. The scripted platform records every message box and hands out
// queued answers.
struct ObjDocTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CObjDoc doc{link.Services()};
};

// A view that takes the OBJ hints and records them.
struct HintView : CView, IObjHintSink {
  // Every hint this view receives, in arrival order, so a test can compare the whole sequence at
  // once.
  std::vector<int> hints;
  // When set, receiving `stopHint` turns off view notification on this document, which shows
  // whether later views in the list are still reached.
  CObjDoc* stopOn = nullptr;
  int stopHint = -1;
  void OnDraw(CDrawContext&) override {}
  void OnUpdate(CView*, int hint, const void*) override {
    hints.push_back(hint);
    if (stopOn && hint == stopHint) stopOn->SetNotifyViews(false);
  }
};

// Gathers the character numbers of sequence `seq` in entry order, so a whole sequence can be
// checked in one comparison.
std::vector<int> Chars(const CObjDoc& d, int seq) {
  std::vector<int> out;
  for (const ObjEntry& e : d.Sequence(seq)) out.push_back(e.charNo);
  return out;
}

}  // namespace

// A fresh document holds one snapshot, so there is nothing to undo yet. Its default animation has
// one frame showing sequence 0 for 4 ticks, with offsets of 64 and 64.
TEST_F(ObjDocTest, NewDocumentHoldsOneEmptySequenceAndTheDefaultAnimation) {
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetPathName(), "ZQ-ZTR-CAD1.AOB");
  EXPECT_EQ(doc.SequenceCount(), 1);
  EXPECT_EQ(doc.Sequence(0).count, 0);
  ASSERT_EQ(doc.AnimeCount(), 1);
  const AnimeData& a = doc.Animes()[0];
  ASSERT_EQ(a.FrameCount(), 1);
  EXPECT_EQ(a.frames[0], (AnimeFrame{0, 4}));
  EXPECT_EQ(a.offsetX, 64);
  EXPECT_EQ(a.offsetY, 64);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.SnapshotCount(), 1);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(doc.CharMode(), 1);
  EXPECT_EQ(doc.Mapping2D(), 1);

  // A second document made from the same services gets the next number in its default name, 2
  // instead of 1.
  CObjDoc second{link.Services()};
  ASSERT_TRUE(second.OnNewDocument());
  EXPECT_EQ(second.GetPathName(), "ZQ-ZTR-CAD2.AOB");
}

// As the later checks show, FillSequences leaves sequence n holding one entry numbered n. Deleting
// sequence 2 moves 3 and 4 down to 2 and 3, but frame numbers are not adjusted.
TEST_F(ObjDocTest, DeletingSequenceTwoOfFiveRenumbersTheLaterOnesButNotTheFrames) {
  FillSequences(doc, 5);
  // Index -1 appends a frame showing sequence 3 for 6 ticks, after the default frame.
  ASSERT_TRUE(doc.InsertFrame(0, -1, 3, 6));
  ASSERT_TRUE(doc.DeleteSequence(2));
  ASSERT_EQ(doc.SequenceCount(), 4);
  EXPECT_EQ(Chars(doc, 2), std::vector<int>{3});
  EXPECT_EQ(Chars(doc, 3), std::vector<int>{4});
  // The frame keeps its number and now shows what was sequence 4.
  EXPECT_EQ(doc.Animes()[0].frames[1].sequence, 3);
  EXPECT_EQ(doc.Sequence(doc.Animes()[0].frames[1].sequence)[0].charNo, 4);
}

// The document never drops to zero sequences: deleting the last one leaves an empty sequence 0. A
// sequence index that does not exist is refused.
TEST_F(ObjDocTest, DeletingTheOnlySequenceLeavesAnEmptySequenceZero) {
  doc.AppendEntry(0, Entry(7, 0, 0), 0, 0);
  ASSERT_TRUE(doc.DeleteSequence(0));
  EXPECT_EQ(doc.SequenceCount(), 1);
  EXPECT_EQ(doc.Sequence(0).count, 0);
  EXPECT_FALSE(doc.DeleteSequence(5));
}

// The sequence count is capped at 256. The refused add returns -1 and shows exactly one message.
TEST_F(ObjDocTest, TheTwoHundredFiftySeventhSequenceIsRefused) {
  while (doc.SequenceCount() < 256) ASSERT_GE(doc.AddSequence(), 0);
  EXPECT_EQ(doc.AddSequence(), -1);
  EXPECT_EQ(doc.SequenceCount(), 256);
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_EQ(platform->LastMessage(), "OBJ data maximum.");
  // Masking with 0xF0 keeps only the icon bits of the message box flags.
  EXPECT_EQ(platform->Messages()[0].type & 0xF0, unsigned(MB_ICONINFORMATION));
}

TEST_F(ObjDocTest, EntriesInsertAppendDeleteWithinTheirLimits) {
  // The last two arguments are added to the entry's position: (3, 4) plus (10, -2) gives (13, 2).
  // An appended entry comes back selected, and the call returns its index.
  EXPECT_EQ(doc.AppendEntry(0, Entry(1, 3, 4), 10, -2), 0);
  EXPECT_EQ(doc.Sequence(0)[0].x, 13);
  EXPECT_EQ(doc.Sequence(0)[0].y, 2);
  EXPECT_EQ(doc.Sequence(0)[0].selected, 1);
  // Sequence 9 does not exist, so the append returns -1.
  EXPECT_EQ(doc.AppendEntry(9, Entry(1, 0, 0), 0, 0), -1);

  ASSERT_TRUE(doc.InsertEntry(0, 0, Entry(2, 0, 0)));
  EXPECT_EQ(Chars(doc, 0), (std::vector<int>{2, 1}));
  // With two entries, index 5 is past the end and is refused. Inserting exactly at the count is
  // the way to append.
  EXPECT_FALSE(doc.InsertEntry(0, 5, Entry(3, 0, 0)));
  while (doc.Sequence(0).count < 128) ASSERT_TRUE(doc.InsertEntry(0, 1, Entry(9, 0, 0)));
  // At 128 entries both insert and append refuse.
  EXPECT_FALSE(doc.InsertEntry(0, 0, Entry(3, 0, 0)));
  EXPECT_EQ(doc.AppendEntry(0, Entry(3, 0, 0), 0, 0), -1);

  // Valid indices run from 0 to 127, so 128 is out of range. Filling at index 1 pushed character 1
  // to the end, and removing the first entry leaves it at 126.
  EXPECT_FALSE(doc.DeleteEntry(0, 128));
  ASSERT_TRUE(doc.DeleteEntry(0, 0));
  EXPECT_EQ(doc.Sequence(0).count, 127);
  EXPECT_EQ(doc.Sequence(0)[126].charNo, 1);
}

// An empty sequence gives an empty rectangle. Width code 1 and height code 2 make 16 x 32,
// covering x -8..8 and y 4..36. The second entry covers x 20..28 and y -3..5, so the union is (-8,
// -3, 28, 36).
TEST_F(ObjDocTest, BoundingBoxUsesTrueSizes) {
  EXPECT_EQ(doc.BoundingBox(0), CRect());
  doc.AppendEntry(0, Entry(0, -8, 4, 1, 2), 0, 0);  // 16 x 32
  doc.AppendEntry(0, Entry(0, 20, -3), 0, 0);       // 8 x 8
  EXPECT_EQ(doc.BoundingBox(0), CRect(-8, -3, 28, 36));
}

// CharacterAt gives the character shown at a row and column of a multi-character OBJ. In 2-D
// mapping a row is 32 characters wide. Columns wrap inside their own row: 30, 31, then 0, 1. Each
// row below adds 32, modulo 1024: 1000 + 32 wraps to 8. In 1-D mapping rows follow each other. In
// 256 colours each step is 2.
TEST(ObjNumbering, MultiCharacterObjsStayInTheirRowAndWrapAt1024) {
  struct Case {
    int c, widthCode, heightCode, colorMode, mapping2D;
    std::vector<std::vector<int>> rows;
  };
  const Case cases[] = {
      {30, 2, 1, 2, 1, {{30, 31, 0, 1}, {62, 63, 32, 33}}},
      {1020, 3, 0, 2, 1, {{1020, 1021, 1022, 1023, 992, 993, 994, 995}}},
      {4, 1, 1, 3, 1, {{4, 6}, {36, 38}}},  // 256 colours step by 2
      {0, 1, 1, 2, 0, {{0, 1}, {2, 3}}},    // 1-D: rows follow each other
      {0, 1, 1, 3, 0, {{0, 2}, {4, 6}}},
      {1000, 0, 2, 2, 1, {{1000}, {8}, {40}, {72}}},  // down past 1023 wraps to the start
  };
  for (const Case& k : cases) {
    ObjEntry e = Entry(k.c, 0, 0, k.widthCode, k.heightCode);
    e.colorMode = uint16_t(k.colorMode);
    for (size_t i = 0; i < k.rows.size(); ++i)
      for (size_t j = 0; j < k.rows[i].size(); ++j)
        EXPECT_EQ(CObjDoc::CharacterAt(e, int(i), int(j), k.mapping2D), k.rows[i][j])
            << "c=" << k.c << " row " << i << " column " << j;
  }
}

// Lower indices lie on top, so the point (5, 5), inside both entry 0 and entry 1, picks entry 0.
// The selection is not cleared between clicks, so hits accumulate.
TEST_F(ObjDocTest, SelectAtPointTakesTheTopmostEntryAndItsGroup) {
  CObjSelection sel;
  ObjEntry a = Entry(0, 0, 0), b = Entry(1, 4, 4), c = Entry(2, 40, 40);
  b.group = 3;
  c.group = 3;
  for (ObjEntry e : {a, b, c}) {
    // Cleared so that the selection starts empty and only the clicks build it.
    e.selected = 0;
    doc.InsertEntry(0, doc.Sequence(0).count, e);
  }
  EXPECT_EQ(doc.SelectAtPoint(0, CPoint(5, 5), sel), 0);  // entry 0 lies on top
  EXPECT_EQ(sel.Indices(), std::vector<int>{0});
  // (11, 11) lies only inside entry 1, which spans 4..12. Selecting it brings in entry 2 through
  // group 3.
  EXPECT_EQ(doc.SelectAtPoint(0, CPoint(11, 11), sel), 1);  // entry 1 brings entry 2 along
  EXPECT_EQ(sel.Indices(), (std::vector<int>{0, 1, 2}));
  // Clicking a member of an already selected group toggles the whole group off.
  EXPECT_EQ(doc.SelectAtPoint(0, CPoint(41, 41), sel), 2);  // toggling the group again
  EXPECT_EQ(sel.Indices(), std::vector<int>{0});
  EXPECT_EQ(doc.Sequence(0)[1].selected, 0);
  // A miss returns -1 and leaves the selection as it was. Each selection item keeps a tracker
  // rectangle equal to the entry's 8 x 8 box.
  EXPECT_EQ(doc.SelectAtPoint(0, CPoint(100, 100), sel), -1);
  EXPECT_EQ(sel.Items()[0].tracker, CRect(0, 0, 8, 8));
}

TEST_F(ObjDocTest, RubberBandSelectionMarksModifiedAndUndoes) {
  ObjEntry a = Entry(0, 0, 0), b = Entry(1, 50, 50), c = Entry(2, 90, 90);
  b.group = 1;
  c.group = 1;
  for (ObjEntry e : {a, b, c}) doc.InsertEntry(0, doc.Sequence(0).count, e);
  // Makes the current entries the base snapshot, so the later selection change is the only undo
  // step.
  doc.ResetUndo();
  CObjSelection sel;
  // A rectangle that touches no entry returns false and records nothing.
  EXPECT_FALSE(doc.SelectInRect(0, CRect(20, 20, 30, 30), sel));
  EXPECT_FALSE(doc.IsModified());
  // A zero-width line still touches the entry it crosses; the group comes along.
  EXPECT_TRUE(doc.SelectInRect(0, CRect(52, 40, 52, 60), sel));
  EXPECT_EQ(sel.Indices(), (std::vector<int>{1, 2}));
  // A rubber-band selection counts as an edit: it sets the modified flag and can be undone back to
  // unselected entries.
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.Sequence(0)[1].selected, 0);
  EXPECT_EQ(doc.Sequence(0)[2].selected, 0);
}

TEST_F(ObjDocTest, PaletteToolPaintsUnselectedEntriesAndTheirGroups) {
  ObjEntry a = Entry(0, 0, 0), b = Entry(1, 0, 20), c = Entry(2, 60, 60), d = Entry(3, 2, 2);
  c.group = 2;
  b.group = 2;
  d.selected = 1;
  for (ObjEntry e : {a, b, c, d}) doc.InsertEntry(0, doc.Sequence(0).count, e);
  // 8x8 mode: entry 1 at y = 20 is 8 dots high, so a rectangle at y 17..19 misses it.
  EXPECT_FALSE(doc.PaintPalette(0, CRect(0, 17, 8, 19), 5));
  // This rectangle covers entry 0 and entry 1, which spans y 20..28. Entry 2 lies outside it but
  // joins through group 2. Entry 3 is hit but selected, so it keeps palette 0.
  EXPECT_TRUE(doc.PaintPalette(0, CRect(0, 0, 8, 24), 5));
  EXPECT_EQ(doc.Sequence(0)[0].palette, 5);
  EXPECT_EQ(doc.Sequence(0)[1].palette, 5);
  EXPECT_EQ(doc.Sequence(0)[2].palette, 5);  // same group
  EXPECT_EQ(doc.Sequence(0)[3].palette, 0);  // selected entries are left alone
  EXPECT_TRUE(doc.IsModified());
}

// Groups 1 and 3 are in use, so the new group takes 2, the smallest free number.
TEST_F(ObjDocTest, GroupTakesTheSmallestUnusedNumberAndCancelClearsIt) {
  ObjEntry a = Entry(0, 0, 0), b = Entry(1, 0, 0), c = Entry(2, 0, 0), d = Entry(3, 0, 0);
  a.group = 1;
  b.group = 3;
  c.selected = 1;
  for (ObjEntry e : {a, b, c, d}) doc.InsertEntry(0, doc.Sequence(0).count, e);
  EXPECT_FALSE(doc.CanGroup(0));  // one selected entry is no group
  // Written straight into the entry, so no undo step is recorded for this selection.
  doc.Sequence(0)[3].selected = 1;
  ASSERT_TRUE(doc.Group(0));
  EXPECT_EQ(doc.Sequence(0)[2].group, 2);
  EXPECT_EQ(doc.Sequence(0)[3].group, 2);
  EXPECT_TRUE(doc.CanGroupCancel(0));
  // Cancelling clears the group only on the selected entries; entry 0 keeps group 1.
  ASSERT_TRUE(doc.GroupCancel(0));
  EXPECT_EQ(doc.Sequence(0)[2].group, 0);
  EXPECT_EQ(doc.Sequence(0)[0].group, 1);
  EXPECT_FALSE(doc.CanGroupCancel(0));
  EXPECT_EQ(doc.SnapshotCount(), 3);
}

// Switching to mode 2 asks first. Cancel leaves the mode, the entries and the modified flag
// untouched.
TEST_F(ObjDocTest, EightBySixteenModeAsksAndDropsOddCharacters) {
  doc.AppendEntry(0, Entry(2, 0, 0), 0, 0);
  doc.AppendEntry(0, Entry(3, 0, 0), 0, 0);
  doc.AddSequence();
  doc.AppendEntry(1, Entry(5, 0, 0), 0, 0);
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(doc.SetCharMode(2));
  EXPECT_EQ(platform->LastMessage(), CObjDoc::kMsgEightBySixteen);
  EXPECT_EQ(doc.CharMode(), 1);
  EXPECT_EQ(doc.Sequence(0).count, 2);
  EXPECT_FALSE(doc.IsModified());

  // OK drops the entries with odd character numbers in every sequence: {2, 3} becomes {2}, and {5}
  // becomes empty.
  platform->QueueAnswer(IDOK);
  ASSERT_TRUE(doc.SetCharMode(2));
  EXPECT_EQ(doc.CharMode(), 2);
  EXPECT_EQ(Chars(doc, 0), std::vector<int>{2});
  EXPECT_EQ(doc.Sequence(1).count, 0);
  // Going back to mode 1 succeeds without a queued answer.
  ASSERT_TRUE(doc.SetCharMode(1));
  EXPECT_EQ(doc.CharMode(), 1);
}

TEST_F(ObjDocTest, UndoAndRedoRestoreEntriesAndTheModifiedFlag) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  doc.ResetUndo();  // as after loading: one snapshot, not modified
  // With only the base snapshot there is nothing to undo.
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(doc.Sequence(0).count, 1);

  doc.AppendEntry(0, Entry(2, 0, 0), 0, 0);
  // Record takes a snapshot after an edit. The argument names the sequence involved.
  doc.Record(0);
  doc.AddSequence();
  doc.AppendEntry(1, Entry(3, 0, 0), 0, 0);
  doc.Record(1);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.Undo());
  // The snapshot behind this undo held one sequence, so sequence 1 disappears.
  EXPECT_EQ(doc.SequenceCount(), 1);  // the slot above the snapshot's count is released
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(Chars(doc, 0), std::vector<int>{1});
  // Reaching the base snapshot clears the modified flag again.
  EXPECT_FALSE(doc.IsModified());
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(Chars(doc, 0), (std::vector<int>{1, 2}));
  EXPECT_TRUE(doc.IsModified());

  // A new edit throws the redo step away.
  doc.DeleteEntry(0, 0);
  doc.Record(0);
  EXPECT_FALSE(doc.CanRedo());
  // The snapshots are now the base, the first record and this new one. The record taken for
  // sequence 1 was dropped together with the redo step.
  EXPECT_EQ(doc.SnapshotCount(), 3);
  EXPECT_GE(link.objUpdates, 3);  // every record asks for the target's OBJ update

  // Command state is queried through the document: redo is disabled, and the undo command goes
  // back to {1, 2}.
  CCmdUI ui(ID_EDIT_REDO);
  ASSERT_TRUE(doc.OnUpdateCommand(ui));
  EXPECT_FALSE(ui.Enabled());
  ASSERT_TRUE(doc.OnCommand(ID_EDIT_UNDO));
  EXPECT_EQ(Chars(doc, 0), (std::vector<int>{1, 2}));
}

// Views that implement IObjHintSink receive the hints. A plain CView attached to the same document
// gets no OnUpdate at all.
TEST_F(ObjDocTest, HintsReachOnlyObjViewsAndStopWhenAViewAsks) {
  HintView a, b;
  struct OtherView : CView {
    int updates = 0;
    void OnDraw(CDrawContext&) override {}
    void OnUpdate(CView*, int, const void*) override { ++updates; }
  } other;
  a.AttachDocument(&doc);
  other.AttachDocument(&doc);
  b.AttachDocument(&doc);
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  doc.Record(0);
  ASSERT_TRUE(doc.Undo());
  // Both hint views see the same hints in the same order for the append, the record and the undo.
  EXPECT_EQ(a.hints, (std::vector<int>{9, 10, 9, 22, 20}));
  EXPECT_EQ(b.hints, a.hints);
  EXPECT_EQ(other.updates, 0);

  a.hints.clear();
  b.hints.clear();
  a.stopOn = &doc;
  // When view a receives this hint it switches notification off, so b, attached later, receives
  // nothing.
  a.stopHint = kObjHintSequenceGone;
  doc.Notify(nullptr, kObjHintSequenceGone);
  EXPECT_EQ(a.hints, std::vector<int>{22});
  EXPECT_TRUE(b.hints.empty());
  // Notification is turned back on, and the views are detached before they go out of scope.
  doc.SetNotifyViews(true);
  a.DetachDocument();
  b.DetachDocument();
  other.DetachDocument();
}

TEST_F(ObjDocTest, AnimationsClampTheirIndexAndAppendOnDemand) {
  // AddAnime returns the index of the new animation.
  EXPECT_EQ(doc.AddAnime(), 1);
  EXPECT_EQ(doc.AddAnime(), 2);
  doc.SetCurrentAnime(1);
  // -1 means the current animation. An index past the end is clamped to the last one and also
  // becomes current.
  EXPECT_EQ(doc.Anime(-1), &doc.Animes()[1]);
  EXPECT_EQ(doc.Anime(7), &doc.Animes()[2]);
  EXPECT_EQ(doc.CurrentAnime(), 2);
  // Asking for a missing index appends a single animation, not one for every index up to 9.
  AnimeData* fresh = doc.AnimeOrNew(9);
  EXPECT_EQ(doc.AnimeCount(), 4);
  EXPECT_EQ(fresh, &doc.Animes()[3]);
  // Deleting the current animation and the one after it moves the current index down to 1, the
  // last one left.
  ASSERT_TRUE(doc.DeleteAnime(3));
  ASSERT_TRUE(doc.DeleteAnime(2));
  EXPECT_EQ(doc.CurrentAnime(), 1);
  doc.Animes().clear();
  // With no animations at all, Anime returns null.
  EXPECT_EQ(doc.Anime(0), nullptr);
}

TEST_F(ObjDocTest, FrameEditingKeepsItsLimits) {
  FillSequences(doc, 3);
  doc.ResetUndo();
  doc.SetModifiedFlag(false);
  // Stepping does not mark the document modified.
  ASSERT_TRUE(doc.StepFrameSequence(0, 0, false));
  // With three sequences, stepping wraps: down from 0 gives 2, and up from 2 gives 0.
  EXPECT_EQ(doc.Animes()[0].frames[0].sequence, 2);  // down from 0 wraps to the last
  ASSERT_TRUE(doc.StepFrameSequence(0, 0, true));
  EXPECT_EQ(doc.Animes()[0].frames[0].sequence, 0);  // up from the last wraps to 0
  // Durations stay within 1..127 however far they are stepped, and stepping never sets the
  // modified flag.
  for (int i = 0; i < 10; ++i) doc.StepFrameDuration(0, 0, false);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 1);
  for (int i = 0; i < 200; ++i) doc.StepFrameDuration(0, 0, true);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 127);
  EXPECT_FALSE(doc.IsModified());

  // Animation -1 means the current one. A duration of 300 is clamped to 127.
  ASSERT_TRUE(doc.SetFrame(-1, 0, 1, 300));
  EXPECT_EQ(doc.Animes()[0].frames[0], (AnimeFrame{1, 127}));
  EXPECT_TRUE(doc.IsModified());
  // The animation has one frame, so frame index 1 cannot be set, and frame index 5 cannot be
  // inserted.
  EXPECT_FALSE(doc.SetFrame(0, 1, 1, 1));
  EXPECT_FALSE(doc.InsertFrame(0, 5, 0, 1));
  while (doc.Animes()[0].FrameCount() < 255) ASSERT_TRUE(doc.InsertFrame(0, -1, 2, 3));
  // An animation holds at most 255 frames. The bulk insert into a full animation reports 0
  // inserted.
  EXPECT_FALSE(doc.InsertFrame(0, -1, 2, 3));
  EXPECT_EQ(doc.InsertFrames(0, 0, {{1, 1}}), 0);
  ASSERT_TRUE(doc.DeleteFrame(0, 0));
  // After one frame is deleted, 254 remain, so 254 is out of range. The range call clamps its ends
  // and swaps them if reversed.
  EXPECT_FALSE(doc.DeleteFrame(0, 254));
  EXPECT_EQ(doc.DeleteFrameRange(0, 300, 0), 254);  // every frame; order of the ends does not matter
  EXPECT_EQ(doc.Animes()[0].FrameCount(), 0);
}

TEST_F(ObjDocTest, DroppingAMovedRangeAfterTheLastFrame) {
  AnimeData& a = doc.Animes()[0];
  a.frames.clear();
  for (int i = 0; i < 6; ++i) a.frames.push_back({i, 1});
  std::vector<AnimeFrame> dragged = {a.frames[2], a.frames[3]};
  // The arguments are animation, frames, drop index, move flag and the range being moved. Moving
  // frames 2..3 to 6 removes them first, so they go back in at 6 - 2 = 4, and the call returns
  // that index.
  EXPECT_EQ(doc.DropFrames(0, dragged, 6, true, 2, 3), 4);
  std::vector<int> order;
  for (const AnimeFrame& f : doc.Animes()[0].frames) order.push_back(f.sequence);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 4, 5, 2, 3}));

  // Dropped inside its own range it lands where the range was.
  EXPECT_EQ(doc.DropFrames(0, {{4, 1}, {5, 1}}, 3, true, 2, 3), 2);
  order.clear();
  for (const AnimeFrame& f : doc.Animes()[0].frames) order.push_back(f.sequence);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 4, 5, 2, 3}));

  // A copy from elsewhere is inserted as it is.
  EXPECT_EQ(doc.DropFrames(0, {{9, 2}}, 0, false, 0, 0), 0);
  EXPECT_EQ(doc.Animes()[0].frames[0], (AnimeFrame{9, 2}));
}

TEST_F(ObjDocTest, RemapChangesEachEntryOnceAndAppliesTheFlipBits) {
  doc.SetBankPath(0, "/chars/Main.acg");
  for (int c : {5, 6, 7, 300}) doc.AppendEntry(0, Entry(c, 0, 0), 0, 0);
  doc.ResetUndo();
  const int olds[] = {5, 6, 7};
  const int news[] = {6, 7 | 0x4000, 8 | 0x2000 | 0x4000};
  // The path matches the linked bank despite its different letter case. Each entry is changed at
  // most once: 5 becomes 6 and is not carried on to 7. 0x4000 in a new number sets vFlip and
  // 0x2000 sets hFlip; the rest is the character number. Character 300 is not in the table and
  // stays.
  doc.RemapCharacters("/CHARS/main.ACG", olds, news, 3);
  EXPECT_EQ(Chars(doc, 0), (std::vector<int>{6, 7, 8, 300}));
  EXPECT_EQ(doc.Sequence(0)[0].vFlip, 0);
  EXPECT_EQ(doc.Sequence(0)[1].vFlip, 1);
  EXPECT_EQ(doc.Sequence(0)[1].hFlip, 0);
  EXPECT_EQ(doc.Sequence(0)[2].vFlip, 1);
  EXPECT_EQ(doc.Sequence(0)[2].hFlip, 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.CanUndo());

  // Another file, or the option that keeps related documents, changes nothing.
  const int back[] = {6};
  const int to[] = {5};
  doc.RemapCharacters("/chars/other.acg", back, to, 1);
  // With renumberOption 1, even the matching path changes nothing.
  link.renumberOption = 1;
  doc.RemapCharacters("/chars/main.acg", back, to, 1);
  EXPECT_EQ(doc.Sequence(0)[0].charNo, 6);
  // While the preview project is active, its answer decides.
  link.renumberOption = 0;
  link.previewActive = true;
  link.previewAllowsRemap = true;
  // With the preview active and allowing it, the remap applies even for a path that is not the
  // link.
  doc.RemapCharacters("/chars/other.acg", back, to, 1);
  EXPECT_EQ(doc.Sequence(0)[0].charNo, 5);
}

TEST_F(ObjDocTest, RemapInRangeTouchesOnlyLowNumbersOfTheChosenSequences) {
  FillSequences(doc, 3);
  doc.AppendEntry(1, Entry(0x110, 0, 0), 0, 0);
  std::vector<int> olds(256), news(256);
  for (int n = 0; n < 256; ++n) {
    olds[size_t(n)] = n;
    news[size_t(n)] = (n + 0x40) & 0x1FF;  // 0x1C0 and up keep only their low 8 bits
  }
  // Sequences 1 through 9 are asked for, but only 0..2 exist. Sequence 0 is untouched. 0x110 lies
  // outside the 256-entry table and keeps its number.
  doc.RemapCharactersInRange(1, 9, olds.data(), news.data(), 256);
  EXPECT_EQ(Chars(doc, 0), std::vector<int>{0});
  EXPECT_EQ(Chars(doc, 1), (std::vector<int>{0x41, 0x110}));
  EXPECT_EQ(Chars(doc, 2), std::vector<int>{0x42});
  news[0x42] = 0x1F0;
  // A new number of 0x1F0 is stored as its low 8 bits, 0xF0.
  doc.RemapCharactersInRange(2, 2, olds.data(), news.data(), 256);
  EXPECT_EQ(Chars(doc, 2), std::vector<int>{0x1F0 & 0xFF});
}

TEST_F(ObjDocTest, TargetAnimationBlockPointsAtEachSequenceRecord) {
  ObjEntry e = Entry(0x123, 200, -1, 1, 0);
  e.palette = 4;
  e.priority = 2;
  doc.AppendEntry(0, e, 0, 0);
  doc.AddSequence();
  doc.Animes()[0].frames = {{1, 5}, {0, 7}, {9, 1}};  // sequence 9 does not exist
  Bytes block;
  // Animation 1 does not exist, so no block is built.
  EXPECT_FALSE(doc.BuildTargetAnimeBlock(1, 0x1000, block));
  ASSERT_TRUE(doc.BuildTargetAnimeBlock(0, 0x08119410, block));
  // Table of two real frames and the end mark, then 6 + 2 and 0 + 2 bytes of records.
  ASSERT_EQ(block.size(), 8u * 3 + 8 + 2);
  const uint32_t seq0 = 0x08119410 + 24, seq1 = seq0 + 8;
  // Frame 0 shows sequence 1, whose record follows sequence 0's 8 bytes.
  EXPECT_EQ(GetLE32(&block[0]), seq1);
  EXPECT_EQ(GetLE16(&block[4]), 5);
  EXPECT_EQ(GetLE16(&block[6]), 0);
  EXPECT_EQ(GetLE32(&block[8]), seq0);
  EXPECT_EQ(GetLE32(&block[16]), 0xFFFFFFFFu);
  EXPECT_EQ(GetLE32(&block[20]), 0u);
  EXPECT_EQ(block[24], 1);
  EXPECT_EQ(block[25], 0);
  EXPECT_EQ(GetLE16(&block[26]), 0x00FF);        // y = -1, 16 colours, height code 0
  // Width code 1 lands at 0x4000. x = 200 is written as 0x0C8, with bit 8 clear.
  EXPECT_EQ(GetLE16(&block[28]), 0x4000 | 200);  // x with its true bit 8 (0x0C8)
  // Character number, then priority shifted by 10, then palette shifted by 12.
  EXPECT_EQ(GetLE16(&block[30]), 0x123 | 2 << 10 | 4 << 12);
  EXPECT_EQ(block[32], 0);
  // The file form sign-extends the low byte instead.
  EXPECT_EQ(ObjAttrWords::Encode(doc.Sequence(0)[0]).attr1 & 0x1FF, 0x1C8);
}

TEST_F(ObjDocTest, LinksGoThroughThePreviewProjectWhileItIsActive) {
  doc.SetBankPath(0, "/a/one.acg");
  // Without the preview, every bank writes the same single link.
  doc.SetBankPath(1, "/a/two.acg");  // one link: the later write wins
  EXPECT_EQ(doc.GetBankPath(0), "/a/two.acg");
  EXPECT_EQ(doc.GetCharacterPath(), "/a/two.acg");
  // A 300-character path is not accepted, and the link stays as it was.
  doc.SetBankPath(0, std::string(300, 'x'));  // too long to be a link
  EXPECT_EQ(doc.Link(), "/a/two.acg");

  // While the preview is active, each bank keeps its own path and the link is left unchanged.
  link.previewActive = true;
  doc.SetBankPath(0, "/p/bank0.acg");
  doc.SetBankPath(1, "/p/bank1.acg");
  EXPECT_EQ(doc.GetBankPath(0), "/p/bank0.acg");
  EXPECT_EQ(doc.GetBankPath(1), "/p/bank1.acg");
  EXPECT_EQ(doc.Link(), "/a/two.acg");

  doc.SetPathName("/x/s.aob", false);
  // Only slot 2 is registered with the link for this document's path; the later call for slot 4
  // adds nothing.
  doc.SetPreviewSlot(2);
  doc.SetPreviewSlot(4);
  EXPECT_EQ(link.objSources, (std::map<int, std::string>{{2, "/x/s.aob"}}));
}

TEST_F(ObjDocTest, ClosingAsksAboutAChangedLink) {
  TempFolder temp;
  std::string dir = temp.Dir().string();
  doc.SetPathName(dir + "/c.aob", false);
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/c.aob"));
  doc.SetBankPath(0, dir + "/chars.acg");
  // The saved link differs from the new one, so closing will ask even though the document is not
  // modified.
  EXPECT_FALSE(doc.IsModified());  // a new link alone is no modification

  platform->QueueAnswer(IDCANCEL);
  // Cancel keeps the document open. No lets it close without saving. Yes saves and stores the new
  // link as the saved one, after which closing asks nothing.
  EXPECT_FALSE(doc.SaveModified());
  EXPECT_EQ(platform->LastMessage(),
            dir + "/c.aob\n\nRelated character has been changed. Would you like to save\nit?\n");
  platform->QueueAnswer(IDNO);
  EXPECT_TRUE(doc.SaveModified());
  platform->QueueAnswer(IDYES);
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(doc.SavedLink(), dir + "/chars.acg");
  platform->ClearMessages();
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(platform->Messages().empty());

  // Modified with a changed link: "No" to saving still asks about the related character,
  // and Cancel there keeps the document; Cancel at the first question asks nothing more.
  doc.SetBankPath(0, dir + "/other.acg");
  doc.SetModifiedFlag(true);
  platform->ClearMessages();
  platform->QueueAnswer(IDNO);
  platform->QueueAnswer(IDCANCEL);
  // The first answer, No, declines saving the document, and the link question still follows.
  // Cancel there keeps the document, after two messages.
  EXPECT_FALSE(doc.SaveModified());
  ASSERT_EQ(platform->Messages().size(), 2u);
  EXPECT_EQ(platform->LastMessage(),
            dir + "/c.aob\n\nRelated character has been changed. Would you like to save\nit?\n");
  platform->ClearMessages();
  // Cancel at the first question ends the prompt after a single message.
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(doc.SaveModified());
  EXPECT_EQ(platform->Messages().size(), 1u);
}
