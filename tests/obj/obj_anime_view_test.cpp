// The animation window without a window system: claims, the bar, keys, the pointer with drag
// and drop, deleting frames and animations, the clipboard, the update rules and the layout.
#include <gtest/gtest.h>

#include "AnimeTestSupport.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjPropertiesDlg.h"

using namespace zq;
using namespace zq::test;

namespace {

struct AnimeViewTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  FakeAnimeHost host;
  CObjDoc doc{link.Services()};

  AnimeViewTest() {
    doc.OnNewDocument();
    FillSequences(doc, 3);
    doc.SetModifiedFlag(false);
  }
  // An animation of the given sequences (duration 4 each) as animation 0.
  void SetFrames(const std::vector<int>& sequences) {
    doc.Animes()[0].frames.clear();
    for (int s : sequences) doc.Animes()[0].frames.push_back(AnimeFrame{s, 4});
  }
  // A client point inside frame i of a horizontal strip that is not scrolled.
  static CPoint At(int i, int pitch = 112) { return CPoint(i * pitch + 20, 30); }
};

}  // namespace

TEST_F(AnimeViewTest, WindowsClaimFreeAnimationsAppendOneWhenAllAreShownAndReleaseOnClose) {
  doc.AddAnime();
  doc.SetModifiedFlag(false);
  AnimeWindow first(doc, &host);
  EXPECT_EQ(first.view->AnimeIndex(), 0);
  EXPECT_EQ(first.frame->GetTitle(), "Anime[ZQ-ZTR-CAD1.AOB]");
  auto second = std::make_unique<AnimeWindow>(doc, &host);
  EXPECT_EQ(second->view->AnimeIndex(), 1);
  EXPECT_FALSE(doc.IsModified());
  // Both are shown: a third window gets a new one, and the document is changed by it.
  AnimeWindow third(doc, &host);
  EXPECT_EQ(third.view->AnimeIndex(), 2);
  ASSERT_EQ(doc.AnimeCount(), 3);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(first.frame->GetTitle(), "Anime[ZQ-ZTR-CAD1.AOB *]");
  EXPECT_EQ(first.Bar().AnimeLines(), (std::vector<std::string>{"*SEQ0", "*SEQ1", "*SEQ2"}));

  second->Close();
  EXPECT_EQ(doc.Animes()[1].openInView, 0);
  EXPECT_EQ(first.Bar().AnimeLines(), (std::vector<std::string>{"*SEQ0", " SEQ1", "*SEQ2"}));
  AnimeWindow fourth(doc, &host);
  EXPECT_EQ(fourth.view->AnimeIndex(), 1);

  // Two windows on the same animation: it stays claimed until both have let it go.
  first.Bar().ChooseAnime(2);
  EXPECT_EQ(doc.Animes()[0].openInView, 0);
  third.Close();
  EXPECT_EQ(doc.Animes()[2].openInView, 1);
}

TEST_F(AnimeViewTest, AddAdvancesTheSequenceListAndInsertsAfterTheCurrentFrame) {
  AnimeWindow w(doc, &host);
  ASSERT_EQ(w.Sequences(), (std::vector<int>{0}));
  for (int i = 0; i < 3; ++i) w.Bar().Add();
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(w.view->Current(), 3);
  EXPECT_EQ(w.Bar().SequenceIndex(), 0);
  EXPECT_EQ(w.Bar().SequenceLines(), (std::vector<std::string>{"OBJ0", "OBJ1", "OBJ2"}));

  // The duration field's value goes with the new frame; it lands after the current one.
  w.view->SetCurrent(1, false);
  w.Bar().SetDuration(9);
  EXPECT_EQ(doc.Animes()[0].frames[1].duration, 9);
  w.Bar().Add();
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 1, 2, 2, 0}));
  EXPECT_EQ(doc.Animes()[0].frames[2].duration, 9);
  EXPECT_EQ(w.view->Current(), 2);

  // From the empty slot the chosen sequence goes in as it is.
  w.view->SetCurrent(99, false);
  ASSERT_EQ(w.view->Current(), 5);
  w.Bar().ChooseSequence(1);
  w.Bar().Add();
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 1, 2, 2, 0, 1}));
  EXPECT_EQ(w.view->Current(), 5);
  EXPECT_EQ(w.Bar().SequenceIndex(), 1);

  // A full animation takes nothing more.
  doc.Animes()[0].frames.resize(AnimeData::kMaxFrames, AnimeFrame{0, 4});
  w.view->SetCurrent(0, false);
  w.Bar().Add();
  EXPECT_EQ(w.view->FrameCount(), AnimeData::kMaxFrames);
}

