// "OPTION" in the running application: the sheet works on the application's settings, and a
// confirmed sheet shows at once in the open editors, in the next window and at the next start.
#include <gtest/gtest.h>

#include "StartedAppTest.h"
#include "app/CNewTypeDlg.h"
#include "app/COptionSheet.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "framework/CDocTemplate.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"
#include "obj/CObjDoc.h"
#include "obj/ObjCommandIds.h"
#include "screen/CScrDoc.h"
#include "support/RecordingWindow.h"

using namespace zq;

namespace {

// A frame host that counts only tool-bar rebuilds; the other four notifications are accepted and
// ignored, so it can stand in for the main frame's real host.
struct ToolBarRecorder : IFrameHost {
  int rebuilt = 0;
  void FrameCreated(CFrameWnd*) override {}
  void FrameDestroying(CFrameWnd*) override {}
  void FrameActivated(CFrameWnd*) override {}
  void FrameTitleChanged(CFrameWnd*) override {}
  void ToolBarsChanged() override { ++rebuilt; }
};

// The started application comes from the shared fixture, given its own folder name.
struct OptionCommand : test::StartedAppTest {
  OptionCommand() : StartedAppTest("zq-option") {}

  // The new-character choice is queued before the call because OpenDocumentFile with an empty path
  // and true shows that dialog at once. The result is null if the document made is not a CCadDoc.
  CCadDoc* NewCharacterDocument() {
    platform->QueueDialog(IDOK);  // the new-character choice
    return dynamic_cast<CCadDoc*>(app->CharacterTemplate()->OpenDocumentFile("", true));
  }

  // Queues the sheet's answer: `edit` runs on the open sheet, then OK or Cancel.
  void Answer(int result, std::function<void(COptionSheet&)> edit) {
    // The handler runs on the dialog model when the command shows it. The cast checks that it is
    // the option sheet, so a different dialog fails the test instead of being edited blindly. The
    // ASSERT only leaves the lambda.
    platform->QueueDialog(result, [edit](CDialogModel& m) {
      auto* sheet = dynamic_cast<COptionSheet*>(&m);
      ASSERT_NE(sheet, nullptr) << "the command runs another dialog";
      edit(*sheet);
    });
  }
};

}  // namespace

TEST_F(OptionCommand, OkRepaintsTheEditorsAndIsStoredAtExit) {
  // The command is enabled before any document is open.
  EXPECT_TRUE(app->Update(CCadApp::kCmdOption).Enabled());
  auto* chr = NewCharacterDocument();
  auto* scr = dynamic_cast<CScrDoc*>(app->ScreenTemplate()->OpenDocumentFile("", true));
  ASSERT_TRUE(chr && scr);
  // Each recording window counts whole-window repaints in `all`, so the checks below show that one
  // confirmed sheet causes exactly one full repaint per view.
  test::RecordingWindow chrWindow, scrWindow;
  chr->Views().front()->SetHost(&chrWindow);
  scr->Views().front()->SetHost(&scrWindow);

  Answer(IDOK, [](COptionSheet& sheet) {
    // The sheet's thick-grid colour starts from the application's 0x00FF00 default, not from a
    // blank page.
    EXPECT_EQ(sheet.grid.colours[CGridPage::kThickGrid], 0x00FF00u) << "the sheet starts from the settings";
    sheet.grid.colours[CGridPage::kThickGrid] = 0x0000FF;
    sheet.grid.indicateRegion = true;
    sheet.animetion.size = 128;
    sheet.shortCut.keysZoom = false;
  });
  app->Execute(CCadApp::kCmdOption);

  // The four edits are live in the application right after OK, each through its own accessor.
  EXPECT_EQ(app->GridSetting().thickGrid, 0x0000FFu);
  EXPECT_TRUE(app->ViewOptions().showRegion);
  EXPECT_EQ(app->AnimationOptions().cellSize, 128);
  EXPECT_FALSE(app->ZKeyZooms());
  EXPECT_EQ(chrWindow.all, 1) << "character views repaint whole";
  EXPECT_EQ(scrWindow.all, 1) << "screen views repaint whole";
  // The hosts are detached before the local recording windows go out of scope at the end of the
  // test.
  chr->Views().front()->SetHost(nullptr);
  scr->Views().front()->SetHost(nullptr);

  // Nothing is written while the program runs; the values go to the store at exit.
  EXPECT_EQ(platform->Settings().GetString("Settings", "GridSeting"), "");
  // ExitInstance is what writes the store. The grid values are written as decimal, so the edited
  // 0x0000FF shows as 255 and the indicate-region flag as 1. In the animation string the size is
  // the second value, 128, and ZKeyMode is 0 because keysZoom was cleared.
  app->ExitInstance();
  EXPECT_EQ(platform->Settings().GetString("Settings", "GridSeting"), "255,32768,255,255,1,6,0,0,8");
  EXPECT_EQ(platform->Settings().GetString("Settings", "AnimetionSeting"), "4,128,1,2");
  EXPECT_EQ(platform->Settings().GetInt("Settings", "ZKeyMode", -1), 0);
}

