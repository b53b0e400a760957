// The application with a development unit: the stand-in library installed in its folder as the
// real one would be, the companion file beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "charedit/CadStroke.h"
#include "common/TargetMap.h"
#include "framework/CScriptedPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"
#include "preview/FakeTarget.h"
#include "screen/CScrDoc.h"
#include "screen/ScrCommandIds.h"
#include "support/NewDocumentFiles.h"
#include "support/TempFolder.h"

using namespace zq;
using namespace zq::target;
using test::FakeCall;
using test::FakeTarget;

namespace {

struct PreviewApp : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::TempFolder folder{"zq-preview-app"};
  std::string dir = folder.Path();
  std::optional<FakeTarget> fake;
  std::unique_ptr<CCadApp> app;

  // XDG_RUNTIME_DIR is pointed at the test folder so the application's per-user runtime files stay
  // inside it.
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1); }
  // With companion false only the library is installed, which lets start-up meet a missing
  // companion file.
  void Install(bool companion = true) {
    fake.emplace(FakeTarget::InstalledIn(dir));
    if (companion) folder.Put("zqztrcad.com", Bytes{0xC0, 0xDE});
  }
  // Options must be set before InitInstance, which reads them. The transfer's wait is replaced by
  // one that returns at once.
  bool Start(std::vector<std::string> args = {}) {
    app = std::make_unique<CCadApp>();
    app->SetProgramFolder(dir);
    app->SetCommandLine(std::move(args));
    app->Transfer().SetWait([](int) {});
    return app->InitInstance();
  }
  std::string WriteAcg(const std::string& name) { return test::WriteNewAcg(dir, name); }
  std::string WriteAsc(const std::string& name) { return test::WriteNewAsc(dir, name); }
  const std::string ProjectFile() const { return dir + "/ZQ-ZTR-CAD.DPW"; }
};

// One pen dot, as the character view does it on release.
void PenDot(CCadDoc& doc, CPoint p, int colour) {
  // Builds one pen-dot stroke, applies it, records a checkpoint and then pushes the live preview,
  // in that order.
  CadStroke s;
  s.action = CadToolAction::kPenDot;
  s.point = p;
  s.colour = colour;
  doc.ToolAction(s);
  doc.Checkpoint();
  doc.UpdateLivePreview();
}

}  // namespace

// The fourth and fifth library calls are the open and reset. The last call is ZTRGo, issued after
// the companion file's bytes are written to kCompanionAddress.
TEST_F(PreviewApp, StartsConnectedAndStartsTheCompanionProgram) {
  Install();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app->Transfer().Connected());
  const auto names = fake->Names();
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[3], "ZTROpen");
  EXPECT_EQ(names[4], "ZTRReset");
  EXPECT_EQ(names.back(), "ZTRGo");
  EXPECT_EQ(FakeTarget::LastWriteTo(fake->Calls(), kCompanionAddress)->bytes, (Bytes{0xC0, 0xDE}));
  EXPECT_TRUE(platform->Messages().empty());
}

// With the library present but no companion file, InitInstance fails after one message naming the
// missing file.
TEST_F(PreviewApp, WithoutTheCompanionFileStartUpEnds) {
  Install(false);
  EXPECT_FALSE(Start());
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_EQ(platform->Messages()[0].text, "[zqztrcad.com] is not found.\n");
  EXPECT_EQ(platform->Messages()[0].caption, "[ZQ-ZTR-CAD.exe]");
}

