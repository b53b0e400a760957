// The working set: the ".env" text written and scanned, the commands that open, save and
// close it, and the documents and windows that come back at the next start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/CCadApp.h"
#include "app/CEnvironmentFile.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "common/PathRules.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSettingsStore.h"
#include "obj/CObjDoc.h"
#include "palette/CPaletteBarModel.h"
#include "screen/CScrDoc.h"
#include "support/NewDocumentFiles.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

// Reads the whole file in binary mode so "\r\n" and embedded bytes reach the test unchanged; a
// missing file gives an empty string, since the stream simply yields nothing.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Builds a 300 x 200 placement at (left, top) with a fixed scroll of (8, 16); e.g. Place(10, 20,
// 3, 1) gives right 310 and bottom 220, which is why the expected view line below reads
// "10,20,310,220,8,16,3,1".
CPlacement Place(int left, int top, int zoom, int grid) {
  CPlacement p;
  p.left = left;
  p.top = top;
  p.right = left + 300;
  p.bottom = top + 200;
  p.scrollX = 8;
  p.scrollY = 16;
  p.zoom = zoom;
  p.grid = grid;
  return p;
}

// ---------------------------------------------------------------------------------------------
// The text

TEST(EnvironmentText, WritesTheFiveGroupsByteForByte) {
  // Only a few preview slots are set; every other slot must still be written with its default, so
  // the expected text pins the full layout and key order of all five groups.
  CEnvironmentFile::Content c;
  c.characters = {"/w/a b.acg", "/w/c.acg"};
  c.screens = {"/w/s.asc"};
  c.objs = {"/w/o.aob"};
  c.preview.workingDirectory = "/w/my work";
  c.preview.characterSources[0] = "/w/a b.acg";
  c.preview.screenSources[1] = "/w/s.asc";
  c.preview.bgEnabled[1] = 1;
  c.preview.objSources[0] = "/w/o.aob";
  c.preview.objNumbers[0] = 7;
  c.preview.bgPalette = "/w/p.acl";
  c.preview.bgMode = 1;
  c.preview.window1 = {1, 2, 3, 4};
  // Two views of one file get indexes 0 and 1, written straight after the path as "a b.acg0" and
  // "a b.acg1".
  c.characterViews = {{"/w/a b.acg", 0, Place(10, 20, 3, 1)}, {"/w/a b.acg", 1, Place(40, 50, 4, 0)}};
  c.screenViews = {{"/w/s.asc", 0, Place(5, 6, 2, 1)}};
  c.objViews = {{"/w/o.aob", 0, Place(7, 8, 5, 0)}};
  const std::string expected =
      "Gr:Character {\n\tCf:/w/a b.acg\n\tCf:/w/c.acg\n}\n"
      "Gr:Screen {\n\tSf:/w/s.asc\n}\n"
      "Gr:Object {\n\tOf:/w/o.aob\n}\n"
      "Gr:PreviewSetting {\n"
      "\tWd:/w/my work\n"
      "\tC0:/w/a b.acg/0\n\tC1:/1\n\tC2:/2\n\tC3:/3\n\tC4:\n"
      "\tS0:/28,0\n\tS1:/w/s.asc/29,1\n\tS2:/30,0\n\tS3:/31,0\n"
      "\tO0:/w/o.aob/7,0\n\tO1:/0,0\n\tO2:/0,0\n\tO3:/0,0\n"
      "\tCb:/w/p.acl\n\tCo:\n\tBm:1\n\tPr:0,0,0,0\n\tMs:0,0,0,0,0,0,0,0\n"
      "\tOw:0,0,0,0,0,0\n\tP1:0,0,0,0,0,0\n\tP2:0,0,0,0,0,0\n"
      "\tW0:0,0,0,0,0,0,0,0,0,0,0,0\n\tW1:0,0,0,0,0,0\n\tCw:0,0,0\n\tCe:0,0,0,0\n"
      "\tWn:0,0,0,0,1,2,3,4\n"
      "}\n"
      "En:Viewlist {\n"
      "\tCv:/w/a b.acg0/0,1,-1,-1,-1,-1,10,20,310,220,8,16,3,1\n"
      "\tCv:/w/a b.acg1/0,1,-1,-1,-1,-1,40,50,340,250,8,16,4,0\n"
      "\tSv:/w/s.asc0/0,1,-1,-1,-1,-1,5,6,305,206,8,16,2,1\n"
      "\tOv:/w/o.aob0/0,1,-1,-1,-1,-1,7,8,307,208,8,16,5,0\n"
      "}\n";
  // A byte-for-byte match, so a changed separator, key order or line end anywhere breaks this
  // test.
  EXPECT_EQ(CEnvironmentFile::Write(c), expected);
}