// The sheet edits a copy: after Cancel the thick grid is still 0x00FF00 and the view is never
// repainted.
TEST_F(OptionCommand, CancelLeavesTheOldValuesInForce) {
  auto* chr = NewCharacterDocument();
  ASSERT_NE(chr, nullptr);
  test::RecordingWindow window;
  chr->Views().front()->SetHost(&window);
  Answer(IDCANCEL, [](COptionSheet& sheet) { sheet.grid.colours[CGridPage::kThickGrid] = 0x0000FF; });
  app->Execute(CCadApp::kCmdOption);
  EXPECT_EQ(app->GridSetting().thickGrid, 0x00FF00u);
  EXPECT_EQ(window.all, 0);
  chr->Views().front()->SetHost(nullptr);
}

// The main frame's host is swapped for the recorder so that rebuilds can be counted while the
// sheet is still open.
TEST_F(OptionCommand, ApplyRebuildsTheToolBarsBeforeOk) {
  ToolBarRecorder bars;
  app->GetMainFrame()->SetHost(&bars);
  // `this` is captured so the lambda can read the application's settings while the sheet is on
  // screen. Apply must already have stored the button page and rebuilt once.
  Answer(IDOK, [this, &bars](COptionSheet& sheet) {
    sheet.button.edit[2] = 0;  // "Pen"
    ASSERT_TRUE(sheet.Apply());
    EXPECT_EQ(bars.rebuilt, 1);
    EXPECT_EQ(app->Settings().editToolBar[2], 0);
  });
  app->Execute(CCadApp::kCmdOption);
  // With the button page already applied, OK finds nothing new for the tool bars, so the count
  // stays at 1.
  EXPECT_EQ(bars.rebuilt, 1) << "OK has nothing more for the tool bars";
  app->GetMainFrame()->SetHost(nullptr);
}

// With dynamic sizing off, a new character window takes the static size from the sheet. Its
// magnification of 7 becomes the new view's Zoom.
TEST_F(OptionCommand, TheNextWindowTakesTheStaticSize) {
  Answer(IDOK, [](COptionSheet& sheet) {
    sheet.window.dynamicSizing = false;
    sheet.window.windows[CDefaultWinPage::kCharacter][CDefaultWinPage::kZoom] = 7;
  });
  app->Execute(CCadApp::kCmdOption);
  auto* chr = NewCharacterDocument();
  ASSERT_NE(chr, nullptr);
  auto* view = dynamic_cast<CCadView*>(chr->Views().front());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Zoom(), 7);
}

TEST_F(OptionCommand, AnimationWindowsLayOutAgainAndObjEditorsRepaint) {
  // Choice 2 of the new-type dialog makes an Obj document. The static_cast relies on ID_FILE_NEW
  // showing that dialog first.
  platform->QueueDialog(IDOK, [](CDialogModel& m) { static_cast<CNewTypeDlg&>(m).selected = 2; });  // Obj
  app->Execute(ID_FILE_NEW);
  auto* doc = dynamic_cast<CObjDoc*>(app->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  CView* editor = app->GetMainFrame()->GetActiveView();
  // The animation command opens a CAnimeChildFrm for the active Obj document and makes it the
  // active frame.
  app->Execute(kCmdObjAnimation);
  auto* frame = dynamic_cast<CAnimeChildFrm*>(app->GetMainFrame()->GetActiveFrame());
  ASSERT_NE(frame, nullptr);
  CObjAnimeView* anime = frame->AnimeView();
  ASSERT_NE(anime, nullptr);
  test::RecordingWindow editorWindow, animeWindow;
  editor->SetHost(&editorWindow);
  anime->SetHost(&animeWindow);
  // The scroll extent is kept so the layout after the larger cell size (200) can be compared with
  // it.
  const CSize before = anime->Scroll().total;

  Answer(IDOK, [](COptionSheet& sheet) { sheet.animetion.size = 200; });
  app->Execute(CCadApp::kCmdOption);

  EXPECT_GT(anime->Scroll().total.cx, before.cx) << "the frames are laid out in larger cells";
  EXPECT_GE(animeWindow.all, 1);
  EXPECT_GE(editorWindow.all, 1);
  editor->SetHost(nullptr);
  anime->SetHost(nullptr);
}
