// The entry list pane: the row text, selection by click, Shift and Ctrl with the anchor,
// reordering by a drag inside the list, the keys and the commands it hands to the editor.
#include <gtest/gtest.h>

#include "ObjEditorTestSupport.h"
#include "obj/CObjClipboard.h"

using namespace zq;
using namespace zq::test;

namespace {

struct ObjTreeTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  FakeViewHost host;
  CObjDoc doc{link.Services()};

  // Five 8 x 8 entries whose character numbers are their first row numbers.
  void FiveEntries() {
    for (int i = 0; i < 5; ++i) doc.AppendEntry(0, Entry(i, 8 * i, 0), 0, 0);
    Unselect(doc);
  }
  static CPoint Row(int k) { return CPoint(40, k * CObjTree::kRowHeight + 5); }
  void Click(CObjTree& tree, int k, unsigned flags = 0) {
    tree.OnLButtonDown(MK_LBUTTON | flags, Row(k));
    tree.OnLButtonUp(flags, Row(k));
  }
  std::vector<int> Order() {
    std::vector<int> v;
    for (const ObjEntry& e : doc.Sequence(0)) v.push_back(e.charNo);
    return v;
  }
};

TEST(ObjTreeText, RowTextShowsTheAttributes) {
  ObjEntry e = Entry(0x1A, -8, 16, 1, 2);
  e.palette = 3;
  e.vFlip = 1;
  EXPECT_EQ(CObjTree::EntryText(e), "ff8 010 01a 3 16x32V- 4bit PRI0");
  e = Entry(0x3FF, 127, -128);
  e.hFlip = 1;
  e.colorMode = 3;
  e.priority = 3;
  e.palette = 15;
  EXPECT_EQ(CObjTree::EntryText(e), "07f f80 3ff 15  8x 8-H 8bit PRI3");
}

TEST_F(ObjTreeTest, DraggingSelectedRowsReordersTheSequence) {
  FiveEntries();
  EditorFrame ed(doc, host);
  CObjTree& tree = ed.Tree();
  Click(tree, 0);
  Click(tree, 2, MK_CONTROL);
  ASSERT_EQ(ed.view->Selection().Indices(), (std::vector<int>{0, 2}));

  // Press on a selected row and move: the list's own drag starts.
  tree.OnLButtonDown(MK_LBUTTON, Row(2));
  tree.OnMouseMove(MK_LBUTTON, Row(2) + CPoint(0, 2));
  CDataObject none;
  EXPECT_FALSE(tree.TakePendingDrag(none));  // within the 3-pixel threshold
  tree.OnMouseMove(MK_LBUTTON, Row(2) + CPoint(0, 6));
  CDataObject data;
  ASSERT_TRUE(tree.TakePendingDrag(data));
  EXPECT_TRUE(data.HasFormat(CObjClipboard::kFormatObjTree));
  EXPECT_EQ(tree.OnDragEnter(data, 0, Row(4)), DROPEFFECT_MOVE);
  EXPECT_EQ(tree.InsertionRow(), 4);
  EXPECT_EQ(tree.OnDragOver(data, MK_CONTROL, Row(9)), DROPEFFECT_COPY);
  EXPECT_EQ(tree.InsertionRow(), 5);  // never past the entry count
  EXPECT_TRUE(tree.OnDrop(data, DROPEFFECT_MOVE, Row(4)));
  tree.EndDrag(DROPEFFECT_MOVE);
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2, 4}));
  EXPECT_EQ(ed.view->Selection().Indices(), (std::vector<int>{2, 3}));
  EXPECT_EQ(tree.InsertionRow(), -1);
  EXPECT_TRUE(doc.IsModified());

  // Data from elsewhere is refused.
  EXPECT_EQ(tree.OnDragOver(data, 0, Row(1)), DROPEFFECT_NONE);
}

TEST_F(ObjTreeTest, MoveSelectedToCountsTheRowsBeforeTheInsertionPoint) {
  struct Case {
    std::vector<int> selected;
    int row;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{0, 2}, 4, {1, 3, 0, 2, 4}},
      {{3, 4}, 0, {3, 4, 0, 1, 2}},
      {{1}, 5, {0, 2, 3, 4, 1}},
      {{0, 1, 2, 3, 4}, 2, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ObjSequence s;
    for (int i = 0; i < 5; ++i) s[s.count++] = Entry(i, 0, 0);
    for (int i : c.selected) s[i].selected = 1;
    CObjTree::MoveSelectedTo(s, c.row);
    std::vector<int> got;
    for (const ObjEntry& e : s) got.push_back(e.charNo);
    EXPECT_EQ(got, c.order) << c.row;
  }
}

