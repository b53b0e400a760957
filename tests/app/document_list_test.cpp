// The document list bar's model: which open documents it lists, with which file name and
// image, that entry k always names path k, renames, and that a click brings its own document
// to the front, also when two files share one name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "StartedAppTest.h"
#include "app/CDocumentListModel.h"
#include "charedit/CCadDoc.h"
#include "framework/CDocTemplate.h"
#include "framework/CMainFrame.h"
#include "obj/CObjDoc.h"
#include "screen/CScrDoc.h"

using namespace zq;

namespace {

TEST(DocumentListModel, RefreshListsOurKindsWithTheirFileNamesAndImages) {
  CDocumentListModel m;
  m.Refresh({"/w/a.acg", "/w/b.ASC", "/w/pal.acl", "", "/w/x/c.Aob", "C:\\data\\d.acg", "/w/noext"});
  const std::vector<std::string> paths{"/w/a.acg", "/w/b.ASC", "/w/x/c.Aob", "C:\\data\\d.acg"};
  EXPECT_EQ(m.Paths(), paths);
  ASSERT_EQ(m.Entries().size(), 4u);
  const struct {
    const char* text;
    int image;
  } want[] = {{"a.acg", 0}, {"b.ASC", 1}, {"c.Aob", 2}, {"d.acg", 0}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(m.Entries()[k].text, want[k].text) << k;
    EXPECT_EQ(m.Entries()[k].image, want[k].image) << k;
  }
  // A second refresh starts from an empty list.
  m.Refresh({"/w/z.aob"});
  ASSERT_EQ(m.Entries().size(), 1u);
  EXPECT_EQ(m.Paths(), std::vector<std::string>{"/w/z.aob"});
}

// Rename compares paths without regard to case and rewrites every equal entry. The change handler
// runs once for a rename that changed something and not at all for one that changed nothing.
TEST(DocumentListModel, RenameFollowsEveryEqualPathWithoutRegardToCase) {
  CDocumentListModel m;
  int changes = 0;
  m.SetChangeHandler([&] { ++changes; });
  m.Refresh({"/w/a.acg", "/w/b.asc", "/w/A.ACG"});
  // Reset after Refresh so that only calls made by Rename are counted.
  changes = 0;
  m.Rename("/W/a.acg", "/v/new.acg");
  EXPECT_EQ(m.Paths(), (std::vector<std::string>{"/v/new.acg", "/w/b.asc", "/v/new.acg"}));
  EXPECT_EQ(m.Entries()[0].text, "new.acg");
  EXPECT_EQ(m.Entries()[2].text, "new.acg");
  EXPECT_EQ(m.Entries()[1].text, "b.asc");
  EXPECT_EQ(changes, 1);
  m.Rename("/w/none.acg", "/w/other.acg");
  EXPECT_EQ(changes, 1) << "nothing renamed, nothing to redraw";
}

// Refresh drops notes.txt, which leaves a.acg at 0 and b.asc at 1. Activate(1) therefore passes
// b.asc, while -1 and the out-of-range 2 pass nothing.
TEST(DocumentListModel, ActivationPassesTheEntrysPathAndIgnoresOtherIndices) {
  CDocumentListModel m;
  std::vector<std::string> activated;
  m.SetActivator([&](const std::string& p) { activated.push_back(p); });
  m.Refresh({"/w/a.acg", "/w/notes.txt", "/w/b.asc"});
  m.Activate(1);
  m.Activate(-1);
  m.Activate(2);
  EXPECT_EQ(activated, std::vector<std::string>{"/w/b.asc"});
}

// Fixture that writes real files of each kind into subfolders of the test folder. Dir ignores
// mkdir's result, so asking for an existing subfolder is fine.
struct DocumentListApp : test::StartedAppTest {
  DocumentListApp() : StartedAppTest("zq-doclist") {}

  std::string Dir(const std::string& sub) {
    const std::string d = folder.Dir().string() + "/" + sub;
    ::mkdir(d.c_str(), 0755);
    return d;
  }
  std::string WriteAcg(const std::string& path) {
    CCadDoc doc;
    EXPECT_TRUE(doc.CreateNew(2));
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return path;
  }
  std::string WriteAsc(const std::string& path) {
    CScrDoc doc;
    doc.CreateNew();
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return path;
  }
  std::string WriteAob(const std::string& path) {
    CObjDoc doc;
    doc.InitNew();
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return path;
  }
  // The file names the bar shows, in entry order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : app->DocumentList().Entries()) names.push_back(e.text);
    return names;
  }
};