TEST_F(AnimeViewTest, TheBarShowsTheCurrentFrameAndEditsItAndTheOffsets) {
  SetFrames({2, 1});
  doc.Animes()[0].frames[1].duration = 12;
  AnimeWindow w(doc, &host);
  EXPECT_EQ(w.Bar().SequenceIndex(), 2);
  EXPECT_EQ(w.Bar().Duration(), 4);
  w.view->SetCurrent(1, false);
  EXPECT_EQ(w.Bar().SequenceIndex(), 1);
  EXPECT_EQ(w.Bar().Duration(), 12);

  w.Bar().ChooseSequence(0);
  w.Bar().SetDuration(500);
  EXPECT_EQ(doc.Animes()[0].frames[1], (AnimeFrame{0, 127}));
  EXPECT_TRUE(doc.IsModified());

  w.Bar().SetOffsetX(0);
  w.Bar().SetOffsetY(300);
  EXPECT_EQ(doc.Animes()[0].offsetX, 1);
  EXPECT_EQ(doc.Animes()[0].offsetY, 255);
  EXPECT_EQ(w.Bar().OffsetX(), 1);
  EXPECT_EQ(w.Bar().OffsetY(), 255);

  // The empty slot keeps what the fields hold; choosing only remembers it for "Add".
  w.view->SetCurrent(2, false);
  w.Bar().ChooseSequence(2);
  EXPECT_EQ(w.Sequences(), (std::vector<int>{2, 0}));
  EXPECT_EQ(w.Bar().SequenceIndex(), 2);

  // A double click asks the bar's window to focus the duration field.
  const int before = w.sink.focusRequests;
  w.view->OnLButtonDblClk(0, At(0));
  EXPECT_EQ(w.sink.focusRequests, before + 1);
}

TEST_F(AnimeViewTest, DraggingARangeMovesItWithinTheViewOrCopiesItWithCtrl) {
  host.options.cellSize = 32;  // 48-pixel columns: seven slots fit 400 pixels
  struct Case {
    unsigned keys;
    DropEffect effect;
    int slot;
    std::vector<int> order;
    int current, anchor;
  };
  for (const Case& c :
       {Case{0, DROPEFFECT_MOVE, 6, {0, 1, 4, 5, 2, 3}, 4, 5},
        Case{MK_CONTROL, DROPEFFECT_COPY, 6, {0, 1, 2, 3, 4, 5, 2, 3}, 6, 7},
        Case{0, DROPEFFECT_MOVE, 0, {2, 3, 0, 1, 4, 5}, 0, 1}, Case{0, DROPEFFECT_MOVE, 3, {0, 1, 2, 3, 4, 5}, 2, 3}}) {
    SetFrames({0, 1, 2, 3, 4, 5});
    AnimeWindow w(doc, &host);
    w.view->OnLButtonDown(0, At(2, 48));
    w.view->OnLButtonUp(0, At(2, 48));
    w.view->OnLButtonDown(MK_SHIFT, At(3, 48));
    // A press inside the range keeps it; a small move is no drag yet.
    w.view->OnLButtonDown(0, At(2, 48));
    w.view->OnMouseMove(MK_LBUTTON, At(2, 48) + CPoint(2, 0));
    CDataObject data;
    EXPECT_FALSE(w.view->TakePendingDrag(data));
    w.view->OnMouseMove(MK_LBUTTON, At(2, 48) + CPoint(10, 0));
    ASSERT_TRUE(w.view->TakePendingDrag(data));
    EXPECT_TRUE(data.HasFormat(CObjClipboard::kFormatMarker));

    const CPoint over(c.slot * 48 + 10, 30);  // nearest boundary: the slot's left edge
    EXPECT_EQ(w.view->OnDragEnter(data, c.keys, over), c.effect);
    EXPECT_TRUE(w.view->DragIsOver());
    EXPECT_EQ(w.view->InsertIndex(), c.slot);
    ASSERT_TRUE(w.view->OnDrop(data, c.effect, over));
    w.view->EndDrag(c.effect);
    EXPECT_EQ(w.Sequences(), c.order) << c.slot << " " << c.effect;
    EXPECT_EQ(w.view->Current(), c.current);
    EXPECT_EQ(w.view->Anchor(), c.anchor);
    EXPECT_FALSE(w.view->DragIsOver());
  }
}

