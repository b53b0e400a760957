// The OBJ windows in the application: File New, opening and importing into editor frames, the
// commands and update rules that reach the active OBJ editor or animation window, the windows
// opened from them on the same document, and the broadcasts OBJ documents follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "StartedAppTest.h"
#include "app/CCadApp.h"
#include "app/CNewTypeDlg.h"
#include "framework/CDocTemplate.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjDoc.h"
#include "obj/CObjFrame.h"
#include "obj/CObjImportDlg.h"
#include "obj/CObjListChildFrm.h"
#include "obj/CObjView.h"
#include "obj/ObjCommandIds.h"
#include "obj/SizeCode.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

struct ObjApp : test::StartedAppTest {
  ObjApp() : StartedAppTest("zq-objapp") {}
  std::string dir = folder.Path();
  CMainFrame& Main() { return *app->GetMainFrame(); }
  // File New with the type at `choice` (Character, Screen, Obj, Palette).
  CDocument* FileNew(int choice) {
    platform->QueueDialog(IDOK, [choice](CDialogModel& m) { static_cast<CNewTypeDlg&>(m).selected = choice; });
    app->Execute(ID_FILE_NEW);
    return Main().GetActiveDocument();
  }
  CObjView* Editor() { return dynamic_cast<CObjView*>(Main().GetActiveView()); }
  static ObjEntry Entry(int charNo, int x, int y) {
    ObjEntry e;
    e.charNo = uint16_t(charNo);
    e.x = x;
    e.y = y;
    e.sizeCode = SizeCode::Make(0, 0).value;
    return e;
  }
};

}  // namespace

TEST_F(ObjApp, FileNewOpensAnEditorAndEveryKindSharesOneRunningNumber) {
  CDocument* first = FileNew(2);
  ASSERT_NE(dynamic_cast<CObjDoc*>(first), nullptr);
  EXPECT_NE(dynamic_cast<CObjFrame*>(Main().GetActiveFrame()), nullptr);
  EXPECT_EQ(Main().GetActiveFrame()->GetTitle(), "Obj[ZQ-ZTR-CAD1.AOB]");
  EXPECT_EQ(FileNew(1)->GetPathName(), "ZQ-ZTR-CAD2.ASC");
  EXPECT_EQ(FileNew(2)->GetPathName(), "ZQ-ZTR-CAD3.AOB");
  EXPECT_EQ(app->ObjDocuments().size(), 2u);
  // The animation and thumbnail types keep no documents of their own.
  EXPECT_TRUE(app->AnimeTemplate()->Documents().empty());
  EXPECT_TRUE(app->ObjListTemplate()->Documents().empty());
}