TEST(EnvironmentText, AnEmptySetKeepsAllFiveGroups) {
  // An empty Content still writes every group header and every preview key with its default; only
  // the lists stay empty.
  const std::string text = CEnvironmentFile::Write({});
  // rfind with start 0 only matches at position 0, so this checks that the text begins with these
  // bytes.
  EXPECT_EQ(text.rfind("Gr:Character {\n}\nGr:Screen {\n}\nGr:Object {\n}\nGr:PreviewSetting {\n\tWd:\n", 0), 0u);
  EXPECT_NE(text.find("\tWn:0,0,0,0,0,0,0,0\n}\nEn:Viewlist {\n}\n"), std::string::npos);
}

TEST(EnvironmentText, WrittenThenScannedGivesBackEveryKey) {
  CEnvironmentFile::Content c;
  c.characters = {"/w/a.acg"};
  c.preview.workingDirectory = "/w/a folder with blanks";
  c.preview.blendA = 9;
  // Scan turns text into key/value entries; the group headers and view list lines add none, so
  // only the document line and the preview keys come back.
  const auto entries = CEnvironmentFile::Scan(CEnvironmentFile::Write(c));
  // Preview keys in order are Wd, C0 to C4, S0 to S3, O0 to O3, then 13 more (Cb through Wn): 1 +
  // 5 + 4 + 4 + 13 = 27.
  ASSERT_EQ(entries.size(), 1u + 27u);  // one document, the 27 preview keys
  EXPECT_EQ(entries[0].key, "Cf");
  EXPECT_EQ(entries[0].value, "/w/a.acg");
  EXPECT_EQ(entries[1].key, "Wd");
  EXPECT_EQ(entries[1].value, "/w/a folder with blanks");
  // Entry 0 is Cf and Wd is entry 1, so Ce, the 26th preview key, sits at entry 26; its first
  // number is blendA, which is 9.
  EXPECT_EQ(entries[26].key, "Ce");
  EXPECT_EQ(entries[26].value, "9,0,0,0");
}

// One scanning case: the input text and the (key, value) pairs Scan must give, in order.
struct ScanCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, std::string>> expected;
};