TEST_F(AnimeViewTest, FramesDroppedFromElsewhereAreInsertedAndOthersAreRefused) {
  SetFrames({0, 1});
  AnimeWindow w(doc, &host);
  CDataObject data;
  data.SetData(CObjClipboard::kFormatAnimeData, CObjClipboard::EncodeAnimeData({{2, 7}, {1, 3}}));
  // Not started here: a move inserts and takes nothing away.
  ASSERT_TRUE(w.view->OnDrop(data, DROPEFFECT_MOVE, At(1)));
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 2, 1, 1}));
  EXPECT_EQ(w.view->Current(), 1);
  EXPECT_EQ(w.view->Anchor(), 2);

  CDataObject other;
  other.SetData(CObjClipboard::kFormatObjData, Bytes(600, 0));
  EXPECT_EQ(w.view->OnDragOver(other, 0, At(0)), DROPEFFECT_NONE);
  EXPECT_FALSE(w.view->OnDrop(other, DROPEFFECT_COPY, At(0)));
  EXPECT_EQ(w.view->FrameCount(), 4);
}

TEST_F(AnimeViewTest, DeletingTakesTheRangeOrTheCurrentFrameAndCanEmptyTheAnimation) {
  SetFrames({0, 1, 2, 0, 1});
  AnimeWindow w(doc, &host);
  // A range of several frames goes whole; the current index becomes its first.
  w.view->SetCurrent(3, false);
  w.view->SetCurrent(1, true);
  w.view->OnKeyDown(kKeyDelete, 0);
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 1}));
  EXPECT_EQ(w.view->Current(), 1);
  EXPECT_EQ(w.view->Anchor(), 1);
  // From the empty slot the last frame goes.
  w.view->SetCurrent(2, false);
  w.Bar().Del();
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0}));
  EXPECT_EQ(w.view->Current(), 1);
  w.view->OnKeyDown(kKeyBack, 0);
  EXPECT_EQ(w.view->FrameCount(), 0);
  EXPECT_EQ(w.view->Current(), 0);
  w.view->OnKeyDown(kKeyDelete, 0);
  EXPECT_EQ(w.view->FrameCount(), 0);

  // Select All and Delete empty it too.
  SetFrames({0, 1, 2});
  w.view->OnUpdate(nullptr, 0, nullptr);
  ASSERT_TRUE(w.view->OnCommand(kCmdAnimeSelectAll));
  EXPECT_EQ(w.view->Anchor(), 0);
  EXPECT_EQ(w.view->Current(), 2);
  ASSERT_TRUE(w.view->OnCommand(kCmdAnimeDeleteRange));
  EXPECT_EQ(w.view->FrameCount(), 0);
}