TEST_F(ObjApp, CommandsReachTheActiveEditorByTheirRules) {
  auto* doc = dynamic_cast<CObjDoc*>(FileNew(2));
  ASSERT_NE(doc, nullptr);
  CObjView* view = Editor();
  ASSERT_NE(view, nullptr);
  doc->AppendEntry(0, Entry(1, 0, 0), 0, 0);
  doc->AppendEntry(0, Entry(2, 8, 0), 0, 0);
  view->SelectionFromFlags();
  view->ClearSelection();
  ASSERT_TRUE(view->Selection().Empty());

  struct Rule {
    int id;
    bool withoutSelection, withSelection;
  };
  const Rule rules[] = {
      {ID_EDIT_COPY, false, true},
      {ID_EDIT_CUT, false, false},  // the OBJ editor does not cut
      {kCmdObjDelete, false, true},
      {kCmdObjFlipHorizontal, false, true},
      {kCmdObjPalette0 + 3, false, true},
      {kCmdObjVerticalSize8 + 2, false, true},
      {ID_EDIT_PASTE, false, false},  // nothing on the clipboard yet
      {kCmdObjSelectAll, true, true},
      {kCmdObjAddSequence, true, true},
      {kCmdObjAnimation, true, true},
      {kCmdObjShowList, true, true},
      {kToolPen, false, false},
      {kToolMark, true, true},
      {kToolPalette, true, true},
      {CCadApp::kCmdCharacterNumberChange, true, true},
      {CCadApp::kCmdCharacterChange, true, true},
      {CCadApp::ID_IMPORT_OBJ, true, true},
  };
  for (const Rule& r : rules) EXPECT_EQ(app->Update(r.id).Enabled(), r.withoutSelection) << r.id;
  app->Execute(kCmdObjSelectAll);
  EXPECT_EQ(view->Selection().Count(), 2);
  for (const Rule& r : rules) EXPECT_EQ(app->Update(r.id).Enabled(), r.withSelection) << r.id;

  // Copy, Delete, Undo, Redo and Paste, each through the application.
  app->Execute(ID_EDIT_COPY);
  EXPECT_TRUE(platform->GetClipboard().HasFormat(CObjClipboard::kFormatObjData));
  EXPECT_TRUE(app->Update(ID_EDIT_PASTE).Enabled());
  app->Execute(kCmdObjDelete);
  EXPECT_EQ(doc->Sequence(0).count, 0);
  ASSERT_TRUE(app->Update(ID_EDIT_UNDO).Enabled());
  app->Execute(ID_EDIT_UNDO);
  EXPECT_EQ(doc->Sequence(0).count, 2);
  ASSERT_TRUE(app->Update(ID_EDIT_REDO).Enabled());
  app->Execute(ID_EDIT_REDO);
  EXPECT_EQ(doc->Sequence(0).count, 0);
  app->Execute(ID_EDIT_PASTE);
  EXPECT_EQ(doc->Sequence(0).count, 2);
  EXPECT_EQ(view->Selection().Count(), 2);

  // A drawing tool ends the selection; Mark does not.
  app->ChooseTool(kToolMark);
  EXPECT_EQ(view->Selection().Count(), 2);
  app->ChooseTool(kToolPen);
  EXPECT_TRUE(view->Selection().Empty());
  EXPECT_EQ(app->EffectiveTool(), kToolMark);
}

TEST_F(ObjApp, AnimationAndThumbnailWindowsShowTheSameDocument) {
  auto* doc = dynamic_cast<CObjDoc*>(FileNew(2));
  ASSERT_NE(doc, nullptr);
  CFrameWnd* editor = Main().GetActiveFrame();
  app->Execute(kCmdObjAnimation);
  auto* anime = dynamic_cast<CAnimeChildFrm*>(Main().GetActiveFrame());
  ASSERT_NE(anime, nullptr);
  EXPECT_EQ(anime->GetDocument(), doc);
  EXPECT_EQ(app->ObjDocuments().size(), 1u);

  // The animation window's rules: no undo; cut copies then deletes; paste takes it back.
  EXPECT_FALSE(app->Update(ID_EDIT_UNDO).Enabled());
  EXPECT_FALSE(app->Update(ID_EDIT_REDO).Enabled());
  EXPECT_TRUE(app->Update(ID_EDIT_CUT).Enabled());
  EXPECT_FALSE(app->Update(ID_EDIT_PASTE).Enabled());
  app->Execute(ID_EDIT_CUT);
  EXPECT_EQ(doc->Animes()[0].FrameCount(), 0);
  ASSERT_TRUE(app->Update(ID_EDIT_PASTE).Enabled());
  app->Execute(ID_EDIT_PASTE);
  EXPECT_EQ(doc->Animes()[0].FrameCount(), 1);

  // "OBJWindow" goes back and forth between the two windows without making new ones.
  const size_t frames = Main().Frames().size();
  app->Execute(kCmdObjWindow);
  EXPECT_EQ(Main().GetActiveFrame(), editor);
  app->Execute(kCmdObjWindow);
  EXPECT_EQ(Main().GetActiveFrame(), anime);
  EXPECT_EQ(Main().Frames().size(), frames);

  // The object-list command opens the thumbnails once, then brings them to the front.
  Main().ActivateFrame(editor);
  app->Execute(kCmdObjShowList);
  CFrameWnd* list = Main().GetActiveFrame();
  ASSERT_NE(dynamic_cast<CObjListChildFrm*>(list), nullptr);
  Main().ActivateFrame(editor);
  app->Execute(kCmdObjShowList);
  EXPECT_EQ(Main().GetActiveFrame(), list);
  EXPECT_EQ(Main().Frames().size(), frames + 1);

  // A frame closed later goes once the timer runs, the document stays with the others.
  app->CloseFrameLater(list);
  EXPECT_EQ(Main().Frames().size(), frames + 1);
  platform->FireTimers();
  EXPECT_EQ(Main().Frames().size(), frames);
  app->CloseFrameLater(anime);
  Main().CloseFrame(anime);  // gone another way first: the timer finds nothing to do
  platform->FireTimers();
  EXPECT_EQ(Main().Frames().size(), frames - 1);
  EXPECT_EQ(app->ObjDocuments().size(), 1u);
}