TEST(EnvironmentText, ScanRules) {
  // The cases show that Scan drops "\r", reads lines outside any group (Bm after "}"), needs no
  // leading tab, skips unknown keys, ignores header and view list text that looks like a key, and
  // keeps an empty value as "".
  const std::vector<ScanCase> cases = {
      {"CR LF line ends", "Gr:Character {\r\n\tCf:/w/a.acg\r\n}\r\n\tBm:2\r\n", {{"Cf", "/w/a.acg"}, {"Bm", "2"}}},
      {"unknown keys are passed over", "Gr:Character {\n\tZz:what\n\tCf:/w/a.acg\n\tQq:1\n}\n", {{"Cf", "/w/a.acg"}}},
      {"missing groups", "Gr:PreviewSetting {\n\tBm:3\n}\n", {{"Bm", "3"}}},
      {"a value at the end without a line feed", "Gr:Object {\n\tOf:/w/o.aob", {{"Of", "/w/o.aob"}}},
      {"a header's text is never a key", "Gr:Cf:x {\n\tSf:/w/s.asc\n", {{"Sf", "/w/s.asc"}}},
      {"view list paths are never keys", "En:Viewlist {\n\tCv:/w/Bm:1.acg0/0,1,0,0,0,0,0,0,9,9,0,0,1,0\n}\n", {}},
      {"lines without a tab", "Cf:/a.acg\nCf:/b.acg\n", {{"Cf", "/a.acg"}, {"Cf", "/b.acg"}}},
      {"short data", "Cf", {}},
      {"empty value", "\tCb:\n", {{"Cb", ""}}},
  };
  for (const ScanCase& c : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : CEnvironmentFile::Scan(c.text)) got.emplace_back(e.key, e.value);
    // Streaming the case name into the failure tells which case broke, since all of them share one
    // EXPECT.
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// A placement needs the group prefix, the exact path followed by the view index, and the full run
// of numbers after the view list header.
TEST(EnvironmentText, ViewPlacementTakesTheFirstLineOfThePath) {
  const std::string text =
      "Gr:Character {\n\tCf:/w/a.acg\n}\n"
      "En:Viewlist {\n"
      "\tCv:/w/a.acg0/0,1,-1,-1,-1,-1,10,20,310,220,8,16,3,1\r\n"
      "\tCv:/w/a.acg1/0,1,-1,-1,-1,-1,40,50,340,250,0,0,4,0\n"
      "\tSv:/w/a.acg0/0,1,-1,-1,-1,-1,1,1,2,2,0,0,6,0\n"
      "\tCv:/w/b.acg0/0,1,2,3\n"
      "}\n";
  CPlacement p;
  // Only the first matching line counts: it gives zoom 3 and grid 1, not the zoom of 4 on the
  // view-1 line, and its "\r\n" ending still parses.
  ASSERT_TRUE(CEnvironmentFile::ViewPlacement(text, "Cv:", "/w/a.acg", p));
  EXPECT_EQ(p.left, 10);
  EXPECT_EQ(p.zoom, 3);
  EXPECT_EQ(p.grid, 1);
  // The same path under "Sv:" is a separate record, so it gives its own zoom of 6.
  ASSERT_TRUE(CEnvironmentFile::ViewPlacement(text, "Sv:", "/w/a.acg", p));
  EXPECT_EQ(p.zoom, 6);
  EXPECT_FALSE(CEnvironmentFile::ViewPlacement(text, "Cv:", "/w/b.acg", p)) << "four numbers are no placement";
  // "/w/a" followed by ".acg0/" is not "/w/a" plus an index, so a path that only starts the same
  // way finds nothing.
  EXPECT_FALSE(CEnvironmentFile::ViewPlacement(text, "Cv:", "/w/a", p)) << "a path's prefix is not the path";
  EXPECT_FALSE(CEnvironmentFile::ViewPlacement(text, "Ov:", "/w/a.acg", p));
  EXPECT_FALSE(
      CEnvironmentFile::ViewPlacement("\tCv:/w/a.acg0/0,1,-1,-1,-1,-1,1,1,2,2,0,0,6,0\n", "Cv:", "/w/a.acg", p))
      << "only lines after the view list header count";
}

TEST(EnvironmentText, ReadRefusesHugeOrBinaryFilesNamingThem) {
  test::TempFolder dir("zq-envread");
  const std::string nul = dir.PathOf("nul.env");
  // The string length is given because of the embedded NUL: 15 header bytes, then "\0" and "\n",
  // make 17.
  std::ofstream(nul, std::ios::binary) << std::string("Gr:Character {\n\0\n", 17);
  const std::string big = dir.PathOf("big.env");
  // One byte over kMaxBytes must already be refused.
  std::ofstream(big, std::ios::binary) << std::string(CEnvironmentFile::kMaxBytes + 1, 'x');
  std::string data, error;
  bool missing = false;
  EXPECT_FALSE(CEnvironmentFile::ReadData(nul, data, missing, error));
  // Each refusal must name the file it refused.
  EXPECT_NE(error.find(nul), std::string::npos);
  EXPECT_FALSE(CEnvironmentFile::ReadData(big, data, missing, error));
  EXPECT_NE(error.find(big), std::string::npos);
  // A refused file that exists leaves missing false; only an absent file sets it, as the next call
  // shows.
  EXPECT_FALSE(missing);
  EXPECT_FALSE(CEnvironmentFile::ReadData(dir.PathOf("none.env"), data, missing, error));
  EXPECT_TRUE(missing);
}

// ---------------------------------------------------------------------------------------------
// The application

struct EnvironmentApp : ::testing::Test {
  // Scripted platform: queued answers and file names replace dialogs, and messages are recorded
  // instead of shown.
  ScopedScriptedPlatform platform;
  test::TempFolder folder{"zq-env"};
  std::string dir = folder.Path();
  std::unique_ptr<CCadApp> app;

  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    // Settings live in a file inside the temp folder, so each test starts from its own store.
    platform->Settings() = CSettingsStore(dir + "/settings.ini");
    ASSERT_TRUE(Start());
  }
  void TearDown() override { app.reset(); }
  // Builds a fresh application over the current settings; the transfer wait is replaced by one
  // that returns at once, and the result is InitInstance's success.
  bool Start(std::vector<std::string> args = {}) {
    app = std::make_unique<CCadApp>();
    app->SetProgramFolder(dir);
    app->SetCommandLine(std::move(args));
    app->Transfer().SetWait([](int) {});
    return app->InitInstance();
  }
  // Exit and start again over the same settings file.
  void Restart() {
    // ExitInstance must run before the app is destroyed so the document list and environment are
    // written to the settings file that the next Start reads.
    app->ExitInstance();
    app.reset();
    platform->Settings() = CSettingsStore(dir + "/settings.ini");
    ASSERT_TRUE(Start());
  }
  std::string WriteAcg(const std::string& name) { return test::WriteNewAcg(dir, name); }
  std::string WriteAsc(const std::string& name) { return test::WriteNewAsc(dir, name); }
  CMainFrame& Main() { return *app->GetMainFrame(); }
  // Takes the document's first view; a null document gives nullptr, but a document with no views
  // is not guarded.
  CCadView* FirstView(CDocument* doc) { return doc ? dynamic_cast<CCadView*>(doc->Views().front()) : nullptr; }
  std::vector<std::string> CharacterPaths() {
    std::vector<std::string> out;
    for (CCadDoc* d : app->CharacterDocuments()) out.push_back(d->GetPathName());
    return out;
  }
};