TEST_F(AnimeViewTest, KeysFollowTheEditDirection) {
  struct Case {
    bool horizontal;
    int key;
    unsigned flags;
    int current, anchor;         // after the key, from current 1 = anchor 1
    std::vector<int> sequences;  // of frames 0 to 2 (from 0, 1, 2)
  };
  for (const Case& c : {Case{true, kKeyLeft, 0, 0, 0, {0, 1, 2}}, Case{true, kKeyRight, MK_SHIFT, 2, 1, {0, 1, 2}},
                        Case{true, kKeyUp, 0, 1, 1, {0, 0, 2}}, Case{true, kKeyDown, 0, 1, 1, {0, 2, 2}},
                        Case{false, kKeyUp, MK_SHIFT, 0, 1, {0, 1, 2}}, Case{false, kKeyDown, 0, 2, 2, {0, 1, 2}},
                        Case{false, kKeyLeft, 0, 1, 1, {0, 0, 2}}, Case{false, kKeyRight, 0, 1, 1, {0, 2, 2}}}) {
    host.options.horizontal = c.horizontal;
    SetFrames({0, 1, 2});
    AnimeWindow w(doc, &host);
    w.view->SetCurrent(1, false);
    w.view->OnKeyDown(c.key, c.flags);
    EXPECT_EQ(w.view->Current(), c.current) << c.horizontal << " " << c.key;
    EXPECT_EQ(w.view->Anchor(), c.anchor) << c.horizontal << " " << c.key;
    EXPECT_EQ(w.Sequences(), c.sequences) << c.horizontal << " " << c.key;
  }
}

TEST_F(AnimeViewTest, SteppingStopsAtTheEndsAndActsOnTheWholeRange) {
  SetFrames({0, 1, 2});
  AnimeWindow w(doc, &host);
  w.view->OnKeyDown(kKeyLeft, 0);
  EXPECT_EQ(w.view->Current(), 0);
  for (int i = 0; i < 5; ++i) w.view->OnKeyDown(kKeyRight, MK_SHIFT);
  EXPECT_EQ(w.view->Current(), 3);  // the empty slot
  EXPECT_EQ(w.view->Anchor(), 0);
  // Sequences wrap through the three; every selected frame steps.
  w.view->OnKeyDown(kKeyDown, 0);
  EXPECT_EQ(w.Sequences(), (std::vector<int>{1, 2, 0}));
  w.view->OnKeyDown(kKeyUp, 0);
  w.view->OnKeyDown(kKeyUp, 0);
  EXPECT_EQ(w.Sequences(), (std::vector<int>{2, 0, 1}));
  // Durations stay within 1 and 127.
  for (int i = 0; i < 5; ++i) w.view->OnKeyDown(kKeyPadMinus, 0);
  for (const AnimeFrame& f : doc.Animes()[0].frames) EXPECT_EQ(f.duration, 1);
  doc.Animes()[0].frames[1].duration = 127;
  w.view->OnKeyDown(kKeyPadPlus, 0);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 2);
  EXPECT_EQ(doc.Animes()[0].frames[1].duration, 127);
  // Esc leaves only the current index; at the empty slot nothing is selected.
  w.view->OnKeyDown(kKeyEscape, 0);
  int first = 0, last = 0;
  EXPECT_FALSE(w.view->SelectedRange(first, last));
  w.view->OnKeyDown(kKeyPadPlus, 0);
  EXPECT_EQ(doc.Animes()[0].frames[2].duration, 2);

  w.view->OnKeyDown('O', 0);
  w.view->OnKeyDown('P', 0);
  w.view->OnKeyDown('P', 0);
  EXPECT_EQ(host.paletteToggles, 1);
  EXPECT_EQ(host.previewToggles, 2);
}

TEST_F(AnimeViewTest, PressingSelectsOutsideTheRangeKeepsItInsideAndShiftExtends) {
  SetFrames({0, 1, 2, 0, 1});
  AnimeWindow w(doc, &host);
  w.view->OnLButtonDown(0, At(3));
  EXPECT_EQ(w.view->Current(), 3);
  EXPECT_EQ(w.view->Anchor(), 3);
  w.view->OnLButtonDown(MK_SHIFT, At(1));
  EXPECT_EQ(w.view->Current(), 1);
  EXPECT_EQ(w.view->Anchor(), 3);
  w.view->OnLButtonDown(0, At(2));
  EXPECT_EQ(w.view->Current(), 1);
  EXPECT_EQ(w.view->Anchor(), 3);
  // Beyond the last frame the press lands on the empty slot.
  w.view->ScrollToPosition(CPoint(200, 0));
  w.view->OnLButtonDown(0, CPoint(390, 10));
  EXPECT_EQ(w.view->Current(), 5);
  EXPECT_EQ(w.view->Anchor(), 5);
}

