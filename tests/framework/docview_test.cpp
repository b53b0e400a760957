/*
 * Tests for a document and view framework. A CDocTemplate is built from a seven-field document
 * string and three factories, one each for documents, frames and views. Opening a file makes a
 * document, a frame and a view inside the main frame, which reports to an IFrameHost. Commands and
 * update requests are routed through view, document, frame, main frame and application. A
 * ScopedScriptedPlatform replaces message boxes and file dialogs with queued answers, so closing
 * and save-as prompts can be driven and inspected. The file also covers the window placement
 * string and the platform's default answers.
 */
#include <gtest/gtest.h>

#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CDrawContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CPlacement.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"

using namespace zq;

namespace {

// OnOpenDocument returns openOk, so the factory can make an open fail. A save counts itself and
// clears the modified flag. Command 1000 and update 1001 are answered here; anything else goes to
// the base class.
struct TestDoc : CDocument {
  bool openOk = true;
  int saves = 0;
  bool OnOpenDocument(const std::string&) override { return openOk; }
  bool OnSaveDocument(const std::string&) override {
    ++saves;
    SetModifiedFlag(false);
    return true;
  }
  bool OnCommand(int id) override {
    if (id == 1000) {
      handled = "doc";
      return true;
    }
    return CDocument::OnCommand(id);
  }
  bool OnUpdateCommand(CCmdUI& ui) override {
    if (ui.Id() == 1001) {
      ui.SetCheck(true);
      return true;
    }
    return CDocument::OnUpdateCommand(ui);
  }
  std::string handled;
};

// OnUpdate records each hint in order; only command 2000 is claimed.
struct TestView : CView {
  std::vector<int> hints;
  void OnUpdate(CView*, int hint, const void*) override { hints.push_back(hint); }
  void OnDraw(CDrawContext&) override {}
  bool OnCommand(int id) override { return id == 2000; }
};

// Logs each frame notification as a string, with title changes including the new title.
struct Host : IFrameHost {
  std::vector<std::string> log;
  void FrameCreated(CFrameWnd*) override { log.push_back("created"); }
  void FrameDestroying(CFrameWnd*) override { log.push_back("destroying"); }
  void FrameActivated(CFrameWnd*) override { log.push_back("activated"); }
  void FrameTitleChanged(CFrameWnd* f) override { log.push_back("title " + f->GetTitle()); }
};

struct Fixture : ::testing::Test {
  ScopedScriptedPlatform platform;
  Host host;  // outlives the application, which reports to it while closing
  CWinApp app;
  CDocTemplate* tpl = nullptr;
  bool failNextOpen = false;

  void SetUp() override {
    app.LoadStdProfileSettings(16);
    auto main = std::make_unique<CMainFrame>();
    main->SetHost(&host);
    app.SetMainFrame(std::move(main));
    // The fields of the document string are separated by '\n'. The document factory reads
    // failNextOpen when it runs, so setting the flag affects only documents made afterwards.
    tpl = app.AddDocTemplate(std::make_unique<CDocTemplate>(
        221, "Title\nThing\nThingNew\nThingFile (*.thg)\n.thg\nZQ.THG\nZQ THG",
        [this] {
          auto d = std::make_unique<TestDoc>();
          d->openOk = !failNextOpen;
          return d;
        },
        [] { return std::make_unique<CFrameWnd>(); }, [] { return std::make_unique<TestView>(); }));
  }
};

}  // namespace

TEST_F(Fixture, DocumentStringHasSevenFields) {
  EXPECT_EQ(tpl->GetDocString(CDocTemplate::windowTitle), "Title");
  EXPECT_EQ(tpl->GetDocString(CDocTemplate::fileNewName), "ThingNew");
  EXPECT_EQ(tpl->GetDocString(CDocTemplate::filterExt), ".thg");
  EXPECT_EQ(tpl->GetDocString(CDocTemplate::regFileTypeName), "ZQ THG");
}

TEST_F(Fixture, OpeningMakesOneFrameWithOneViewAndActivatesIt) {
  // The title is the file's name without its directory. The open adds one recent file, and
  // FindDocument matches the path without regard to case.
  CDocument* doc = tpl->OpenDocumentFile("/tmp/a.thg");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "a.thg");
  ASSERT_EQ(app.GetMainFrame()->Frames().size(), 1u);
  EXPECT_EQ(app.GetMainFrame()->GetActiveDocument(), doc);
  EXPECT_EQ(doc->Views().size(), 1u);
  ASSERT_EQ(app.RecentFiles().size(), 1u);
  EXPECT_EQ(tpl->FindDocument("/TMP/A.THG"), doc);
  EXPECT_EQ(host.log.front(), "created");
}

TEST_F(Fixture, AFailedOpenLeavesNoDocumentAndNoWindow) {
  failNextOpen = true;
  EXPECT_EQ(tpl->OpenDocumentFile("/tmp/a.thg"), nullptr);
  EXPECT_TRUE(tpl->Documents().empty());
  EXPECT_TRUE(app.GetMainFrame()->Frames().empty());
}

