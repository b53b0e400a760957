/*
 * Tests tool choice and toolbar layout, first on CToolState and CToolBarLayout alone and then
 * through a started application. CToolState maps the chosen tool to an effective one by document
 * kind and by whether a selection exists, and the app reports enable and check states from that
 * mapping. Through the app the tests also cover pen widths, the colour change bar and the fixed
 * layout. The fixed layout moves screen frames through a recording frame host, and the screen
 * context menu is captured by a host that only records it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "StartedAppTest.h"
#include "app/CCadApp.h"
#include "app/CToolBarLayout.h"
#include "app/CToolState.h"
#include "charedit/CCadDoc.h"
#include "charedit/CMeasureFrame.h"
#include "charedit/CadCommands.h"
#include "charedit/IMeasureFrameHost.h"
#include "framework/CDataObject.h"
#include "framework/CDocTemplate.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "screen/CScrDoc.h"
#include "screen/CScrView.h"
#include "screen/ScrClipboard.h"
#include "screen/ScrCommandIds.h"
#include "support/TempFolder.h"

using namespace zq;

TEST(ToolState, EffectiveToolFollowsTheDocumentKind) {
  CToolState t;
  struct Case {
    int tool;
    CToolState::DocKind kind;
    bool sel;
    int expect;
  };
  // With no document the effective tool is 0. In a character document, a selection turns every
  // tool into Mark except Hand and Reorder. In a screen, Stamp stays Stamp only when there is a
  // selection. Palette keeps its own tool only in an object document.
  const Case cases[] = {
      {kToolPen, CToolState::kNone, false, 0},
      {kToolPen, CToolState::kCharacter, false, kToolPen},
      {kToolStamp, CToolState::kCharacter, false, kToolMark},
      {kToolPen, CToolState::kCharacter, true, kToolMark},
      {kToolHand, CToolState::kCharacter, true, kToolHand},
      {kToolReorder, CToolState::kCharacter, true, kToolReorder},
      {kToolPen, CToolState::kScreen, false, kToolMark},
      {kToolStamp, CToolState::kScreen, true, kToolStamp},
      {kToolPalette, CToolState::kScreen, true, kToolMark},
      {kToolPalette, CToolState::kObj, false, kToolPalette},
      {kToolLine, CToolState::kObj, false, kToolMark},
  };
  for (const Case& c : cases) {
    t.currentTool = c.tool;
    EXPECT_EQ(t.EffectiveTool(c.kind, c.sel), c.expect) << c.tool << " kind " << c.kind;
  }
  t.currentTool = kToolPen;
  // Check marks follow the effective tool: with Pen chosen in a screen, Mark is shown checked and
  // Pen is not.
  EXPECT_TRUE(t.ToolChecked(kToolMark, CToolState::kScreen, false));
  EXPECT_FALSE(t.ToolChecked(kToolPen, CToolState::kScreen, false));
  EXPECT_FALSE(CToolState::ToolEnabled(kToolPen, CToolState::kScreen));
  EXPECT_TRUE(CToolState::ToolEnabled(kToolStamp, CToolState::kObj));
}

namespace {
struct AppTools : test::StartedAppTest {
  AppTools() : StartedAppTest("zq-tools") {}
  std::string dir = folder.Path();
};
}  // namespace

TEST_F(AppTools, WithNoDocumentToolsAreDisabledAndPenWidthsEnabled) {
  EXPECT_EQ(app->Tools().currentTool, kToolPen);  // fresh settings: the Pen
  EXPECT_EQ(app->Tools().penWidth, 1);
  EXPECT_FALSE(app->Update(kToolPen).Enabled());
  // With no document, 32827 is enabled and checked while the width is 1, and executing 32829 sets
  // the width to 3.
  EXPECT_TRUE(app->Update(32827).Enabled());
  EXPECT_TRUE(app->Update(32827).Checked());
  app->Execute(32829);
  EXPECT_EQ(app->Tools().penWidth, 3);
  EXPECT_FALSE(app->Update(kCmdMarkMode).Enabled());
  EXPECT_EQ(app->EffectiveTool(), 0);
}

TEST_F(AppTools, ChoosingPenEndsAFloatingSelectionAndZoomKeepsIt) {
  // The queued IDOK answers the dialog that choosing a new character opens.
  platform->QueueDialog(IDOK);  // the new-character choice: normal, 4-bit
  CDocument* d = app->CharacterTemplate()->OpenDocumentFile("", true);
  auto* doc = dynamic_cast<CCadDoc*>(d);
  ASSERT_NE(doc, nullptr);
  doc->SelectRect(0, 0, 15, 15);
  ASSERT_TRUE(doc->HasSelection());
  EXPECT_EQ(app->EffectiveTool(), kToolMark);
  EXPECT_TRUE(app->Update(kToolMark).Checked());
  // Zoom leaves the selection in place; choosing Pen afterwards ends it, and the effective tool
  // returns to Pen.
  app->Execute(kToolZoom);
  EXPECT_TRUE(doc->HasSelection());
  app->Execute(kToolPen);
  EXPECT_FALSE(doc->HasSelection());
  EXPECT_EQ(app->EffectiveTool(), kToolPen);
}

TEST_F(AppTools, ColourChangeShowsItsBarAndOtherToolsHideIt) {
  std::vector<bool> shown;
  // The handler records every show or hide call; Box after Line adds none, because the bar is
  // already hidden.
  app->SetColorChangeBarHandler([&](bool on) { shown.push_back(on); });
  app->Execute(kToolColorChange);
  app->Execute(kToolLine);
  app->Execute(kToolBox);  // already hidden: left alone
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST(ToolBarLayout, SeparatorsOnlyAfterVisibleGroups) {
  // All 22 buttons visible give 24 entries, separators (0) at 14 and 20. Pen and Grid alone give
  // Pen, one separator, Grid: no separator follows an empty group.
  std::array<int, 22> all;
  all.fill(1);
  auto full = CToolBarLayout::EditToolBar(all);
  ASSERT_EQ(full.size(), 24u);
  EXPECT_EQ(full[14], 0);
  EXPECT_EQ(full[20], 0);
  std::array<int, 22> some{};
  some[2] = 1;   // Pen
  some[21] = 1;  // Grid; no transform visible
  EXPECT_EQ(CToolBarLayout::EditToolBar(some), (std::vector<int>{32776, 0, 32789}));
  std::array<int, 17> view{};
  view[0] = view[2] = 1;
  // In the view toolbar the two chosen buttons come out with no separator between them.
  EXPECT_EQ(CToolBarLayout::ViewToolBar(view), (std::vector<int>{33044, 32798}));
}

TEST(ToolState, FixedLayoutCommandOfTheCurrentSourceTurnsItOff) {
  CToolState t;
  // Choosing another source moves the layout to it; choosing the current source again turns the
  // layout off.
  t.ChooseFixedLayout(2);
  EXPECT_TRUE(t.fixedLayoutOn);
  EXPECT_EQ(t.fixedLayoutSource, 2);
  t.ChooseFixedLayout(1);
  EXPECT_TRUE(t.fixedLayoutOn);
  EXPECT_EQ(t.fixedLayoutSource, 1);
  t.ChooseFixedLayout(1);
  EXPECT_FALSE(t.fixedLayoutOn);
}

namespace {
// Records what the fixed layout does to a screen window.
struct RecordingFrameHost : IMeasureFrameHost {
  // This starting rectangle is the place the frame must get back when the layout is turned off.
  CRect rect{10, 20, 300, 200};
  bool visible = true;
  void RulerChanged(int) override {}
  CPlacement GetWindowPlacement() const override {
    CPlacement p;
    p.left = rect.left;
    p.top = rect.top;
    p.right = rect.right;
    p.bottom = rect.bottom;
    return p;
  }
  void SetWindowPlacement(const CPlacement& p) override { rect = CRect(p.left, p.top, p.right, p.bottom); }
  CRect WindowRect() const override { return rect; }
  void MoveWindow(const CRect& r) override { rect = r; }
  // With a 1000 x 600 client area and zero borders, edges and scroll bars, the expected place is
  // exact: 30 % of 1000 = 300, giving CRect(300, 0, 1000, 600).
  CSize MainClientSize() const override { return CSize(1000, 600); }
  CSize FrameBorders() const override { return CSize(); }
  int ViewEdge() const override { return 0; }
  int ScrollBarExtent() const override { return 0; }
  void SetMaxTrackSize(CSize) override {}
  void FrameDestroyed() override {}
  void ShowWindow(bool show) override { visible = show; }
};
}  // namespace

TEST_F(AppTools, FixedLayoutPlacesScreensAndGivesTheirPlaceBack) {
  CDocument* scr = app->ScreenTemplate()->OpenDocumentFile("", true);
  ASSERT_NE(scr, nullptr);
  auto* frame = dynamic_cast<CMeasureFrame*>(scr->Views().front()->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  RecordingFrameHost host;
  // The host is a local object, so it is detached at the end of the test.
  frame->SetHost(&host);

  app->Execute(33101);  // screens
  EXPECT_TRUE(app->Update(33101).Checked());
  EXPECT_EQ(host.rect, CRect(300, 0, 1000, 600));  // from 30 % of the width to the edges
  EXPECT_TRUE(host.visible);
  // 33100 chooses character windows as the source, which hides the screen frame.
  app->Execute(33100);  // character windows: screens are hidden
  EXPECT_FALSE(host.visible);
  app->Execute(33100);  // the same source again: off, the old place comes back
  EXPECT_FALSE(app->Tools().fixedLayoutOn);
  EXPECT_TRUE(host.visible);
  EXPECT_EQ(host.rect, CRect(10, 20, 300, 200));
  frame->SetHost(nullptr);
}

namespace {
// Shows no window; keeps the context menu it was asked to show and answers a chosen command.
struct MenuRecorder : IFrameHost {
  std::vector<CMenuSpec> shown;
  int answer = 0;
  void FrameCreated(CFrameWnd*) override {}
  void FrameDestroying(CFrameWnd*) override {}
  void FrameActivated(CFrameWnd*) override {}
  void FrameTitleChanged(CFrameWnd*) override {}
  int TrackPopupMenu(CView*, const std::vector<CMenuSpec>& items, CPoint) override {
    shown = items;
    return answer;
  }
  // The item of a command, looked for in the submenus too.
  const CMenuSpec* Item(int command) const {
    // Depth-first search with an explicit stack; every item's children are pushed, and empty lists
    // cost nothing. The returned pointer is into `shown` and holds only until the next menu is
    // recorded.
    std::vector<const std::vector<CMenuSpec>*> lists{&shown};
    while (!lists.empty()) {
      const auto* list = lists.back();
      lists.pop_back();
      for (const CMenuSpec& m : *list) {
        if (m.command == command) return &m;
        lists.push_back(&m.children);
      }
    }
    return nullptr;
  }
};
}  // namespace

TEST_F(AppTools, TheScreenContextMenuGreysWhatItsRulesDisable) {
  auto* scr = dynamic_cast<CScrDoc*>(app->ScreenTemplate()->OpenDocumentFile("", true));
  ASSERT_NE(scr, nullptr);
  MenuRecorder menu;
  // With the recorder as the host, ShowContextMenu lands in TrackPopupMenu, which here returns 0.
  app->GetMainFrame()->SetHost(&menu);
  struct Case {
    const char* what;
    bool floating;
    bool screenDataOnClipboard;
  };
  const Case cases[] = {{"nothing lifted, nothing to paste", false, false},
                        {"a floating block", true, false},
                        {"screen data on the clipboard", false, true}};
  for (const Case& c : cases) {
    // Each case first sets the document's state: it lifts a 1 x 1 block for a floating selection,
    // or commits one left over from the previous case.
    if (c.floating)
      scr->Lift(PixelRect(0, 0, 1, 1));
    else if (scr->HasSelection())
      scr->CommitFloating();
    CDataObject clip;
    // A clipboard with or without kFormatScrData data is set for every case, so the previous
    // case's clipboard never carries over.
    if (c.screenDataOnClipboard) clip.SetData(kFormatScrData, Bytes(528, 0));
    platform->SetClipboard(clip);
    app->ShowContextMenu(CScrView::ContextMenu(), CPoint(5, 5));
    for (int id : {int(kCmdScrFlipVertical), int(kCmdScrFlipHorizontal), int(kCmdScrPalette0),
                   int(kCmdScrPalette0) + 15, int(ID_EDIT_CUT), int(ID_EDIT_COPY), int(kCmdScrDelete)}) {
      const CMenuSpec* item = menu.Item(id);
      ASSERT_NE(item, nullptr) << id;
      // The flip, palette, cut, copy and delete items are enabled exactly when a block is
      // floating.
      EXPECT_EQ(item->enabled, c.floating) << c.what << ": " << item->text;
    }
    EXPECT_EQ(menu.Item(ID_EDIT_PASTE)->enabled, c.screenDataOnClipboard) << c.what;
    EXPECT_TRUE(menu.Item(kCmdScrSelectAll)->enabled) << c.what;
    EXPECT_TRUE(menu.Item(kCmdScrScreen0)->enabled) << c.what;
    EXPECT_TRUE(menu.Item(kCmdScrProperties)->enabled) << c.what;
  }
  // The recorder is a local object, so the main frame's host is cleared before it goes out of
  // scope.
  app->GetMainFrame()->SetHost(nullptr);
}
