// The OBJ editor view: selection with the mouse, the pending move of the arrow keys, the
// attribute commands and their update rules, flips and sizes, sequences claimed, switched and
// deleted across editors, context menus, drag and drop within the view, and painting.
#include <gtest/gtest.h>

#include "ObjEditorTestSupport.h"
#include "framework/CDrawContext.h"
#include "obj/CObjClipboard.h"

using namespace zq;
using namespace zq::test;

namespace {

// Each test gets a fresh document whose services come from the fake link. Members are built in
// declaration order, so the scripted platform and the link already exist when doc is constructed
// from link.Services().
struct ObjViewTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  FakeViewHost host;
  CObjDoc doc{link.Services()};

  // Returns a reference into the document's own sequence, not a copy, so a read after a command or
  // undo sees the entry as it is then.
  ObjEntry& At(int seq, int i) { return doc.Sequence(seq)[i]; }
};

// A menu text as shown: a single '&' marks the next letter as the mnemonic, "&&" is an ampersand.
std::string Shown(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '&' followed by another character is dropped and that character is kept, so "Copy &&
    // &Vertical" becomes "Copy & Vertical". A lone '&' at the very end is kept as it is.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Every item of a menu, submenus included, whose mnemonic falls on a blank or the text's end.
void CollectBlankMnemonics(const std::vector<CMenuSpec>& items, std::vector<std::string>& out) {
  for (const CMenuSpec& item : items) {
    const std::string& t = item.text;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '&') continue;
      // "&&" is a literal ampersand, so both characters are stepped over and neither counts as a
      // mnemonic marker.
      if (i + 1 < t.size() && t[i + 1] == '&') {
        ++i;
        continue;
      }
      // A marker counts as blank when it is the last character or is followed by a space or a tab.
      // The whole item text is pushed once for each such marker.
      if (i + 1 == t.size() || t[i + 1] == ' ' || t[i + 1] == '\t') out.push_back(t);
    }
    // Recurses into the children so that submenu items are checked at every depth.
    CollectBlankMnemonics(item.children, out);
  }
}

TEST_F(ObjViewTest, ArrowMovesStayPendingUntilTheSelectionIsCleared) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  ed.view->SelectOnly(0);
  // Right, right, down, then a repeated right below: three steps right and one down make the
  // pending offset (3, 1).
  for (int key : {0x27, 0x27, 0x28}) ed.view->OnKeyDown(key, 0);
  ed.view->OnKeyDown(0x27, CMeasureView::kKeyRepeat);  // arrows repeat
  EXPECT_EQ(ed.view->PendingOffset(), CPoint(3, 1));
  // The view shows the entry at its pending position while the document entry stays at x 0 and
  // unmodified.
  EXPECT_EQ(ed.view->ShownEntry(0).x, 3);
  EXPECT_EQ(At(0, 0).x, 0);
  EXPECT_FALSE(doc.IsModified());

  // Closing now leaves the document as it was; Esc first commits and records.
  ed.view->OnKeyDown(0x1B, 0);
  // Esc commits the offset as one recorded change, clears the selection and resets the pending
  // offset. A single Undo therefore restores x 0.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(At(0, 0).x, 3);
  EXPECT_EQ(At(0, 0).y, 1);
  EXPECT_TRUE(ed.view->Selection().Empty());
  EXPECT_EQ(ed.view->PendingOffset(), CPoint(0, 0));
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 0).x, 0);
}

TEST_F(ObjViewTest, ClosingWithAPendingMoveLeavesTheDocumentUnmodified) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  {
    EditorFrame ed(doc, host);
    ed.view->SelectOnly(0);
    // The move is only pending when the frame's scope ends. Destroying the editor drops it without
    // touching the document and also releases sequence 0.
    ed.view->OnKeyDown(0x25, 0);
  }
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(At(0, 0).x, 0);
  EXPECT_FALSE(doc.IsSequenceOpen(0));
}

