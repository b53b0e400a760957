/*
 * Tests CPreviewProjectDoc against a recording host that stands in for the application and a
 * recording bar. Setting a source stores it in the settings, mirrors it into an application slot
 * and may refresh the bar. The validation, palette and notify calls clear or replace paths the
 * host does not report as open. The copy and initialise calls move settings between the project
 * and the host's application state.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "preview/CPreviewProjectDoc.h"

using namespace zq;

namespace {

// The application as the project sees it, with a list of open documents and palettes.
struct RecordingHost : IPreviewProjectHost {
  // Records every call the project makes to the application and answers queries from fields the
  // test sets.
  bool mainFrame = true;
  std::set<std::string> open;  // "c:", "s:", "o:", "p:" + path, in lower case
  std::string current = "/p/cur.acl";
  std::map<int, std::string> sources;
  std::map<int, std::string> palettes;
  std::string environment;
  std::vector<uint32_t> sent;
  PreviewApplicationState state;

  // Lowercases the path and prefixes it according to the kind's value, so IsDocumentOpen matches
  // paths without regard to case.
  static std::string Key(PreviewSourceKind k, std::string path) {
    for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
    const char* prefix[] = {"c:", "s:", "o:", "p:"};
    return prefix[int(k)] + path;
  }
  bool MainFrameExists() override { return mainFrame; }
  bool IsDocumentOpen(PreviewSourceKind k, const std::string& p) override { return open.count(Key(k, p)) != 0; }
  std::string CurrentPalettePath() override { return current; }
  void SetApplicationSource(int slot, const std::string& p) override { sources[slot] = p; }
  void SetApplicationPalette(int which, const std::string& p) override { palettes[which] = p; }
  void SetApplicationEnvironmentFile(const std::string& p) override { environment = p; }
  PreviewApplicationState ApplicationState() override { return state; }
  void SendPreview(uint32_t mask) override { sent.push_back(mask); }
  std::string ProgramFolder() override { return "/prog"; }
};

struct RecordingBar : IPreviewBar {
  std::vector<int> flags;
  void Refresh(int f) override { flags.push_back(f); }
};

// Each test gets a fresh host, bar and document, with the bar attached before any call.
struct Project : ::testing::Test {
  RecordingHost host;
  RecordingBar bar;
  CPreviewProjectDoc doc{host};
  void SetUp() override { doc.SetBar(&bar); }
};

}  // namespace

// A new project has character blocks 0 to 4, screen blocks 28 to 31, both palettes on, and every
// background and object layer off.
TEST_F(Project, ANewProjectHasTheResetValues) {
  const PreviewSettings& s = doc.Settings();
  EXPECT_EQ(s.characterBlocks, (std::array<int, 5>{0, 1, 2, 3, 4}));
  EXPECT_EQ(s.screenBlocks, (std::array<int, 4>{28, 29, 30, 31}));
  EXPECT_EQ(s.bgPaletteEnabled, 1);
  EXPECT_EQ(s.objPaletteEnabled, 1);
  EXPECT_EQ(s.bgEnabled, (std::array<int, 4>{}));
  EXPECT_EQ(s.objEnabled, (std::array<int, 4>{}));
  EXPECT_EQ(s.tool, 32776);
  EXPECT_EQ(s.penWidth, 1);
  EXPECT_EQ(s.display.documentOptions, (std::array<int, 3>{}));
  EXPECT_FALSE(s.workingDirectory.empty());
  EXPECT_TRUE(doc.Rows().Empty());
}

TEST_F(Project, SourcesGoToTheProjectAndTheApplication) {
  // The final true asks for a bar refresh; the two calls passing false do not refresh.
  doc.SetCharacterSource(4, "/a/obj.acg", true);
  doc.SetScreenSource(2, "/a/s.asc", false);
  doc.SetObjSource(3, "/a/o.aob", false);
  EXPECT_EQ(doc.Settings().characterSources[4], "/a/obj.acg");
  EXPECT_EQ(doc.Settings().screenSources[2], "/a/s.asc");
  EXPECT_EQ(doc.Settings().objSources[3], "/a/o.aob");
  // Application slots run character 0–4, screen 5–8 and object 9–12, so screen 2 lands in slot 7
  // and object 3 in slot 12.
  EXPECT_EQ(host.sources, (std::map<int, std::string>{{4, "/a/obj.acg"}, {7, "/a/s.asc"}, {12, "/a/o.aob"}}));
  // The single refresh carries flag 12.
  EXPECT_EQ(bar.flags, std::vector<int>{12});

  // Out-of-range slots change nothing.
  const PreviewSettings before = doc.Settings();
  // Character slots run from 0 to 4 and the others from 0 to 3, so each of these calls is rejected
  // even with a refresh requested.
  doc.SetCharacterSource(5, "/x.acg", true);
  doc.SetCharacterSource(-1, "/x.acg", true);
  doc.SetScreenSource(4, "/x.asc", true);
  doc.SetObjSource(4, "/x.aob", true);
  EXPECT_EQ(doc.Settings().characterSources, before.characterSources);
  EXPECT_EQ(doc.Settings().screenSources, before.screenSources);
  EXPECT_EQ(doc.Settings().objSources, before.objSources);
  EXPECT_EQ(host.sources.size(), 3u);
  EXPECT_EQ(bar.flags.size(), 1u);

  doc.SetCharacterSource(1, "/a/one.acg", false);
  EXPECT_EQ(doc.GetCharacterSource(1), "/a/one.acg");
  EXPECT_EQ(doc.GetCharacterSource(4), "");
}

TEST_F(Project, PalettePathsByNumber) {
  doc.SetPaletteSource(0, "/p/bg.acl");
  doc.SetPaletteSource(1, "/p/obj.acl");
  // Number 2 is not a palette, and the checks below show slot 1 unchanged.
  doc.SetPaletteSource(2, "/p/none.acl");
  // Zero or below reads the background palette, and anything above zero reads the object palette.
  EXPECT_EQ(doc.GetPalettePath(-3), "/p/bg.acl");
  EXPECT_EQ(doc.GetPalettePath(0), "/p/bg.acl");
  EXPECT_EQ(doc.GetPalettePath(1), "/p/obj.acl");
  EXPECT_EQ(doc.GetPalettePath(7), "/p/obj.acl");
}

TEST_F(Project, RenameFollowsOnlyTheKindWithoutRegardToCase) {
  doc.SetCharacterSource(0, "/a/X.acg", false);
  doc.SetCharacterSource(3, "/a/x.ACG", false);
  doc.SetScreenSource(0, "/a/x.acg", false);
  // The old path differs in case from both stored character paths, and both still match; the
  // screen slot holding the same path is left alone.
  doc.Rename(PreviewSourceKind::kCharacter, "/A/x.acg", "/b/y.acg");
  EXPECT_EQ(doc.Settings().characterSources[0], "/b/y.acg");
  EXPECT_EQ(doc.Settings().characterSources[3], "/b/y.acg");
  EXPECT_EQ(doc.Settings().screenSources[0], "/a/x.acg");
  // A rename refreshes the bar with flag 5.
  EXPECT_EQ(bar.flags.back(), 5);
}

TEST_F(Project, ValidationClearsWhatIsNotOpen) {
  host.open = {RecordingHost::Key(PreviewSourceKind::kCharacter, "/a/c.acg"),
               RecordingHost::Key(PreviewSourceKind::kPalette, "/p/bg.acl")};
  // The stored path differs in case from the open key, and it is kept.
  doc.SetCharacterSource(0, "/A/C.acg", false);
  doc.SetCharacterSource(1, "/a/gone.acg", false);
  doc.SetPaletteSource(0, "/p/bg.acl");
  doc.SetPaletteSource(1, "/p/gone.acl");
  // With notify false, the sources that are not open are cleared without a bar refresh, and false
  // is returned while any slot is empty.
  EXPECT_FALSE(doc.ValidateSources(false));
  EXPECT_EQ(doc.Settings().characterSources[0], "/A/C.acg");
  EXPECT_EQ(doc.Settings().characterSources[1], "");
  EXPECT_EQ(doc.GetBgPalettePath(), "/p/bg.acl");
  EXPECT_EQ(doc.GetObjPalettePath(), "");
  EXPECT_TRUE(bar.flags.empty());
  // Nothing left to clear: no refresh even with notify.
  EXPECT_FALSE(doc.ValidateSources(true)) << "empty slots are not valid sources";
  EXPECT_TRUE(bar.flags.empty());
}

TEST_F(Project, EnsurePalettesTakesTheCurrentPalette) {
  host.open = {RecordingHost::Key(PreviewSourceKind::kPalette, "/p/bg.acl")};
  doc.SetPaletteSource(0, "/P/BG.acl");
  doc.SetPaletteSource(1, "/p/gone.acl");
  doc.EnsurePalettes(false);
  EXPECT_EQ(doc.GetBgPalettePath(), "/P/BG.acl");
  // Only the object palette was not open, so it takes the host's current palette.
  EXPECT_EQ(doc.GetObjPalettePath(), "/p/cur.acl");
}

// Notify with flag 1 and a main frame checks the background palette. Document option 0 or 1
// replaces a missing palette with the current one, option 2 clears it instead, and with no options
// it is cleared. Flag 4 or a missing main frame leaves the palette as set, and every case passes
// its flags on to the bar.
TEST_F(Project, NotifyClearsOrReplacesMissingPalettesByTheOptions) {
  struct Case {
    std::array<int, 3> options;
    bool mainFrame;
    int flags;
    std::string expected;
  } cases[] = {
      {{0, 0, 0}, true, 1, ""}, {{1, 0, 0}, true, 1, "/p/cur.acl"},  {{0, 1, 0}, true, 1, "/p/cur.acl"},
      {{1, 0, 1}, true, 1, ""}, {{0, 0, 0}, true, 4, "/p/gone.acl"}, {{0, 0, 0}, false, 1, "/p/gone.acl"},
  };
  for (const Case& c : cases) {
    doc.Settings().display.documentOptions = c.options;
    host.mainFrame = c.mainFrame;
    // The palette is set again each round, since the previous case may have cleared or replaced
    // it.
    doc.SetPaletteSource(0, "/p/gone.acl");
    bar.flags.clear();
    doc.Notify(c.flags);
    EXPECT_EQ(doc.GetBgPalettePath(), c.expected) << c.options[0] << c.options[1] << c.options[2] << c.flags;
    EXPECT_EQ(bar.flags, std::vector<int>{c.flags});
  }
}

TEST_F(Project, MakeFullPathUsesTheWorkingDirectory) {
  doc.Settings().workingDirectory = "/work/dir";
  EXPECT_EQ(doc.MakeFullPath("a/b.acg"), "/work/dir/a/b.acg");
  // ".." is resolved, so /work/dir/../c.acg becomes /work/c.acg, while absolute paths are kept.
  EXPECT_EQ(doc.MakeFullPath("../c.acg"), "/work/c.acg");
  EXPECT_EQ(doc.MakeFullPath("/abs/d.acg"), "/abs/d.acg");
}

TEST_F(Project, CopyToApplicationCopiesTheMaskedSlotsThenSends) {
  for (int b = 0; b < 5; ++b) doc.SetCharacterSource(b, "/c" + std::to_string(b), false);
  doc.SetScreenSource(1, "/s1", false);
  doc.SetPaletteSource(1, "/p/obj.acl");
  host.sources.clear();
  // Bit 2 is character slot 2, bit 6 is screen slot 1 and bit 14 is the object palette; the mask
  // is then sent unchanged.
  doc.CopyToApplication((1u << 2) | (1u << 6) | (1u << 14));
  EXPECT_EQ(host.sources, (std::map<int, std::string>{{2, "/c2"}, {6, "/s1"}}));
  EXPECT_EQ(host.palettes, (std::map<int, std::string>{{1, "/p/obj.acl"}}));
  EXPECT_EQ(host.sent, std::vector<uint32_t>{(1u << 2) | (1u << 6) | (1u << 14)});

  doc.Settings().environmentFile = "/e.env";
  doc.CopyAllToApplication();
  // Thirteen source slots are copied: five character, four screen and four object.
  EXPECT_EQ(host.sources.size(), 13u);
  EXPECT_EQ(host.environment, "/e.env");
  EXPECT_EQ(host.sent.size(), 1u) << "copying all sends nothing";
}

TEST_F(Project, InitialisingTakesTheApplicationButKeepsTheDocumentOptions) {
  host.state.tool = 32780;
  host.state.penWidth = 3;
  // Application slot 9 is the first object slot.
  host.state.sources[9] = "/o.aob";
  host.state.bgPalette = "/p/a.acl";
  host.state.environmentFile = "/e.env";
  host.state.display.grid[0] = 0x1234;
  doc.Settings().display.documentOptions = {1, 0, 1};
  doc.InitialiseFromApplication();
  EXPECT_EQ(doc.Settings().tool, 32780);
  EXPECT_EQ(doc.Settings().penWidth, 3);
  EXPECT_EQ(doc.Settings().objSources[0], "/o.aob");
  EXPECT_EQ(doc.GetBgPalettePath(), "/p/a.acl");
  EXPECT_EQ(doc.Settings().environmentFile, "/e.env");
  EXPECT_EQ(doc.Settings().display.grid[0], 0x1234);
  // The options set before initialising survive it.
  EXPECT_EQ(doc.Settings().display.documentOptions, (std::array<int, 3>{1, 0, 1}));
}

TEST_F(Project, ANewDocumentIsNamedInTheProgramFolder) {
  host.state.sources[0] = "/c.acg";
  ASSERT_TRUE(doc.OnNewDocument());
  // The name is the program folder plus a fixed file name, and the settings are taken from the
  // application state.
  EXPECT_EQ(doc.GetPathName(), "/prog/ZQ-ZTR-CAD.ENV");
  EXPECT_EQ(doc.Settings().characterSources[0], "/c.acg");
}