// 2000 is claimed by the view and 1000 by the document, further along the route. An id no handler
// claims returns false.
TEST_F(Fixture, CommandsRouteViewDocumentFrameMainApp) {
  auto* doc = static_cast<TestDoc*>(tpl->OpenDocumentFile("/tmp/a.thg"));
  EXPECT_TRUE(app.Execute(2000));  // the view
  EXPECT_TRUE(app.Execute(1000));  // the document
  EXPECT_EQ(doc->handled, "doc");
  EXPECT_FALSE(app.Execute(4242));
  EXPECT_TRUE(app.Update(1001).Checked());
  // An update request that no handler answers comes back disabled.
  EXPECT_FALSE(app.Update(4242).Enabled());  // nobody handles it: disabled
}

TEST_F(Fixture, UpdateAllViewsSkipsTheSender) {
  auto* doc = tpl->OpenDocumentFile("/tmp/a.thg");
  // A second window on the same document adds a second view, so the sender can be told apart from
  // another listener.
  tpl->OpenNewWindow(doc);
  ASSERT_EQ(doc->Views().size(), 2u);
  auto* first = static_cast<TestView*>(doc->Views()[0]);
  auto* second = static_cast<TestView*>(doc->Views()[1]);
  first->hints.clear();
  second->hints.clear();
  doc->UpdateAllViews(first, 9);
  EXPECT_TRUE(first->hints.empty());
  EXPECT_EQ(second->hints, std::vector<int>{9});
}

// Closing the only frame of a modified document asks to save it. IDCANCEL keeps the frame and the
// document. IDNO closes both without saving.
TEST_F(Fixture, ClosingTheLastWindowAsksToSaveAndCloses) {
  auto* doc = static_cast<TestDoc*>(tpl->OpenDocumentFile("/tmp/a.thg"));
  doc->SetModifiedFlag(true);
  CFrameWnd* frame = app.GetMainFrame()->GetActiveFrame();
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(app.GetMainFrame()->CloseFrame(frame));
  EXPECT_EQ(platform->LastMessage(), "Save changes to /tmp/a.thg?");
  EXPECT_EQ(tpl->Documents().size(), 1u);
  platform->QueueAnswer(IDNO);
  EXPECT_TRUE(app.GetMainFrame()->CloseFrame(frame));
  EXPECT_TRUE(tpl->Documents().empty());
  EXPECT_TRUE(app.GetMainFrame()->Frames().empty());
}

TEST_F(Fixture, SaveAsAsksForANameAndAddsTheExtension) {
  // An empty path makes a new, untitled document, named "Thing1".
  auto* doc = static_cast<TestDoc*>(tpl->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Thing1");
  // With no path yet, saving asks for a file name. The queued name lacks the extension, so ".thg"
  // is appended. The dialog filter is built from the filter name and extension fields.
  platform->QueueFile("/tmp/zq-new");
  EXPECT_TRUE(doc->DoFileSave());
  EXPECT_EQ(doc->GetPathName(), "/tmp/zq-new.thg");
  EXPECT_EQ(platform->FileRequests().back().filter, "ThingFile (*.thg)|*.thg||");
  // An empty queued name is a cancelled dialog, so the save fails.
  platform->QueueFile("");  // cancelled
  EXPECT_FALSE(doc->DoSave(""));
}

TEST(Placement, FourteenNumbersRoundTrip) {
  CPlacement p;
  p.showCmd = 3;
  p.left = 10;
  p.top = 20;
  p.right = 400;
  p.bottom = 300;
  p.scrollX = 8;
  p.scrollY = 16;
  p.zoom = 4;
  p.grid = 1;
  std::string s = p.ToString();
  // Fourteen comma-separated numbers, with the values set above in positions 2 and 7 through 14.
  // Parse accepts exactly fourteen: three numbers or fifteen are refused.
  EXPECT_EQ(s, "0,3,-1,-1,-1,-1,10,20,400,300,8,16,4,1");
  CPlacement back;
  ASSERT_TRUE(CPlacement::Parse(s, back));
  EXPECT_EQ(back.ToArray(), p.ToArray());
  EXPECT_FALSE(CPlacement::Parse("1,2,3", back));
  EXPECT_FALSE(CPlacement::Parse(s + ",5", back));
}

// The queued IDYES answers the first box. Once the queue is empty, a yes/no/cancel box gets
// IDCANCEL and a yes/no box gets IDNO. Every box is recorded with its caption.
TEST(ScriptedPlatform, AnswersFromItsQueueThenTheSafeChoice) {
  ScopedScriptedPlatform p;
  p->QueueAnswer(IDYES);
  EXPECT_EQ(ShowMessage("q", MB_YESNOCANCEL), IDYES);
  EXPECT_EQ(ShowMessage("q", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(ShowMessage("q", MB_YESNO), IDNO);
  EXPECT_EQ(p->Messages().size(), 3u);
  EXPECT_EQ(p->Messages()[0].caption, "ZQ-ZTR-CHARACTER");
}