TEST_F(ObjViewTest, ClickSelectsThroughTheRubberBandAndMarksModified) {
  doc.AppendEntry(0, Entry(1, 8, 8), 0, 0);
  doc.AppendEntry(0, Entry(2, -40, -40, 1, 1), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  // With the default options a click on an OBJ selects it. The change is written into the entries'
  // selected fields, which marks the document modified.
  ed.Click(10, 10);
  EXPECT_EQ(ed.view->Selection().Indices(), std::vector<int>{0});
  EXPECT_TRUE(doc.IsModified());

  // A band across both; a click on empty ground clears the selection again.
  ed.view->OnLButtonDown(MK_LBUTTON, ed.At(-50, -50));
  ed.view->OnMouseMove(MK_LBUTTON, ed.At(20, 20));
  EXPECT_TRUE(ed.view->RubberBandActive());
  ed.view->OnLButtonUp(0, ed.At(20, 20));
  EXPECT_EQ(ed.view->Selection().Indices(), (std::vector<int>{0, 1}));
  ed.Click(100, 100);
  EXPECT_TRUE(ed.view->Selection().Empty());
  // Clearing the selection also resets the stored selected flag on each entry.
  EXPECT_EQ(At(0, 1).selected, 0);
}

TEST_F(ObjViewTest, WithDragFirstAClickOnAnObjStartsADragThatRecordsOnceWhenDroppedElsewhere) {
  host.options.selectFirst = false;
  doc.AppendEntry(0, Entry(1, 8, 8), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  // The snapshot count is read before the drag so that the check further down can show the drag
  // records exactly one snapshot.
  const int before = doc.SnapshotCount();
  ed.view->OnLButtonDown(MK_LBUTTON, ed.At(9, 9));
  EXPECT_EQ(ed.view->HitCode(), CObjView::kHitInside);
  CDataObject data;
  ASSERT_TRUE(ed.view->TakePendingDrag(data));
  EXPECT_TRUE(CObjDoc::AcceptsDrop(data));
  ObjBlock block;
  ASSERT_TRUE(CObjClipboard::DecodeObjData(*data.GetData(CObjClipboard::kFormatObjData), block));
  ASSERT_EQ(block.entries.size(), 1u);
  // Drag data holds positions relative to the selection bounds. The entry at (8, 8) is its own
  // bounds, so it is encoded at x 0.
  EXPECT_EQ(block.entries[0].x, 0);  // relative to the bounds in a drag
  // Ending with a copy effect means the data went elsewhere. One snapshot is still recorded, as
  // the count check shows.
  ed.view->EndDrag(DROPEFFECT_COPY);
  EXPECT_EQ(doc.SnapshotCount(), before + 1);

  // Shift turns the setting round: the same press now starts a rubber band.
  ed.view->ClearSelection();
  // With selectFirst off, a plain press drags, and Shift makes the same press start a rubber band
  // with no pending drag.
  ed.view->OnLButtonDown(MK_LBUTTON | MK_SHIFT, ed.At(9, 9));
  EXPECT_TRUE(ed.view->RubberBandActive());
  EXPECT_FALSE(ed.view->TakePendingDrag(data));
}

TEST_F(ObjViewTest, DraggingTheSelectionWithinItsViewMovesOrCopies) {
  doc.AppendEntry(0, Entry(1, 8, 8), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  ed.view->SelectOnly(0);
  struct Case {
    DropEffect effect;
    unsigned keys;
    int count;
  };
  // The first case moves the entry, so the count stays 1. The second case copies with Ctrl held,
  // so the count becomes 2 and the copy is appended last. The second case reads "was" again from
  // the entry the first case moved.
  for (Case c : {Case{DROPEFFECT_MOVE, 0, 1}, Case{DROPEFFECT_COPY, MK_CONTROL, 2}}) {
    SCOPED_TRACE(c.effect);
    // Press on the selected OBJ, then move beyond the 3-pixel threshold.
    const ObjEntry was = At(0, ed.view->Selection().Indices()[0]);
    // The press lands one dot inside the selected entry. A move of 2 pixels stays under the drag
    // threshold, and a move of 4 passes it.
    const CPoint press = ed.At(was.x + 1, was.y + 1);
    ed.view->OnLButtonDown(MK_LBUTTON, press);
    CDataObject data;
    EXPECT_FALSE(ed.view->TakePendingDrag(data));
    ed.view->OnMouseMove(MK_LBUTTON, press + CPoint(2, 0));
    EXPECT_FALSE(ed.view->TakePendingDrag(data));
    ed.view->OnMouseMove(MK_LBUTTON, press + CPoint(4, 0));
    ASSERT_TRUE(ed.view->TakePendingDrag(data));
    const int before = doc.SnapshotCount();
    // The target is 10 dots right and 20 dots down from the press, so the dropped entry ends at
    // was + (10, 20). Whether it moved or was copied, entry 0 keeps character 1.
    const CPoint target = ed.At(was.x + 11, was.y + 21);
    EXPECT_EQ(ed.view->OnDragEnter(data, c.keys, target), c.effect);
    EXPECT_FALSE(ed.view->DragFeedback().IsEmpty());
    EXPECT_TRUE(ed.view->OnDrop(data, c.effect, target));
    ed.view->EndDrag(c.effect);
    EXPECT_TRUE(ed.view->DragFeedback().IsEmpty());
    EXPECT_EQ(doc.SnapshotCount(), before + 1);
    ASSERT_EQ(doc.Sequence(0).count, c.count);
    const ObjEntry& moved = At(0, c.count - 1);
    EXPECT_EQ(moved.x, was.x + 10);
    EXPECT_EQ(moved.y, was.y + 20);
    EXPECT_EQ(At(0, 0).charNo, 1);
  }
}

TEST_F(ObjViewTest, SizeCommandsKeepAnEightDotSideAtMostSixteenTheOtherWay) {
  struct Case {
    int w, h;  // codes before
    int command;
    int wantW, wantH;  // dots after
  };
  // Size codes 0 to 3 give 8, 16, 32 and 64 dots. When one side becomes 8, the other is cut to 16:
  // 32 x 32 with width 8 becomes 8 x 16. A side that leaves 8 pulls the other up to 16: 8 x 8 with
  // width 64 becomes 64 x 16.
  const Case cases[] = {
      {0, 0, kCmdObjVerticalSize8 + 2, 16, 32},    // Vertical Size 32 on 8 x 8
      {2, 2, kCmdObjHorizontalSize8, 8, 16},       // Horizontal Size 8 on 32 x 32
      {2, 0, kCmdObjVerticalSize8, 16, 8},         // height 8 on 32 x 8
      {0, 0, kCmdObjHorizontalSize8 + 3, 64, 16},  // width 64 on 8 x 8
      {3, 3, kCmdObjVerticalSize8 + 1, 64, 16},    // plain height change
      {1, 1, kCmdObjHorizontalSize8 + 2, 32, 16},  // plain width change
  };
  for (const Case& c : cases) {
    // Each case builds its own default document and editor, so no selection, size or modified flag
    // carries over from one case to the next.
    CObjDoc d;
    d.AppendEntry(0, Entry(0, 0, 0, c.w, c.h), 0, 0);
    EditorFrame ed(d, host);
    ed.view->SelectOnly(0);
    EXPECT_TRUE(ed.view->OnCommand(c.command));
    const ObjEntry& e = d.Sequence(0)[0];
    EXPECT_EQ(e.WidthDots(), c.wantW) << c.command << " on " << c.w << "," << c.h;
    EXPECT_EQ(e.HeightDots(), c.wantH) << c.command << " on " << c.w << "," << c.h;
    EXPECT_TRUE(d.IsModified());
  }
}

TEST_F(ObjViewTest, FlipsMirrorPositionsAboutTheBoundsOrTheCentreLines) {
  struct Case {
    int command;
    int x0, y0, x1, y1;  // the two entries after the flip
    bool h, v;
  };
  // Entries at (0, 0) and (16, 4), both 8 x 8: bounds 0..24 by 0..12.
  const Case cases[] = {
      {kCmdObjFlipHorizontal, 16, 0, 0, 4, true, false},
      {kCmdObjFlipVertical, 0, 4, 16, 0, false, true},
      {kCmdObjFlipHorizontalCentre, -8, 0, -24, 4, true, false},
      {kCmdObjFlipVerticalCentre, 0, -8, 16, -12, false, true},
  };
  for (const Case& c : cases) {
    CObjDoc d;
    d.AppendEntry(0, Entry(0, 0, 0), 0, 0);
    d.AppendEntry(0, Entry(1, 16, 4), 0, 0);
    EditorFrame ed(d, host);
    ed.view->SelectRange(0, 1);
    ASSERT_TRUE(ed.view->OnCommand(c.command));
    const ObjEntry &a = d.Sequence(0)[0], &b = d.Sequence(0)[1];
    EXPECT_EQ(CPoint(a.x, a.y), CPoint(c.x0, c.y0)) << c.command;
    EXPECT_EQ(CPoint(b.x, b.y), CPoint(c.x1, c.y1)) << c.command;
    EXPECT_EQ(a.hFlip != 0, c.h);
    EXPECT_EQ(a.vFlip != 0, c.v);
  }
}

TEST_F(ObjViewTest, CopyAndFlipLeavesTheOriginalsAndSelectsTheFlippedCopies) {
  doc.AppendEntry(0, Entry(5, 0, 0), 0, 0);
  EditorFrame ed(doc, host);
  ed.view->SelectOnly(0);
  // The copy is flipped about the centre line: the entry at x 0 with width 8 lands at -8. The
  // original loses its selected flag, and only the copy at index 1 is selected.
  ed.view->OnCommand(kCmdObjCopyFlipHorizontalCentre);
  ASSERT_EQ(doc.Sequence(0).count, 2);
  EXPECT_EQ(At(0, 0).x, 0);
  EXPECT_EQ(At(0, 0).hFlip, 0);
  EXPECT_EQ(At(0, 0).selected, 0);
  EXPECT_EQ(At(0, 1).charNo, 5);
  EXPECT_EQ(At(0, 1).x, -8);
  EXPECT_EQ(At(0, 1).hFlip, 1);
  EXPECT_EQ(ed.view->Selection().Indices(), std::vector<int>{1});
}

TEST_F(ObjViewTest, AttributeCommandsChangeTheSelectedEntriesAndPrioritiesDoNotRecord) {
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  doc.AppendEntry(0, Entry(1, 8, 0), 0, 0);
  EditorFrame ed(doc, host);
  ed.view->SelectOnly(1);
  const int snapshots = doc.SnapshotCount();
  // The command offset 2 from kCmdObjPriority1 stores priority 2. Priority changes neither mark
  // the document modified nor add a snapshot.
  ed.view->OnCommand(kCmdObjPriority1 + 2);  // "Priority3"
  EXPECT_EQ(At(0, 1).priority, 2);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.SnapshotCount(), snapshots);

  struct Case {
    int command;
    uint16_t flags;
    int affine, palette, mode;
  };
  // The commands run in order on the same entry, so each row's expected state builds on the rows
  // before it. Normal mode clears the translucent and window flags. Rotation off clears only the
  // rotation flag, keeping double size and affine index 31. Colour mode starts at 2 and becomes 3
  // after 8-bit.
  const Case cases[] = {
      {kCmdObjMosaicOn, kObjMosaic, 0, 0, 2},
      {kCmdObjModeTranslucent, kObjMosaic | kObjSemiTransparent, 0, 0, 2},
      {kCmdObjModeWindow, kObjMosaic | kObjWindow, 0, 0, 2},
      {kCmdObjModeNormal, kObjMosaic, 0, 0, 2},
      {kCmdObjRotationParam0 + 31, kObjMosaic | kObjRotation, 31, 0, 2},
      {kCmdObjDoubleOn, kObjMosaic | kObjRotation | kObjDoubleSize, 31, 0, 2},
      {kCmdObjRotationOff, kObjMosaic | kObjDoubleSize, 31, 0, 2},
      {kCmdObjPalette0 + 15, kObjMosaic | kObjDoubleSize, 31, 15, 2},
      {kCmdObj8Bit, kObjMosaic | kObjDoubleSize, 31, 15, 3},
      {kCmdObjDoubleOff, kObjMosaic, 31, 15, 3},
      {kCmdObjMosaicOff, 0, 31, 15, 3},
  };
  for (const Case& c : cases) {
    ed.view->OnCommand(c.command);
    EXPECT_EQ(At(0, 1).attrFlags, c.flags) << c.command;
    EXPECT_EQ(At(0, 1).affineIndex, c.affine) << c.command;
    EXPECT_EQ(At(0, 1).palette, c.palette) << c.command;
    EXPECT_EQ(At(0, 1).colorMode, c.mode) << c.command;
  }
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(At(0, 0), Entry(0, 0, 0));  // the unselected entry never changed
}

TEST_F(ObjViewTest, UpdateRulesFollowTheSelectionZoomAndGrid) {
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  doc.AppendEntry(0, Entry(1, 8, 0), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  // These commands are disabled with nothing selected and enabled as soon as one entry is
  // selected.
  const int needSelection[] = {kCmdObjFlipVertical,
                               kCmdObjFlipHorizontalCentre,
                               kCmdObjCopyFlipVertical,
                               kCmdObjPalette0 + 3,
                               kCmdObjVerticalSize8 + 1,
                               kCmdObjHorizontalSize8,
                               kCmdObj4Bit,
                               kCmdObjMosaicOn,
                               kCmdObjModeWindow,
                               kCmdObjRotationOn,
                               kCmdObjDoubleOff,
                               kCmdObjRotationParam0 + 7,
                               kCmdObjDelete,
                               ID_EDIT_COPY};
  const int always[] = {kCmdObjAddSequence, kCmdObjDeleteSequence, kCmdObjZoomTool, kCmdObjChangePalette,
                        kCmdObjGrid,        kCmdObjZoomIn,         kCmdObjZoomOut,  kCmdObjWindow};
  for (int id : needSelection) EXPECT_FALSE(ed.Update(id).Enabled()) << id;
  for (int id : always) EXPECT_TRUE(ed.Update(id).Enabled()) << id;
  EXPECT_FALSE(ed.Update(ID_EDIT_CUT).Enabled());
  EXPECT_FALSE(ed.Update(kCmdObjGroup).Enabled());
  // kCmdObjZoomX1 + 1 is checked at first, so a new view opens at zoom 2 with the grid on.
  EXPECT_TRUE(ed.Update(kCmdObjZoomX1 + 1).Checked());
  EXPECT_TRUE(ed.Update(kCmdObjGrid).Checked());

  ed.view->SelectOnly(0);
  for (int id : needSelection) EXPECT_TRUE(ed.Update(id).Enabled()) << id;
  EXPECT_FALSE(ed.Update(kCmdObjGroup).Enabled());
  // Grouping needs more than one selected entry. Cancelling a group is enabled only once a
  // selected entry carries a group number.
  ed.view->ToggleWithGroup(1);
  EXPECT_TRUE(ed.Update(kCmdObjGroup).Enabled());
  EXPECT_FALSE(ed.Update(kCmdObjGroupCancel).Enabled());
  ed.view->OnCommand(kCmdObjGroup);
  EXPECT_EQ(At(0, 0).group, 1);
  EXPECT_TRUE(ed.Update(kCmdObjGroupCancel).Enabled());

  // The 'F' key toggles the grid off.
  ed.view->OnKeyDown('F', 0);
  EXPECT_FALSE(ed.Update(kCmdObjGrid).Checked());
  // kCmdObjZoomX1 + 15 sets zoom 16, the top of the 1 to 16 range, so Zoom In becomes disabled.
  ed.view->OnCommand(kCmdObjZoomX1 + 15);
  EXPECT_EQ(ed.view->Zoom(), 16);
  EXPECT_FALSE(ed.Update(kCmdObjZoomIn).Enabled());
  ed.view->OnCommand(kCmdObjZoomIn);  // outside 1 to 16: ignored
  EXPECT_EQ(ed.view->Zoom(), 16);
  // The scroll sizes scale with the zoom: a 256-dot area in total, a 64-dot page and an 8-dot
  // line, each multiplied by 16.
  EXPECT_EQ(ed.view->Scroll().total, CSize(256 * 16, 256 * 16));
  EXPECT_EQ(ed.view->Scroll().page, CSize(64 * 16, 64 * 16));
  EXPECT_EQ(ed.view->Scroll().line, CSize(8 * 16, 8 * 16));
}

TEST_F(ObjViewTest, ZoomKeysFollowTheShortcutOption) {
  EditorFrame ed(doc, host);
  ed.view->OnKeyDown('Z', 0);
  EXPECT_EQ(ed.view->Zoom(), 3);
  ed.view->OnKeyDown('X', 0);
  ed.view->OnKeyDown('X', 0);
  EXPECT_EQ(ed.view->Zoom(), 1);
  // With zKeyZooms off, 'Z' picks the zoom tool instead of zooming. 'X' still zooms out, but the
  // view is already at zoom 1 and stays there.
  host.options.zKeyZooms = false;
  ed.view->OnKeyDown('Z', 0);
  EXPECT_EQ(host.tool, kToolZoom);
  ed.view->OnKeyDown('X', 0);
  EXPECT_EQ(ed.view->Zoom(), 1);
  ed.view->OnKeyDown('M', 0);
  EXPECT_EQ(host.tool, kToolMark);
}

TEST_F(ObjViewTest, TheViewOpensCentredAndTheZoomToolKeepsTheClickedDotInTheMiddle) {
  EditorFrame ed(doc, host);
  // At zoom 2 the sequence origin sits 128 dots, or 256 pixels, into the area. The test expects
  // the scroll position 256 less than that on each axis, which is (0, 0).
  EXPECT_EQ(ed.view->GetScrollPosition(), CPoint(128 * 2 - 256, 128 * 2 - 256));
  host.tool = kToolZoom;
  ed.Click(10, 20);
  EXPECT_EQ(ed.view->Zoom(), 3);
  // The zoom tool raises the zoom to 3 and scrolls so that the clicked dot (10, 20) sits at client
  // point (256, 256). With Ctrl held, the same tool zooms back out to 2.
  EXPECT_EQ(ed.view->ClientToSequence(CPoint(256, 256)), CPoint(10, 20));
  ed.Click(10, 20, MK_CONTROL);
  EXPECT_EQ(ed.view->Zoom(), 2);
}

TEST_F(ObjViewTest, OpeningEditorsClaimsFreeSequencesAndAddsPastTheLast) {
  EditorFrame a(doc, host);
  EXPECT_EQ(a.view->Sequence(), 0);
  EXPECT_FALSE(doc.IsModified());
  // The first editor takes free sequence 0 without modifying the document. The second finds none
  // free, so it appends sequence 1, which does mark the document modified.
  EditorFrame b(doc, host);
  EXPECT_EQ(b.view->Sequence(), 1);
  EXPECT_EQ(doc.SequenceCount(), 2);
  EXPECT_TRUE(doc.IsModified());
  // A leading '*' marks a sequence shown in some editor. Destroying b's frame releases sequence 1,
  // so its line loses the star.
  EXPECT_EQ(a.frame->SequenceLines(), (std::vector<std::string>{"*OBJ0", "*OBJ1"}));
  b.frame->OnDestroy();
  EXPECT_EQ(a.frame->SequenceLines(), (std::vector<std::string>{"*OBJ0", "OBJ1"}));
}

TEST_F(ObjViewTest, NextSkipsSequencesShownElsewhereAndWraps) {
  FillSequences(doc, 3);
  EditorFrame other(doc, host, 1);
  EditorFrame ed(doc, host);
  ASSERT_EQ(other.view->Sequence(), 1);
  ASSERT_EQ(ed.view->Sequence(), 0);
  // Sequence 1 is shown by the other editor, so Next goes from 0 to 2, then wraps to 0. Previous
  // wraps from 0 back to 2.
  EXPECT_TRUE(ed.view->NextSequence());
  EXPECT_EQ(ed.view->Sequence(), 2);
  EXPECT_TRUE(ed.view->NextSequence());
  EXPECT_EQ(ed.view->Sequence(), 0);
  EXPECT_TRUE(ed.view->PreviousSequence());
  EXPECT_EQ(ed.view->Sequence(), 2);

  // A sequence shown elsewhere activates that editor instead.
  EXPECT_FALSE(ed.view->SwitchSequence(1));
  EXPECT_EQ(ed.view->Sequence(), 2);
  ASSERT_EQ(host.activated.size(), 1u);
  EXPECT_EQ(host.activated[0], other.frame.get());

  // Every sequence shown: nothing happens.
  EditorFrame third(doc, host);
  EXPECT_FALSE(ed.view->NextSequence());
  EXPECT_FALSE(ed.view->PreviousSequence());
  EXPECT_EQ(ed.view->Sequence(), 2);
}

TEST_F(ObjViewTest, DeletingTheOnlySequenceLeavesAnEmptySequenceZero) {
  doc.AppendEntry(0, Entry(3, 0, 0), 0, 0);
  EditorFrame ed(doc, host);
  // With only one sequence, deleting it empties sequence 0 in place. The editor keeps showing it
  // and asks for no close.
  ed.view->OnCommand(kCmdObjDeleteSequence);
  EXPECT_EQ(doc.SequenceCount(), 1);
  EXPECT_EQ(doc.Sequence(0).count, 0);
  EXPECT_EQ(ed.view->Sequence(), 0);
  EXPECT_TRUE(doc.IsSequenceOpen(0));
  EXPECT_TRUE(host.closeRequests.empty());
}

TEST_F(ObjViewTest, DeletingASequenceRenumbersTheOtherEditorsAndClosesWhenNothingIsFree) {
  FillSequences(doc, 3);
  EditorFrame a(doc, host);
  EditorFrame b(doc, host);
  EditorFrame c(doc, host);
  // Deleting sequence 1 shifts the old sequence 2 down, together with c's view and its first
  // entry, character 2. Both remaining sequences are open elsewhere, so b is left on -1 and asks
  // the host to close its frame.
  b.view->OnCommand(kCmdObjDeleteSequence);  // sequence 1 goes; 2 becomes 1
  EXPECT_EQ(doc.SequenceCount(), 2);
  EXPECT_EQ(c.view->Sequence(), 1);
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 2);
  EXPECT_EQ(b.view->Sequence(), -1);
  ASSERT_EQ(host.closeRequests.size(), 1u);
  EXPECT_EQ(host.closeRequests[0], b.frame.get());
  EXPECT_TRUE(doc.IsSequenceOpen(0));
  EXPECT_TRUE(doc.IsSequenceOpen(1));
}

TEST_F(ObjViewTest, AnUndoneSequenceMovesItsEditorToTheNearestFreeOne) {
  EditorFrame a(doc, host);
  a.view->OnCommand(kCmdObjAddSequence);
  EXPECT_EQ(a.view->Sequence(), 1);
  EXPECT_FALSE(doc.IsSequenceOpen(0));
  // Undoing the added sequence removes sequence 1, so the editor moves to sequence 0, which its
  // earlier switch had left free.
  doc.Undo();
  EXPECT_EQ(doc.SequenceCount(), 1);
  EXPECT_EQ(a.view->Sequence(), 0);
  EXPECT_TRUE(doc.IsSequenceOpen(0));
}

TEST_F(ObjViewTest, RightButtonShowsTheMenuForWhatIsUnderThePointer) {
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  // With nothing selected, the pointer over the entry still gets the sequence menu, which starts
  // with Add Sequence.
  ed.view->OnRButtonDown(MK_RBUTTON, ed.At(2, 2));
  ASSERT_FALSE(host.lastMenu.empty());
  EXPECT_EQ(host.lastMenu[0].text, "Add Sequence");

  ed.view->SelectOnly(0);
  // The host's scripted answer is carried out as a command, so choosing palette 5 from the OBJ
  // menu sets the selected entry's palette.
  host.menuAnswer = kCmdObjPalette0 + 5;
  ed.view->OnRButtonDown(MK_RBUTTON, ed.At(2, 2));
  EXPECT_EQ(host.lastMenu[0].text, "Vertical Flip");
  EXPECT_TRUE(host.lastMenu[0].enabled);
  EXPECT_EQ(At(0, 0).palette, 5);

  host.menuAnswer = 0;
  // Ctrl with the right button gives the short menu of copy-and-flip commands, even away from any
  // entry.
  ed.view->OnRButtonDown(MK_RBUTTON | MK_CONTROL, ed.At(50, 50));
  EXPECT_EQ(Shown(host.lastMenu[0].text), "Copy & Vertical Flip");

  // With the zoom tool and right-click zooming the button zooms out instead.
  host.lastMenu.clear();
  host.tool = kToolZoom;
  host.options.rightButtonZoom = true;
  // With the zoom tool and rightButtonZoom on, the press and release zoom out from 2 to 1 and no
  // menu is shown.
  ed.view->OnRButtonDown(MK_RBUTTON, ed.At(2, 2));
  ed.view->OnRButtonUp(0, ed.At(2, 2));
  EXPECT_TRUE(host.lastMenu.empty());
  EXPECT_EQ(ed.view->Zoom(), 1);
}

TEST_F(ObjViewTest, ContextMenusShowTheirNamesWithoutAMnemonicOnABlank) {
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  host.menuAnswer = 0;
  std::vector<std::string> blank;
  ed.view->OnRButtonDown(MK_RBUTTON, ed.At(50, 50));  // the sequence menu
  CollectBlankMnemonics(host.lastMenu, blank);
  ed.view->SelectOnly(0);
  ed.view->OnRButtonDown(MK_RBUTTON, ed.At(2, 2));  // the OBJ menu
  CollectBlankMnemonics(host.lastMenu, blank);
  ed.view->OnRButtonDown(MK_RBUTTON | MK_CONTROL, ed.At(2, 2));  // the short menu
  CollectBlankMnemonics(host.lastMenu, blank);
  // The message after << is only evaluated when the expectation fails, and blank is then
  // non-empty, so front() has an element to return.
  EXPECT_TRUE(blank.empty()) << blank.front();

  ASSERT_GE(host.lastMenu.size(), 4u);
  // These are the display texts after Shown removes the mnemonic markers, compared against the
  // first four items of the short menu.
  const char* names[] = {"Copy & Vertical Flip", "Copy & Horizontal Flip", "Copy & Vertical Flip(CenterLine)",
                         "Copy & Horizontal Flip(Center Line)"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(host.lastMenu[size_t(i)].text), names[i]);
}

TEST_F(ObjViewTest, PaletteToolPaintsTheBarsPaletteIntoTouchedEntries) {
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  doc.AppendEntry(0, Entry(1, 40, 40), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  host.tool = kToolPalette;
  host.palette = 9;
  // The palette tool's band runs from (-4, -4) to (4, 4). It touches the 8 x 8 entry at the origin
  // but not the one at (40, 40), so only the first takes palette 9.
  ed.view->OnLButtonDown(MK_LBUTTON, ed.At(-4, -4));
  ed.view->OnMouseMove(MK_LBUTTON, ed.At(4, 4));
  ed.view->OnLButtonUp(0, ed.At(4, 4));
  EXPECT_EQ(At(0, 0).palette, 9);
  EXPECT_EQ(At(0, 1).palette, 0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ObjViewTest, CopyAndPasteThroughTheClipboard) {
  doc.AppendEntry(0, Entry(4, 8, 8), 0, 0);
  EditorFrame ed(doc, host);
  ed.view->SelectOnly(0);
  ed.view->OnCommand(ID_EDIT_COPY);
  EXPECT_TRUE(ed.Update(ID_EDIT_PASTE).Enabled());
  // The paste lands at the copied position, x 8, as a new last entry and becomes the only
  // selection. Key 0x2E then deletes it, taking the count from 2 back to 1.
  ed.view->OnCommand(ID_EDIT_PASTE);
  ASSERT_EQ(doc.Sequence(0).count, 2);
  EXPECT_EQ(At(0, 1).x, 8);
  EXPECT_EQ(ed.view->Selection().Indices(), std::vector<int>{1});
  ed.view->OnKeyDown(0x2E, 0);
  EXPECT_EQ(doc.Sequence(0).count, 1);
}

TEST_F(ObjViewTest, PaintShowsTheEnlargedSequenceGridOutsideAreaAndTrackers) {
  CCadDoc& chars = link.AddCharacters("/c/chars.acg");
  chars.Bank().SetPixelEx(1, 1, 1, false);
  doc.SetBankPath(0, "/c/chars.acg");
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  Unselect(doc);
  EditorFrame ed(doc, host);
  ed.window.client = CSize(600, 600);
  // At zoom 2 with the scroll at (0, 0), sequence dot (0, 0) is at client pixel 256. Each dot
  // covers two pixels.
  ed.view->ScrollToPosition(CPoint(0, 0));
  host.options.gridLine = RGB(1, 2, 3);
  CSurface surface(600, 600);
  CDrawContext dc(surface);
  dc.SetClipRect(CRect(0, 0, 600, 600));
  ed.view->OnDraw(dc);
  // The top byte of the bank colour is masked off so it compares with the surface's 24-bit pixels.
  const uint32_t ink = chars.Bank().GetColor(1) & 0xFFFFFF;
  // Dot (1, 1) of the character at the origin, two pixels each way at zoom 2 (inside the
  // OBJ's outline).
  EXPECT_EQ(surface.Pixel(258, 258), ink);
  EXPECT_EQ(surface.Pixel(259, 259), ink);
  EXPECT_NE(surface.Pixel(260, 260), ink);
  // Pixel 520 is past the 512-pixel area at zoom 2, so it shows the button face colour. The grid
  // line appears at x 16, which is 8 dots times zoom 2. The centre line appears at x 256.
  EXPECT_EQ(surface.Pixel(520, 10), ColorRefToPixel(host.options.buttonFace));
  EXPECT_EQ(surface.Pixel(256, 100), ColorRefToPixel(host.options.centreLine));
  EXPECT_EQ(surface.Pixel(16, 100), ColorRefToPixel(RGB(1, 2, 3)));

  // Without the grid the centre line goes; a selected entry gets a tracker.
  ed.view->SetGrid(false);
  ed.view->SelectOnly(0);
  surface.Fill(0x123456);
  ed.view->OnDraw(dc);
  EXPECT_NE(surface.Pixel(256, 100), ColorRefToPixel(host.options.centreLine));
  bool tracker = false;
  // The tracker is found by any pure black or pure white pixel along row 256, across the 16 pixels
  // the 8-dot entry spans at zoom 2.
  for (int x = 256; x < 272; ++x) tracker |= surface.Pixel(x, 256) == 0 || surface.Pixel(x, 256) == 0xFFFFFF;
  EXPECT_TRUE(tracker);
}

TEST_F(ObjViewTest, FrameTitleAndBarFollowTheDocument) {
  doc.SetPathName("/w/sprites.aob", false);
  EditorFrame ed(doc, host);
  EXPECT_EQ(ed.frame->GetTitle(), "Obj[sprites.aob]");
  doc.SetModifiedFlag(true);
  // The title shows the file's name, and it changes only when the title hint is sent. After that
  // notification the modified mark " *" appears.
  doc.Notify(nullptr, kObjHintTitle);
  EXPECT_EQ(ed.frame->GetTitle(), "Obj[sprites.aob *]");
  // Adding a sequence moves this frame onto the new sequence 1, so sequence 0 loses its star and
  // the current line becomes 1.
  ed.frame->AddSequence();
  EXPECT_EQ(ed.frame->SequenceLines(), (std::vector<std::string>{"OBJ0", "*OBJ1"}));
  EXPECT_EQ(ed.frame->CurrentLine(), 1);
  ed.frame->ChooseSequence(0);
  EXPECT_EQ(ed.frame->CurrentLine(), 0);
  // Opening a window asks the host for another editor frame, which the host counts.
  ed.frame->OpenWindow();
  EXPECT_EQ(host.editorFrames, 1);
}

}  // namespace
