/*
 * Tests how CCadApp starts and how it dispatches files to open. Each test gets a fresh application
 * whose program folder and XDG_RUNTIME_DIR both point at its own temporary folder, so lock files
 * and settings never cross tests. Start hands the command line over and then calls InitInstance.
 * The tests cover template order, opening from the command line, the start-up failures, a second
 * copy, Alt held at start, dispatch by extension, the File Open filter and palette files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/CCadApp.h"
#include "chardata/CCharBank.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "framework/CDocTemplate.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "palette/CPaletteBarModel.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// A character file as the program saves it.
std::string WriteAcg(const std::string& dir, const std::string& name) {
  // The document is made and saved through the program's own code, so the file is in the format
  // the readers expect; a failure is recorded but the path is still returned.
  CCadDoc doc;
  EXPECT_TRUE(doc.CreateNew(2));
  std::string p = dir + "/" + name;
  EXPECT_TRUE(doc.OnSaveDocument(p));
  return p;
}

struct StartUp : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::TempFolder folder{"zq-app"};
  std::string dir = folder.Path();
  // Held by unique_ptr so ASecondCopyEndsSilently can release the first copy and keep it alive
  // while a second one starts.
  std::unique_ptr<CCadApp> app;

  void SetUp() override {
    // Each test has its own lock folder, so tests do not see each other's copies.
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    app = std::make_unique<CCadApp>();
    app->SetProgramFolder(dir);
  }
  // The arguments must be set before InitInstance, which reads them.
  bool Start(std::vector<std::string> args = {}) {
    app->SetCommandLine(std::move(args));
    return app->InitInstance();
  }
  size_t CharacterDocs() const { return app->CharacterTemplate()->Documents().size(); }
};

}  // namespace

TEST_F(StartUp, TemplatesComeInTheirFixedOrder) {
  ASSERT_TRUE(Start());
  // Three templates share the id 223, so each position is checked by index, not by lookup.
  const int ids[] = {221, 222, 223, 223, 223, 129, 231, 196};
  ASSERT_EQ(app->Templates().size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(app->Templates()[i]->ResourceId(), ids[i]) << i;
  EXPECT_EQ(app->CharacterTemplate()->DocString(),
            "ZQ-ZTR-CHARACTER\nCharacter\nCharacter\nCharacterFile (*.acg)\n.acg\nZQ-ZTR-CAD.ACG\nZQ-ZTR-CAD ACG");
  EXPECT_EQ(app->PaletteTemplate()->GetDocString(CDocTemplate::filterExt), ".dcl");
  ASSERT_NE(app->PreviewProject(), nullptr);
  EXPECT_EQ(app->PreviewProject()->GetPathName(), dir + "/ZQ-ZTR-CAD.DPW");
  EXPECT_TRUE(app->RecentFiles().empty());
  EXPECT_EQ(app->DragFormat(), "ZqcadDragData");
  EXPECT_TRUE(app->Started());
  // No file named: nothing open, no empty document.
  EXPECT_EQ(CharacterDocs(), 0u);
  EXPECT_TRUE(app->GetMainFrame()->Frames().empty());
}

TEST_F(StartUp, APathOnTheCommandLineOpensOneCharacterWindow) {
  std::string p = WriteAcg(dir, "A.ACG");
  ASSERT_TRUE(Start({p}));
  EXPECT_EQ(CharacterDocs(), 1u);
  EXPECT_EQ(app->GetMainFrame()->Frames().size(), 1u);
  EXPECT_NE(dynamic_cast<CCadDoc*>(app->GetActiveDocument()), nullptr);
}

TEST_F(StartUp, AFileThatCannotBeOpenedEndsStartUp) {
  // A path whose extension has no entry in the dispatch table fails silently, unlike a missing
  // .acg file, which is named in a message.
  EXPECT_FALSE(Start({dir + "/picture.bmp"}));  // not in the dispatch table: no message
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(StartUp, AMissingFileEndsStartUpWithTheNotFoundText) {
  EXPECT_FALSE(Start({dir + "/none.acg"}));
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/none.acg] is not found.\n");
}

TEST_F(StartUp, ASecondCopyEndsSilently) {
  ASSERT_TRUE(Start());
  // Released, not reset: the first copy stays alive, holding its lock, while the second tries to
  // start, and it is deleted only after that.
  CCadApp* first = app.release();
  {
    CCadApp second;
    second.SetProgramFolder(dir);
    EXPECT_FALSE(second.InitInstance());
    second.ExitInstance();
  }
  EXPECT_TRUE(platform->Messages().empty());
  delete first;
}

TEST_F(StartUp, AltHeldAtStartDeletesTheStoredSettings) {
  platform->Settings().WriteString("Settings", "EnvFile", "/x.env");
  // VK_MENU is the Alt key; the scripted platform reports it held while InitInstance runs.
  platform->SetKeyDown(VK_MENU, true);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app->AltAtStartup());
  EXPECT_FALSE(platform->Settings().HasValue("Settings", "EnvFile"));
}

TEST_F(StartUp, DispatchFollowsTheExtension) {
  ASSERT_TRUE(Start());
  std::string p = WriteAcg(dir, "b.acg");
  CDocument* first = app->OpenDocumentFile(p);
  ASSERT_NE(first, nullptr);
  // The same path again (any case): the open document, no second window.
  std::string upper = dir + "/B.ACG";
  // Path comparison ignores case, so "B.ACG" finds the document opened as "b.acg".
  EXPECT_EQ(app->OpenDocumentFile(upper), first);
  EXPECT_EQ(CharacterDocs(), 1u);
  EXPECT_EQ(app->GetMainFrame()->Frames().size(), 1u);

  platform->ClearMessages();
  EXPECT_EQ(app->OpenDocumentFile(dir + "/x.bmp"), nullptr);
  // The dot lies in the folder name, not the file name, so this path has no extension and is not
  // dispatched.
  EXPECT_EQ(app->OpenDocumentFile(dir + ".v2/file"), nullptr);
  EXPECT_EQ(app->OpenDocumentFile(dir + "/noextension"), nullptr);
  EXPECT_TRUE(platform->Messages().empty());

  // A project file that is not there is named as not found; the project stays, no window.
  platform->ClearMessages();
  // The failed project open leaves the character window from above as the only frame.
  EXPECT_EQ(app->OpenDocumentFile(dir + "/thing.dpw"), nullptr);
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/thing.dpw] is not found.\n");
  EXPECT_EQ(app->GetMainFrame()->Frames().size(), 1u);
}

TEST_F(StartUp, FileOpenTakesOnlyTheProgramsExtensions) {
  ASSERT_TRUE(Start());
  std::string p = WriteAcg(dir, "c.acg");
  // QueueFile gives the next File Open dialog its answer; a .bmp is refused even though the dialog
  // returned it.
  platform->QueueFile(dir + "/c.bmp");
  app->Execute(ID_FILE_OPEN);
  EXPECT_EQ(CharacterDocs(), 0u);
  EXPECT_EQ(platform->FileRequests().back().filter, "ZTR files (*.acg;*.asc;*.aob;*.acl)|*.acg;*.asc;*.aob;*.acl||");
  platform->QueueFile(p);
  app->Execute(ID_FILE_OPEN);
  EXPECT_EQ(CharacterDocs(), 1u);
}

TEST_F(StartUp, PaletteFilesOpenIntoTheBarWithoutAWindow) {
  ASSERT_TRUE(Start());
  // A ".col" of 512 bytes: 256 colour words.
  Bytes col(512, 0);
  col[2] = 0x1F;  // entry 1 red
  ASSERT_TRUE(WriteFileAtomic(dir + "/warm.col", col));
  CDocument* pal = app->OpenDocumentFile(dir + "/warm.col");
  ASSERT_NE(pal, nullptr);
  EXPECT_TRUE(app->GetMainFrame()->Frames().empty());
  EXPECT_EQ(app->PaletteTemplate()->Documents().size(), 1u);
  // New character documents take the current palette.
  EXPECT_EQ(app->CurrentPalettePath(), pal->GetPathName());
}