// The dot of colour 5 is drawn before the block command, so the sent image already holds it.
TEST_F(PreviewApp, PreviewCommandsSendAndEditsFollowLive) {
  Install();
  ASSERT_TRUE(Start());
  auto* doc = dynamic_cast<CCadDoc*>(app->OpenDocumentFile(WriteAcg("a.acg")));
  ASSERT_NE(doc, nullptr);
  PenDot(*doc, CPoint(0, 0), 5);
  // Recording starts afresh, so only the block command's calls are examined.
  fake->Reset(1);
  // Block command 1 records the document as source 1 and enables only background 1, giving {0, 1,
  // 0, 0}.
  ASSERT_TRUE(doc->OnCommand(ID_CAD_BLOCK0 + 1));
  EXPECT_EQ(app->PreviewProject()->Settings().characterSources[1], doc->GetPathName());
  EXPECT_EQ(app->PreviewProject()->Settings().bgEnabled, (std::array<int, 4>{0, 1, 0, 0}));
  EXPECT_EQ(app->Transfer().SourcePath(1), doc->GetPathName());
  auto calls = fake->Calls();
  const FakeCall* image = FakeTarget::LastWriteTo(calls, kPreviewImage);
  ASSERT_NE(image, nullptr);
  // The dot at (0, 0) lands in the first byte of block 1, at offset kCharBlockBytes, with its
  // colour in the low four bits.
  EXPECT_EQ(image->bytes[kCharBlockBytes] & 0x0F, 5) << "bank 1 in character block 1";
  EXPECT_EQ(calls.back().name, "ZTRSyncSoftReset");

  // A pen stroke goes to the mailbox as a live packet for character block 1.
  fake->Reset(1);
  // A single live write follows the stroke. Its first LE16 is the record count and the LE32 after
  // it is the target offset; kCharBlockBytes means character 0 of block 1.
  PenDot(*doc, CPoint(1, 0), 7);
  calls = fake->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].address, kMailbox);
  EXPECT_EQ(GetLE16(calls[0].bytes.data()), 1) << "one record";
  EXPECT_EQ(GetLE32(calls[0].bytes.data() + 2), kCharBlockBytes) << "character 0 of block 1";

  // A screen command shows the screen in its background.
  auto* screen = dynamic_cast<CScrDoc*>(app->OpenDocumentFile(WriteAsc("s.asc")));
  // Screen command 2 enables background 2 as well, so the mask becomes {0, 1, 1, 0}.
  ASSERT_NE(screen, nullptr);
  fake->Reset(1);
  ASSERT_TRUE(screen->OnCommand(kCmdScrScreen0 + 2));
  EXPECT_EQ(app->PreviewProject()->Settings().bgEnabled, (std::array<int, 4>{0, 1, 1, 0}));
  calls = fake->Calls();
  const uint16_t display = GetLE16(FakeTarget::LastWriteTo(calls, kDisplayControl)->bytes.data());
  EXPECT_EQ(display, 0x0600);
  Bytes map;
  screen->WritePreviewMap(map);
  image = FakeTarget::LastWriteTo(calls, kPreviewImage);
  ASSERT_NE(image, nullptr);
  // The image sent must hold the screen's own preview map, byte for byte, at that offset.
  EXPECT_TRUE(std::equal(map.begin(), map.end(), image->bytes.begin() + 30 * kScreenBlockBytes));
}

TEST_F(PreviewApp, ExitSavesTheProjectRowsAndClosesTheLink) {
  Install();
  // The row key is looked up as "speed" and found as "Speed". On save the row is rewritten
  // tab-separated and without its "#c" comment, as "Speed\t=\t3\n".
  folder.Put("ZQ-ZTR-CAD.DPW", Bytes{'S', 'p', 'e', 'e', 'd', ' ', '=', ' ', '3', ' ', '#', 'c', '\n'});
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->PreviewProject()->Rows().Value("speed"), "3");
  app->ExitInstance();
  const Bytes saved = folder.Get(ProjectFile());
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "Speed\t=\t3\n");
  // ExitInstance closes the link, so the last library call is ZTRClose and Connected turns false.
  EXPECT_EQ(fake->Names().back(), "ZTRClose");
  EXPECT_FALSE(app->Transfer().Connected());
}

TEST_F(PreviewApp, AltAtStartLeavesTheProjectFileUnread) {
  folder.Put("ZQ-ZTR-CAD.DPW", Bytes{'a', '=', '1', '\n'});
  // The start option leaves the existing project file unread, so the project starts with no rows.
  ASSERT_TRUE(Start({"--reset-settings"}));
  EXPECT_TRUE(app->PreviewProject()->Rows().Empty());
}