TEST_F(EnvironmentApp, SaveCloseAndOpenBringTheWorkingSetBack) {
  const std::string a = WriteAcg("a.acg"), b = WriteAcg("b.acg"), s = WriteAsc("s.asc");
  CDocument* da = app->OpenDocumentFile(a);
  app->OpenDocumentFile(b);
  app->OpenDocumentFile(s);
  ASSERT_NE(da, nullptr);
  FirstView(da)->SetZoom(6);
  app->PreviewProject()->Settings().workingDirectory = dir + "/a b";
  const std::string env = dir + "/set.env";
  // The queued name is the answer to the Save dialog the command opens.
  platform->QueueFile(env);
  app->OnCommand(CCadApp::kCmdSaveEnvironment);
  EXPECT_EQ(app->EnvironmentFile(), env);
  EXPECT_EQ(app->PreviewProject()->Settings().environmentFile, env);
  const std::string text = ReadText(env);
  // Characters are written in opening order, a then b, and the screen goes to its own group.
  EXPECT_NE(text.find("\tCf:" + a + "\n\tCf:" + b + "\n}\nGr:Screen {\n\tSf:" + s + "\n}"), std::string::npos) << text;

  app->OnCommand(CCadApp::kCmdCloseEnvironment);
  EXPECT_TRUE(app->CharacterDocuments().empty());
  EXPECT_TRUE(app->ScreenDocuments().empty());
  EXPECT_EQ(app->EnvironmentFile(), "");
  EXPECT_EQ(app->PreviewProject()->Settings().environmentFile, "");
  // Cleared so that the check after reopening proves the working directory came from the file.
  app->PreviewProject()->Settings().workingDirectory.clear();

  platform->QueueAnswer(IDNO);  // the current (empty) environment is not saved
  platform->QueueFile(env);
  app->OnCommand(CCadApp::kCmdOpenEnvironment);
  EXPECT_EQ(CharacterPaths(), (std::vector<std::string>{a, b}));
  ASSERT_EQ(app->ScreenDocuments().size(), 1u);
  EXPECT_EQ(app->EnvironmentFile(), env);
  EXPECT_EQ(app->PreviewProject()->Settings().workingDirectory, dir + "/a b");
  EXPECT_FALSE(app->EnvironmentLoading());
  // Zoom 6 was set before saving; seeing it again shows the view list line was applied to the
  // reopened view.
  EXPECT_EQ(FirstView(app->CharacterDocuments()[0])->Zoom(), 6) << "the view list placed the view";
}