TEST_F(AnimeViewTest, DeleteAnimationAsksRefusesTheLastAndHandsOnAFreeOne) {
  AnimeWindow w(doc, &host);
  platform->QueueAnswer(IDCANCEL);
  w.view->OnCommand(kCmdAnimeDelete);
  platform->QueueAnswer(IDOK);
  w.view->OnCommand(kCmdAnimeDelete);
  ASSERT_EQ(platform->Messages().size(), 3u);
  EXPECT_EQ(platform->Messages()[0].text, "Animetion Delete ?");
  EXPECT_EQ(platform->Messages()[0].type & 0xF, unsigned(MB_OKCANCEL));
  EXPECT_EQ(platform->LastMessage(), "Not Delete");
  EXPECT_EQ(doc.AnimeCount(), 1);

  // Animations 0 to 3; this window shows 1, another one 2, a third 3.
  for (int i = 0; i < 3; ++i) doc.AddAnime();
  w.Bar().ChooseAnime(1);
  AnimeWindow other(doc, &host);
  ASSERT_EQ(other.view->AnimeIndex(), 0);
  other.Bar().ChooseAnime(2);
  AnimeWindow last(doc, &host);
  ASSERT_EQ(last.view->AnimeIndex(), 0);
  last.Bar().ChooseAnime(3);
  doc.Animes()[2].offsetX = 99;
  platform->QueueAnswer(IDOK);
  w.view->OnCommand(kCmdAnimeDelete);
  // Upward from 1 everything is shown; downward 0 is free.
  EXPECT_EQ(doc.AnimeCount(), 3);
  EXPECT_EQ(w.view->AnimeIndex(), 0);
  EXPECT_EQ(other.view->AnimeIndex(), 1);
  EXPECT_EQ(other.view->Anime()->offsetX, 99);
  EXPECT_EQ(last.view->AnimeIndex(), 2);
  EXPECT_EQ(other.Bar().AnimeLines(), (std::vector<std::string>{"*SEQ0", "*SEQ1", "*SEQ2"}));
  EXPECT_TRUE(host.closed.empty());

  // With every other animation shown, the window has nothing left and is closed.
  platform->QueueAnswer(IDOK);
  w.view->OnCommand(kCmdAnimeDelete);
  EXPECT_EQ(doc.AnimeCount(), 2);
  EXPECT_EQ(w.view->AnimeIndex(), -1);
  ASSERT_EQ(host.closed.size(), 1u);
  EXPECT_EQ(host.closed[0], w.frame.get());
  EXPECT_EQ(other.view->AnimeIndex(), 0);
  EXPECT_EQ(last.view->AnimeIndex(), 1);
}

TEST_F(AnimeViewTest, AddNewAnimationShowsItAndChoosingOneUpdatesTheOtherWindows) {
  AnimeWindow w(doc, &host), other(doc, &host);
  ASSERT_EQ(other.view->AnimeIndex(), 1);
  w.view->OnCommand(kCmdAnimeAdd);
  EXPECT_EQ(w.view->AnimeIndex(), 2);
  EXPECT_EQ(w.Bar().AnimeIndex(), 2);
  EXPECT_EQ(other.Bar().AnimeLines(), (std::vector<std::string>{" SEQ0", "*SEQ1", "*SEQ2"}));
  w.Bar().ChooseAnime(0);
  EXPECT_EQ(other.Bar().AnimeLines(), (std::vector<std::string>{"*SEQ0", "*SEQ1", " SEQ2"}));
  EXPECT_GT(other.sink.changes, 0);
}