// Without the library the link never connects and start-up shows no message. Block commands still
// record sources, the preview mask is 0, and the project file is still written at exit.
TEST_F(PreviewApp, WithoutTheLibraryEditingWorksAndNothingIsSent) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(app->Transfer().Connected());
  EXPECT_TRUE(platform->Messages().empty());
  auto* doc = dynamic_cast<CCadDoc*>(app->OpenDocumentFile(WriteAcg("a.acg")));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->OnCommand(ID_CAD_BLOCK0));
  EXPECT_EQ(app->PreviewProject()->Settings().characterSources[0], doc->GetPathName());
  EXPECT_EQ(app->PreviewMask(doc->GetPathName()), 0u);
  PenDot(*doc, CPoint(3, 3), 9);
  EXPECT_EQ(doc->Bank().GetPixel(3, 3) & 0x0F, 9);
  EXPECT_TRUE(app->Execute(CCadApp::kCmdPreview));
  app->ExitInstance();
  EXPECT_TRUE(FileExists(ProjectFile()));
  EXPECT_TRUE(platform->Messages().empty());
}

// A new palette made on the bar becomes the object palette of the preview. After kCmdPreview the
// palette command sends the image at once.
TEST_F(PreviewApp, PreviewPalettesFollowTheBarAndPersist) {
  Install();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(app->Execute(CCadApp::kCmdNewColor));
  const std::string palette = PaletteBar().CurrentPath();
  ASSERT_TRUE(app->Execute(CCadApp::kCmdPreview));
  fake->Reset(1);
  ASSERT_TRUE(app->Execute(CCadApp::kCmdSetObjPalette));
  EXPECT_EQ(app->PreviewProject()->GetObjPalettePath(), palette);
  EXPECT_EQ(app->Transfer().PalettePath(1), palette);
  const auto calls = fake->Calls();
  const FakeCall* image = FakeTarget::LastWriteTo(calls, kPreviewImage);
  ASSERT_NE(image, nullptr) << "the new palette goes out at once";
  const PaletteSet& colours = PaletteBar().Current()->Colors();
  // The palette entries are LE16 values, so colour 1 sits 2 bytes past kImageObjPalette, packed to
  // 15 bits.
  EXPECT_EQ(GetLE16(image->bytes.data() + kImageObjPalette + 2), PackColor15(colours[1]));
  app->ExitInstance();
  EXPECT_EQ(platform->Settings().GetString("Settings", "PreviewColorOBJ"), palette);
}

// A project file does not make a new document: it is read into the single preview project, which
// takes its path, and it is not added to the recent files.
TEST_F(PreviewApp, AProjectFileOpensIntoTheOneProject) {
  ASSERT_TRUE(Start());
  const std::string other = folder.Put("other.dpw", Bytes{'k', '=', 'v', '\n'});
  EXPECT_EQ(app->OpenDocumentFile(other), app->PreviewProject());
  EXPECT_EQ(app->PreviewProject()->Rows().Value("k"), "v");
  EXPECT_EQ(app->PreviewProject()->GetPathName(), other);
  EXPECT_TRUE(app->RecentFiles().empty());
}

TEST_F(PreviewApp, RenamedFilesAreFollowedBySources) {
  ASSERT_TRUE(Start());
  auto* doc = dynamic_cast<CCadDoc*>(app->OpenDocumentFile(WriteAcg("a.acg")));
  ASSERT_NE(doc, nullptr);
  // ID_CAD_OBJ records the document as source 4, the object bank.
  ASSERT_TRUE(doc->OnCommand(ID_CAD_OBJ));
  const std::string renamed = dir + "/b.acg";
  // The old name differs from "a.acg" only in case, yet source 4 and the transfer still follow the
  // rename.
  app->FileRenamed(dir + "/A.ACG", renamed);
  EXPECT_EQ(app->PreviewProject()->Settings().characterSources[4], renamed);
  EXPECT_EQ(app->Transfer().SourcePath(4), renamed);
  // The object bank enables no background, so the mask stays all zero.
  EXPECT_EQ(app->PreviewProject()->Settings().bgEnabled, (std::array<int, 4>{})) << "the OBJ bank shows no layer";
}