TEST_F(EnvironmentApp, CancellingTheSaveDialogOfOpenLeavesEverythingOpen) {
  app->OpenDocumentFile(WriteAcg("a.acg"));
  // Yes to saving the current set, then an empty file name, which cancels the Save dialog: the
  // open must stop and close nothing.
  platform->QueueAnswer(IDYES);
  platform->QueueFile("");
  app->OnCommand(CCadApp::kCmdOpenEnvironment);
  EXPECT_EQ(app->CharacterDocuments().size(), 1u);
  // Cancel on the question itself also leaves the document open.
  platform->QueueAnswer(IDCANCEL);
  app->OnCommand(CCadApp::kCmdOpenEnvironment);
  EXPECT_EQ(app->CharacterDocuments().size(), 1u);
}

TEST_F(EnvironmentApp, AMissingFileIsCreatedOnlyWhenTheUserSaysYes) {
  const std::string env = dir + "/new.env";
  // No to creating the missing file: no document, no environment, and the message names the path.
  platform->QueueAnswer(IDNO);
  EXPECT_EQ(app->OpenDocumentFile(env), nullptr);
  EXPECT_EQ(app->EnvironmentFile(), "");
  EXPECT_NE(platform->LastMessage().find(env), std::string::npos);
  platform->QueueAnswer(IDYES);
  EXPECT_NE(app->OpenDocumentFile(env), nullptr);
  EXPECT_EQ(app->EnvironmentFile(), env);
  EXPECT_EQ(app->PreviewProject()->Settings().environmentFile, env);
}

TEST_F(EnvironmentApp, AFileInAMissingFolderIsReportedByName) {
  app->OpenDocumentFile(WriteAcg("a.acg"));
  const std::string env = dir + "/no/such/folder/x.env";
  platform->QueueFile(env);
  app->OnCommand(CCadApp::kCmdSaveEnvironment);
  // The whole message text is pinned, path first, so any change in wording fails here.
  EXPECT_EQ(platform->LastMessage(), env + " is can't create.\n");
  EXPECT_EQ(app->EnvironmentFile(), "");
}

TEST_F(EnvironmentApp, TwoViewsOfOneDocumentAreWrittenAsZeroAndOne) {
  const std::string a = WriteAcg("a.acg");
  CDocument* doc = app->OpenDocumentFile(a);
  ASSERT_NE(doc, nullptr);
  // A second frame on the same document gives a second view; CollectEnvironment numbers views per
  // document from 0.
  CFrameWnd* second = app->CharacterTemplate()->CreateNewFrame(doc);
  ASSERT_NE(second, nullptr);
  const CEnvironmentFile::Content c = app->CollectEnvironment();
  ASSERT_EQ(c.characterViews.size(), 2u);
  EXPECT_EQ(c.characterViews[0].index, 0);
  EXPECT_EQ(c.characterViews[1].index, 1);
}