TEST_F(AnimeViewTest, UpdateRulesAndTheClipboard) {
  SetFrames({0, 1, 2});
  AnimeWindow w(doc, &host);
  auto state = [&](int id) {
    CCmdUI ui(id);
    EXPECT_TRUE(w.view->OnUpdateCommand(ui)) << id;
    return ui.Enabled();
  };
  // Undo and redo are never offered here, even with steps to undo.
  doc.AppendEntry(0, Entry(5, 0, 0), 0, 0);
  doc.Record();
  ASSERT_TRUE(doc.CanUndo());
  EXPECT_FALSE(state(ID_EDIT_UNDO));
  EXPECT_FALSE(state(ID_EDIT_REDO));
  EXPECT_TRUE(w.view->OnCommand(ID_EDIT_UNDO));
  EXPECT_EQ(doc.Sequence(0).count, 2);

  EXPECT_TRUE(state(kCmdAnimeDeleteRange));
  EXPECT_FALSE(state(ID_EDIT_PASTE));
  ASSERT_TRUE(w.view->OnCommand(ID_EDIT_COPY));
  EXPECT_TRUE(state(ID_EDIT_PASTE));
  // Current and anchor both at the empty slot: nothing to delete or copy.
  w.view->SetCurrent(3, false);
  EXPECT_FALSE(state(kCmdAnimeDeleteRange));
  EXPECT_FALSE(state(ID_EDIT_COPY));
  EXPECT_FALSE(state(ID_EDIT_CUT));
  w.view->SetCurrent(2, true);
  EXPECT_TRUE(state(kCmdAnimeDeleteRange));

  // Paste inserts at the current index; cut removes what it copied.
  ASSERT_TRUE(w.view->OnCommand(ID_EDIT_PASTE));
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 1, 0, 2}));
  EXPECT_EQ(w.view->Current(), 2);
  w.view->SetCurrent(1, false);
  w.view->SetCurrent(2, true);
  ASSERT_TRUE(w.view->OnCommand(ID_EDIT_CUT));
  EXPECT_EQ(w.Sequences(), (std::vector<int>{0, 2}));
  EXPECT_EQ(w.view->Current(), 1);
  w.view->SetCurrent(0, false);
  ASSERT_TRUE(w.view->OnCommand(ID_EDIT_PASTE));
  EXPECT_EQ(w.Sequences(), (std::vector<int>{1, 0, 0, 2}));
  EXPECT_EQ(w.view->Current(), 0);
  EXPECT_EQ(w.view->Anchor(), 1);

  ASSERT_TRUE(w.view->OnCommand(kCmdObjWindow));
  ASSERT_EQ(host.editorsOpened.size(), 1u);
  EXPECT_EQ(host.editorsOpened[0], &doc);
  CCmdUI other(ID_VIEW_GRID);
  EXPECT_FALSE(w.view->OnUpdateCommand(other));
  EXPECT_FALSE(w.view->OnCommand(ID_VIEW_GRID));
}

TEST_F(AnimeViewTest, TheContextMenuIsTheWindowsCommandsWithTheirState) {
  SetFrames({0});
  AnimeWindow w(doc, &host);
  w.view->SetCurrent(1, false);
  w.view->OnRButtonDown(0, At(0));
  ASSERT_EQ(host.menus.size(), 1u);
  std::vector<std::pair<std::string, bool>> items;
  for (const CMenuSpec& m : host.menus[0])
    if (!m.text.empty()) items.push_back({m.text, m.enabled});
  const std::vector<std::pair<std::string, bool>> expected{{"Add Animation", true},         {"Delete Animation", true},
                                                           {"Cu&t\tCtrl+X", false},         {"&Copy\tCtrl+C", false},
                                                           {"&Paste\tCtrl+V", false},       {"&Delete\tDel", false},
                                                           {"SelectAll(&L)\tCtrl+A", true}, {"Properties", true}};
  EXPECT_EQ(items, expected);

  // "Properties" runs the document's dialog with the open character files.
  host.characterPaths = {"/c/chars.acg"};
  std::vector<std::string> offered;
  platform->QueueDialog(IDCANCEL, [&](CDialogModel& m) { offered = static_cast<CObjPropertiesDlg&>(m).items[0]; });
  ASSERT_TRUE(w.view->OnCommand(kCmdAnimeProperties));
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_NE(offered[0].find("chars.acg"), std::string::npos) << offered[0];
}