// Entries are grouped character, screen, OBJ whatever the opening order. Closing a document
// removes both its entry and its path.
TEST_F(DocumentListApp, ListsCharactersScreensAndObjsInThatOrderAndFollowsClosing) {
  const std::string d = Dir("w");
  // Opened out of kind order: the list still goes character, screen, OBJ.
  ASSERT_NE(app->OpenDocumentFile(WriteAob(d + "/walk.aob")), nullptr);
  ASSERT_NE(app->OpenDocumentFile(WriteAsc(d + "/map.asc")), nullptr);
  CDocument* chars = app->OpenDocumentFile(WriteAcg(d + "/hero.acg"));
  ASSERT_NE(chars, nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"hero.acg", "map.asc", "walk.aob"}));
  const auto& entries = app->DocumentList().Entries();
  EXPECT_EQ(entries[0].image, CDocumentListModel::kImageCharacter);
  EXPECT_EQ(entries[1].image, CDocumentListModel::kImageScreen);
  EXPECT_EQ(entries[2].image, CDocumentListModel::kImageObj);

  chars->OnCloseDocument();
  EXPECT_EQ(Names(), (std::vector<std::string>{"map.asc", "walk.aob"}));
  EXPECT_EQ(app->DocumentList().Paths(), (std::vector<std::string>{d + "/map.asc", d + "/walk.aob"}));
}

// Both entries read same.acg, but each index keeps its own path, so activating it brings forward
// its own document. The document opened last starts out active.
TEST_F(DocumentListApp, TwoFilesOfOneNameEachActivateTheirOwnDocument) {
  CDocument* first = app->OpenDocumentFile(WriteAcg(Dir("one") + "/same.acg"));
  CDocument* second = app->OpenDocumentFile(WriteAcg(Dir("two") + "/same.acg"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(Names(), (std::vector<std::string>{"same.acg", "same.acg"}));
  ASSERT_EQ(app->GetActiveDocument(), second);
  app->DocumentList().Activate(0);
  EXPECT_EQ(app->GetActiveDocument(), first);
  app->DocumentList().Activate(1);
  EXPECT_EQ(app->GetActiveDocument(), second);
}

// Activation also reaches screen and OBJ documents, not only character documents.
TEST_F(DocumentListApp, AScreenAndAnObjAreBroughtToTheFrontByTheirEntries) {
  const std::string d = Dir("w");
  CDocument* screen = app->OpenDocumentFile(WriteAsc(d + "/map.asc"));
  CDocument* obj = app->OpenDocumentFile(WriteAob(d + "/walk.aob"));
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(obj, nullptr);
  app->DocumentList().Activate(0);
  EXPECT_EQ(app->GetActiveDocument(), screen);
  app->DocumentList().Activate(1);
  EXPECT_EQ(app->GetActiveDocument(), obj);
}

// Saving under a new name changes both the shown name and the stored path.
TEST_F(DocumentListApp, AFileSavedUnderANewNameShowsItsNewName) {
  const std::string d = Dir("w");
  CDocument* doc = app->OpenDocumentFile(WriteAcg(d + "/old.acg"));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->OnSaveDocument(d + "/new.acg"));
  EXPECT_EQ(Names(), std::vector<std::string>{"new.acg"});
  EXPECT_EQ(app->DocumentList().Paths(), std::vector<std::string>{d + "/new.acg"});
}

// The bar starts shown. The command toggles it, the menu check follows its state, and the command
// stays enabled while the bar is hidden.
TEST_F(DocumentListApp, TheCommandShowsAndHidesTheBar) {
  ASSERT_TRUE(app->DocumentList().Shown());
  EXPECT_TRUE(app->Update(CCadApp::kCmdDocumentList).Checked());
  app->Execute(CCadApp::kCmdDocumentList);
  EXPECT_FALSE(app->DocumentList().Shown());
  EXPECT_FALSE(app->Update(CCadApp::kCmdDocumentList).Checked());
  EXPECT_TRUE(app->Update(CCadApp::kCmdDocumentList).Enabled());
  app->Execute(CCadApp::kCmdDocumentList);
  EXPECT_TRUE(app->DocumentList().Shown());
}

}  // namespace