TEST_F(EnvironmentApp, AnEnvironmentWithUnknownKeysAndNoViewListStillOpens) {
  const std::string a = WriteAcg("a.acg");
  const std::string env = dir + "/odd.env";
  // CRLF line ends, an unknown key and a Bm line after the closing brace with no final line feed
  // must all still open.
  std::ofstream(env, std::ios::binary) << "Gr:Character {\r\n\tXy:nothing\r\n\tCf:" << a << "\r\n}\r\n\tBm:2";
  ASSERT_NE(app->OpenDocumentFile(env), nullptr);
  EXPECT_EQ(CharacterPaths(), std::vector<std::string>{a});
  EXPECT_EQ(app->PreviewProject()->Settings().bgMode, 2);
}

TEST_F(EnvironmentApp, TheSetsPalettesOpenBeforeItsCharactersSoTheyFindTheirColours) {
  Bytes colours(512, 0);
  PutLE16(&colours[2], 0x001F);
  // A 512-byte palette file whose only nonzero value is at byte 2, written little-endian.
  const std::string acl = folder.Put("scene.acl", colours);
  CCadDoc linked;
  ASSERT_TRUE(linked.CreateNew(2));
  linked.SetRelatedPalette(acl);
  ASSERT_TRUE(linked.OnSaveDocument(dir + "/scene.acg"));
  const std::string env = dir + "/scene.env";
  // Cb names the existing palette; Co names a file that was never written.
  std::ofstream(env, std::ios::binary) << "Gr:Character {\n\tCf:" << dir
                                       << "/scene.acg\n}\nGr:PreviewSetting {\n\tCb:" << acl << "\n\tCo:" << dir
                                       << "/gone.acl\n}\n";
  ASSERT_NE(app->OpenDocumentFile(env), nullptr);
  ASSERT_NE(PaletteBar().FindByPath(acl), nullptr) << "the named palette file is opened";
  EXPECT_EQ(PaletteBar().FindByPath(dir + "/gone.acl"), nullptr) << "a palette file that is not there is left";
  ASSERT_EQ(app->CharacterDocuments().size(), 1u);
  // The character document gets its related palette only if the palette is already open when the
  // character loads, which is the order this test requires.
  EXPECT_TRUE(PathEqualNoCase(app->CharacterDocuments()[0]->GetRelatedPalette(), acl));
  // A missing Co palette is passed over without any message.
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(EnvironmentApp, TheEnvironmentOfTheLastRunComesBackAtStart) {
  const std::string a = WriteAcg("a.acg");
  app->OpenDocumentFile(a);
  const std::string env = dir + "/set.env";
  platform->QueueFile(env);
  app->OnCommand(CCadApp::kCmdSaveEnvironment);
  // The saved set is the current one when the app exits, so the next start opens it again.
  Restart();
  EXPECT_EQ(app->EnvironmentFile(), env);
  EXPECT_EQ(CharacterPaths(), std::vector<std::string>{a});
}

TEST_F(EnvironmentApp, WithoutAnEnvironmentTheDocumentListComesBackWithItsPlaces) {
  const std::string a = WriteAcg("a.acg"), s = WriteAsc("s.asc");
  CDocument* da = app->OpenDocumentFile(a);
  app->OpenDocumentFile(s);
  FirstView(da)->SetZoom(7);
  Restart();
  // Without an environment, the open documents are listed in the "Document" section, numbered from
  // 0 per kind.
  EXPECT_EQ(platform->Settings().GetString("Document", "CharFile0Path"), a);
  EXPECT_EQ(CharacterPaths(), std::vector<std::string>{a});
  ASSERT_EQ(app->ScreenDocuments().size(), 1u);
  EXPECT_EQ(app->ScreenDocuments()[0]->GetPathName(), s);
  // The view's zoom of 7 comes back from the stored view position.
  EXPECT_EQ(FirstView(app->CharacterDocuments()[0])->Zoom(), 7);
}

TEST_F(EnvironmentApp, TheDocumentListOfTheLastRunIsReplacedAndObjRecordsStay) {
  CSettingsStore& store = platform->Settings();
  // Leftovers from an earlier run: two character paths and a view position for one of them, plus
  // an Obj view position.
  store.WriteString("Document", "CharFile0Path", dir + "/gone.acg");
  store.WriteString("Document", "CharFile1Path", dir + "/gone2.acg");
  store.WriteString("Document", dir + "/gone.acg:CharViewPos0", "0,1,-1,-1,-1,-1,1,2,3,4,0,0,1,0");
  store.WriteString("Document", dir + "/walk.aob:ObjViewPos0", "0,1,-1,-1,-1,-1,1,2,3,4,0,0,1,0");
  const std::string a = WriteAcg("a.acg");
  app->OpenDocumentFile(a);
  app->StoreDocumentList();
  EXPECT_EQ(store.GetString("Document", "CharFile0Path"), a);
  // Storing rewrites the whole character list, so slot 1, which a has no use for, is removed
  // rather than left stale.
  EXPECT_FALSE(store.HasValue("Document", "CharFile1Path"));
  EXPECT_FALSE(store.HasValue("Document", dir + "/gone.acg:CharViewPos0"));
  EXPECT_TRUE(store.HasValue("Document", a + ":CharViewPos0"));
  // Obj view records are not part of the rewritten list and must remain.
  EXPECT_TRUE(store.HasValue("Document", dir + "/walk.aob:ObjViewPos0"));
}

TEST_F(EnvironmentApp, ClosingTheMainWindowAsksForModifiedEditorDocumentsOnly) {
  CDocument* doc = app->OpenDocumentFile(WriteAcg("a.acg"));
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedFlag(true);
  platform->ClearMessages();
  // Cancel on the save question stops the close and leaves the flag set; exactly one question is
  // asked.
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(app->QueryCloseMainFrame());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(platform->Messages().size(), 1u);
  // No closes without saving and clears the modified flag, so a later close asks nothing.
  platform->QueueAnswer(IDNO);
  EXPECT_TRUE(app->QueryCloseMainFrame());
  EXPECT_FALSE(doc->IsModified()) << "answered once; closing does not ask again";
  app->PreviewProject()->SetModifiedFlag(true);
  platform->ClearMessages();
  EXPECT_TRUE(app->QueryCloseMainFrame());
  EXPECT_TRUE(platform->Messages().empty()) << "the preview project is saved without a question";
}

TEST_F(EnvironmentApp, ASettingsFileCutInHalfStartsWithDefaultsForWhatIsMissing) {
  app->OpenDocumentFile(WriteAcg("a.acg"));
  app->Tools().penWidth = 3;
  app->ExitInstance();
  app.reset();
  const std::string path = dir + "/settings.ini";
  const std::string full = ReadText(path);
  ASSERT_FALSE(full.empty());
  // Keeps only the first half of the bytes, so later sections and keys are lost or cut off.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << full.substr(0, full.size() / 2);
  platform->Settings() = CSettingsStore(path);
  ASSERT_TRUE(Start());
  // Whatever is lost falls back to the CAppSettings defaults, and the pen width stays within 1 to
  // 5.
  EXPECT_EQ(app->Settings().gridSeting, CAppSettings().gridSeting);
  EXPECT_EQ(app->Settings().viewToolBar, CAppSettings().viewToolBar);
  EXPECT_GE(app->Tools().penWidth, 1);
  EXPECT_LE(app->Tools().penWidth, 5);
}

}  // namespace
}  // namespace zq