TEST_F(ObjApp, AobFilesOpenOnceAndFollowRenamedCharacterFiles) {
  const std::string path = dir + "/walk.aob";
  {
    CObjDoc doc;
    doc.InitNew();
    doc.AppendEntry(0, Entry(3, 4, 5), 0, 0);
    doc.SetLink(dir + "/old.acg");
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }
  platform->ClearMessages();
  auto* doc = dynamic_cast<CObjDoc*>(app->OpenDocumentFile(path));
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(dynamic_cast<CObjFrame*>(Main().GetActiveFrame()), nullptr);
  EXPECT_EQ(doc->Sequence(0).count, 1);
  EXPECT_EQ(app->OpenDocumentFile(dir + "/WALK.AOB"), doc);
  EXPECT_EQ(Main().Frames().size(), 1u);
  // The linked character file is missing: whatever its message, it is not the old refusal.
  for (const auto& m : platform->Messages()) EXPECT_EQ(m.text.find("not supported"), std::string::npos) << m.text;

  app->FileRenamed(dir + "/OLD.acg", dir + "/new.acg");
  EXPECT_EQ(doc->Link(), dir + "/new.acg");
  app->FileRenamed(dir + "/other.acg", dir + "/x.acg");
  EXPECT_EQ(doc->Link(), dir + "/new.acg");
}

TEST_F(ObjApp, ImportReadsALegacyFileIntoANewEditor) {
  // A 9232-byte file with one used cell: character 5, palette 1, at (0x20, 0x10).
  const std::string legacy = dir + "/old.obj";
  {
    std::string bytes(9232, '\0');
    bytes[0] = 5;
    bytes[1] = char(0x81);
    bytes[2] = 0x10;
    bytes[3] = 0x20;
    std::ofstream(legacy, std::ios::binary) << bytes;
  }
  platform->QueueDialog(IDCANCEL);
  EXPECT_EQ(app->OnImportObj(), nullptr);
  EXPECT_TRUE(app->ObjDocuments().empty());

  platform->QueueDialog(IDOK, [&](CDialogModel& m) {
    auto& dlg = static_cast<CObjImportDlg&>(m);
    dlg.objPath = legacy;
    dlg.AddCharacter(dir + "/chars.acg");
  });
  app->Execute(CCadApp::ID_IMPORT_OBJ);
  ASSERT_EQ(app->ObjDocuments().size(), 1u);
  CObjDoc* doc = app->ObjDocuments().front();
  EXPECT_EQ(doc->GetPathName(), dir + "/old.aob");
  EXPECT_EQ(doc->Link(), dir + "/chars.acg");
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(doc->Sequence(0).count, 1);
  EXPECT_EQ(doc->Sequence(0).entries[0].x, 0x20);
  EXPECT_EQ(Main().GetActiveDocument(), doc);
  EXPECT_NE(dynamic_cast<CObjFrame*>(Main().GetActiveFrame()), nullptr);

  // A file of no known layout leaves no document behind.
  std::ofstream(dir + "/bad.obj", std::ios::binary) << std::string(100, '\0');
  platform->QueueDialog(IDOK, [&](CDialogModel& m) { static_cast<CObjImportDlg&>(m).objPath = dir + "/bad.obj"; });
  EXPECT_EQ(app->OnImportObj(), nullptr);
  EXPECT_EQ(app->ObjDocuments().size(), 1u);
}