TEST_F(AnimeViewTest, LayoutAndTextsInBothDirections) {
  SetFrames({0, 1, 2, 1});
  doc.Animes()[0].frames[3].duration = 7;
  struct Case {
    bool horizontal;
    int size;
    CSize scroll;
    CRect slot2;
  };
  for (const Case& c : {Case{true, 96, CSize(5 * 112, 176), CRect(224, 0, 336, 176)},
                        Case{true, 32, CSize(5 * 48, 112), CRect(96, 0, 144, 112)},
                        Case{false, 96, CSize(350, 5 * 96), CRect(0, 192, 350, 288)}}) {
    host.options.horizontal = c.horizontal;
    host.options.cellSize = c.size;
    AnimeWindow w(doc, &host, CSize(200, 150));
    EXPECT_EQ(w.view->Scroll().total, c.scroll);
    EXPECT_EQ(w.view->FrameRect(2).left, c.slot2.left);
    EXPECT_EQ(w.view->FrameRect(2).top, c.slot2.top);
    EXPECT_EQ(w.view->FrameRect(2).right, c.slot2.right);
    EXPECT_EQ(w.view->FrameRect(2).bottom, c.slot2.bottom);
  }
  EXPECT_EQ(CObjAnimeView::FrameTexts(3, AnimeFrame{12, 7}, true),
            (std::vector<std::string>{"03 ", "OBJ:    12", "Frame:   7"}));
  EXPECT_EQ(CObjAnimeView::FrameTexts(3, AnimeFrame{12, 7}, false), (std::vector<std::string>{"03 ", "OBJ12 F:07"}));
}

TEST_F(AnimeViewTest, PointerIndicesAreTakenFromTheScrolledPoint) {
  SetFrames({0, 1, 2, 0, 1, 2, 0});
  host.options.horizontal = false;
  AnimeWindow w(doc, &host, CSize(350, 200));
  w.view->ScrollToPosition(CPoint(0, 150));
  ASSERT_EQ(w.view->GetScrollPosition().y, 150);
  struct Case {
    int y;
    int frame, slot;
  };
  // Logical y = 150 + client y; rows of 96.
  for (const Case& c : {Case{0, 1, 2}, Case{41, 1, 2}, Case{42, 2, 2}, Case{-200, 0, 0}, Case{189, 3, 4}}) {
    EXPECT_EQ(w.view->FrameAt(CPoint(10, c.y)), c.frame) << c.y;
    EXPECT_EQ(w.view->InsertionAt(CPoint(10, c.y)), c.slot) << c.y;
  }
  // Never past the empty slot.
  w.view->ScrollToPosition(CPoint(0, 10000));
  EXPECT_EQ(w.view->FrameAt(CPoint(10, 199)), 7);
  EXPECT_EQ(w.view->InsertionAt(CPoint(10, 199)), 7);

  // Moving down scrolls the new current frame into view.
  w.view->ScrollToPosition(CPoint(0, 0));
  w.view->SetCurrent(4, false);
  EXPECT_EQ(w.view->GetScrollPosition().y, 5 * 96 - 200);
  w.view->SetCurrent(0, false);
  EXPECT_EQ(w.view->GetScrollPosition().y, 0);
}

TEST_F(AnimeViewTest, AFrameWhoseSequenceWentShowsTheNumberThatRemains) {
  SetFrames({2, 1});
  AnimeWindow w(doc, &host);
  doc.DeleteSequence(1);
  w.view->OnUpdate(nullptr, kObjHintSequenceDeleted, nullptr);
  EXPECT_EQ(w.Sequences(), (std::vector<int>{2, 1}));
  EXPECT_EQ(w.Bar().SequenceLines(), (std::vector<std::string>{"OBJ0", "OBJ1"}));
  EXPECT_EQ(w.Bar().SequenceIndex(), -1);  // sequence 2 is gone
  // Painting a frame of a missing sequence leaves the button face in its picture.
  const CSurface s = Paint(*w.view, CSize(400, 300));
  const CRect pic = w.view->PictureRect(0);
  EXPECT_EQ(s.Pixel(pic.left + 40, pic.top + 40), ColorRefToPixel(CObjListView::kFace));
}