TEST_F(ObjTreeTest, ShiftClickSelectsTheRangeWithoutExpandingGroups) {
  FiveEntries();
  doc.Sequence(0)[2].group = 1;
  doc.Sequence(0)[4].group = 1;
  EditorFrame ed(doc, host);
  CObjTree& tree = ed.Tree();
  Click(tree, 1);
  EXPECT_EQ(tree.AnchorRow(), 1);
  Click(tree, 3, MK_SHIFT);
  EXPECT_EQ(ed.view->Selection().Indices(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tree.AnchorRow(), 1);
  EXPECT_EQ(tree.CursorRow(), 3);
  EXPECT_FALSE(doc.IsModified());  // list selections record without the modified mark

  // A plain click takes the row with its group; Ctrl toggles the group out again.
  Click(tree, 2);
  EXPECT_EQ(ed.view->Selection().Indices(), (std::vector<int>{2, 4}));
  Click(tree, 4, MK_CONTROL);
  EXPECT_TRUE(ed.view->Selection().Empty());

  // Below the last row the selection goes.
  Click(tree, 0);
  tree.OnLButtonDown(MK_LBUTTON, Row(7));
  EXPECT_TRUE(ed.view->Selection().Empty());
}

TEST_F(ObjTreeTest, ClickingASelectedRowActsOnRelease) {
  FiveEntries();
  EditorFrame ed(doc, host);
  CObjTree& tree = ed.Tree();
  Click(tree, 0);
  Click(tree, 1, MK_CONTROL);
  tree.OnLButtonDown(MK_LBUTTON, Row(1));
  EXPECT_EQ(ed.view->Selection().Indices(), (std::vector<int>{0, 1}));  // a drag may follow
  tree.OnLButtonUp(0, Row(1));
  EXPECT_EQ(ed.view->Selection().Indices(), std::vector<int>{1});
}

TEST_F(ObjTreeTest, KeysAndCommandsActOnTheEditorsSelection) {
  FiveEntries();
  EditorFrame ed(doc, host);
  CObjTree& tree = ed.Tree();
  CCmdUI ui(kCmdObjPalette0 + 7);
  EXPECT_TRUE(tree.OnUpdateCommand(ui));
  EXPECT_FALSE(ui.Enabled());
  Click(tree, 3);
  CCmdUI again(kCmdObjPalette0 + 7);
  tree.OnUpdateCommand(again);
  EXPECT_TRUE(again.Enabled());
  EXPECT_TRUE(tree.OnCommand(kCmdObjPalette0 + 7));
  EXPECT_EQ(doc.Sequence(0)[3].palette, 7);
  EXPECT_TRUE(tree.OnCommand(kCmdObjFlipHorizontalCentre));
  EXPECT_EQ(doc.Sequence(0)[3].x, -32);
  EXPECT_FALSE(tree.OnCommand(kCmdObjZoomIn));  // not the list's

  tree.OnKeyDown(0x28, 0);
  EXPECT_EQ(ed.view->PendingOffset(), CPoint(0, 1));
  tree.OnKeyDown(0x2E, 0);
  EXPECT_EQ(doc.Sequence(0).count, 4);

  // Tab moves the focus and the command routing to the other pane; the frame hands the
  // editor's commands on while the list has it.
  tree.OnKeyDown(0x09, 0);
  EXPECT_EQ(ed.frame->FocusedPane(), CObjFrame::kEditorPane);
  ed.view->OnKeyDown(0x09, 0);
  EXPECT_EQ(ed.frame->FocusedPane(), CObjFrame::kTreePane);
  EXPECT_EQ(ed.frame->GetActiveView(), &tree);
  EXPECT_TRUE(tree.HasFocus());
  EXPECT_TRUE(ed.frame->OnCommand(kCmdObjZoomIn));
  EXPECT_EQ(ed.view->Zoom(), 3);
  ed.frame->SetTreeShown(false);
  EXPECT_EQ(ed.frame->FocusedPane(), CObjFrame::kEditorPane);
}

TEST_F(ObjTreeTest, RightButtonShowsTheEditorsObjMenu) {
  FiveEntries();
  EditorFrame ed(doc, host);
  Click(ed.Tree(), 1);
  ed.Tree().OnRButtonDown(MK_RBUTTON, Row(1));
  ASSERT_FALSE(host.lastMenu.empty());
  EXPECT_EQ(host.lastMenu[0].text, "Vertical Flip");
}

TEST_F(ObjTreeTest, ScrollSizeFollowsTheEntriesOnHints) {
  FiveEntries();
  EditorFrame ed(doc, host);
  EXPECT_EQ(ed.Tree().Scroll().total, CSize(200, 5 * 16));
  EXPECT_EQ(ed.Tree().Scroll().page, CSize(200, 128));
  doc.AppendEntry(0, Entry(9, 0, 0), 0, 0);
  doc.NotifySeq(nullptr, kObjHintSequenceData, 0);
  EXPECT_EQ(ed.Tree().Scroll().total, CSize(200, 6 * 16));
}

}  // namespace
