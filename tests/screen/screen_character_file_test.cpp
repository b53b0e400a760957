// A screen follows the character file it is linked to: whatever the character document does
// to its characters, the screen's picture is the one a fresh composition would give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenTestLink.h"
#include "charedit/CadCommands.h"
#include "charedit/CadTestServices.h"
#include "screen/CScrDoc.h"

using namespace zq;
using namespace zq::test;

namespace {

// The application's part: the character document's broadcasts reach the screens.
struct Broadcasts : CadTestServices {
  std::vector<CScrDoc*> screens;
  int wholeFile = 0;
  void CharacterChanged(const std::string& path, int number) override {
    CadTestServices::CharacterChanged(path, number);
    for (CScrDoc* s : screens) s->OnCharacterChanged(path, number);
  }
  void CharacterFileChanged(const std::string& path) override {
    ++wholeFile;
    for (CScrDoc* s : screens) s->OnCharacterFileChanged(path);
  }
  void RenumberCharacters(const std::string& path, const std::vector<int>& o, const std::vector<int>& n) override {
    CadTestServices::RenumberCharacters(path, o, n);
    for (CScrDoc* s : screens) s->RenumberCharacters(path, o, n);
  }
};

// Every character distinct: colours n & 15, (n >> 4) & 15, n >> 8 in its first pixels.
void NumberEveryCharacter(CCadDoc& d) {
  for (int n = 0; n < 1024; ++n) {
    const int x = (n % 32) * 8, y = (n / 32) * 8, base = (n % 16) * 16;
    for (int i = 0; i < 8; ++i) d.Bank().SetPixelEx(x + i, y + 4, base | ((n + i) & 15), true);
    d.Bank().SetPixelEx(x, y, base | (n & 15), true);
    d.Bank().SetPixelEx(x + 1, y, base | ((n >> 4) & 15), true);
    d.Bank().SetPixelEx(x + 2, y, base | (n >> 8), true);
  }
  d.Bank().ApplyPaletteQueue();
  d.MarkDirty(0, 0, 31, 31);
  d.Checkpoint();
  d.UpdateLivePreview();
}

// Cells 0-1023 over the first 16 rows of a 64 x 64 screen of 4-bit (2) or 8-bit (3)
// characters, linked to `path`.
void ShowEveryNumber(CScrDoc& screen, const std::string& path, int bitMode = 2) {
  screen.SetModes(64, 64, false, bitMode);
  for (int n = 0; n < 1024; ++n) {
    ScrCell c;
    c.character = uint16_t(n);
    screen.SetCell(n % 64, n / 64, c);
  }
  screen.SetLinkPath(0, path);
  screen.ComposeAll();
}

Bytes Picture(const CScrDoc& screen) {
  const CScrMap& m = screen.Map();
  return Bytes(m.Image(), m.Image() + size_t(m.ImageStride()) * size_t(m.ImageHeight()));
}

// What the screen would show if it composed every cell now.
Bytes FreshPicture(ScreenTestLink& link, const std::string& path, int bitMode) {
  CScrDoc fresh{link.Services()};
  ShowEveryNumber(fresh, path, bitMode);
  return Picture(fresh);
}

}  // namespace

TEST(ScreenCharacterFile, TheScreenFollowsEveryChangeOfItsCharacterFile) {
  struct Change {
    const char* name;
    std::function<void(CCadDoc&, Broadcasts&)> run;
    bool changesPicture = true;
    int screenBits = 2;
  };
  auto fill = [](CCadDoc& d, Broadcasts& app) {
    app.colour = 3;
    // Over every character: more than the changed list holds.
    d.ToolAction(app.Stroke(CadToolAction::kFloodFill, CPoint(4, 4)));
    d.Checkpoint();
    d.UpdateLivePreview();
  };
  const Change changes[] = {
      {"fill over the whole bank", fill},
      {"Try Again after the fill",
       [&](CCadDoc& d, Broadcasts& app) {
         fill(d, app);
         ASSERT_TRUE(d.TryAgain());
       },
       false},
      {"undo of the fill",
       [&](CCadDoc& d, Broadcasts& app) {
         fill(d, app);
         d.Undo();
       },
       false},
      // Numbered in 8-bit units, the screen finds the characters only once they are 8-bit.
      {"8-bit conversion", [](CCadDoc& d, Broadcasts&) { d.ConvertBitMode(0); }, true, 3},
      {"8-bit conversion undone",
       [](CCadDoc& d, Broadcasts&) {
         d.ConvertBitMode(0);
         d.Undo();
       },
       false, 3},
      // The characters keep their numbers: nothing changes on the screen.
      {"8x16 mode", [](CCadDoc& d, Broadcasts&) { d.OnCommand(ID_CAD_8X16); }, false},
      {"one character",
       [](CCadDoc& d, Broadcasts& app) {
         app.colour = 9;
         d.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(8 * 20 + 3, 8 * 25 + 3)));
         d.Checkpoint();
         d.UpdateLivePreview();
       }},
  };
  TempFolder temp;
  const std::string dir = temp.Dir().string();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ScopedScriptedPlatform platform;
    Broadcasts app;
    ScreenTestLink link;
    CCadDoc& chars = link.AddCharacters(dir + "/chars.acg", 2, "", app.Services());
    NumberEveryCharacter(chars);
    ASSERT_TRUE(chars.OnSaveDocument(dir + "/chars.acg"));
    CScrDoc screen{link.Services()};
    app.screens.push_back(&screen);
    ShowEveryNumber(screen, chars.GetPathName(), change.screenBits);
    const Bytes before = Picture(screen);
    change.run(chars, app);
    EXPECT_EQ(Picture(screen), FreshPicture(link, chars.GetPathName(), change.screenBits));
    EXPECT_EQ(Picture(screen) != before, change.changesPicture);
  }
}

// Only the screens that use the file take the whole-file notice.
TEST(ScreenCharacterFile, AWholeFileNoticeRecomposesOnlyScreensUsingTheFile) {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  CCadDoc& chars = link.AddCharacters("/work/a.acg");
  CScrDoc screen{link.Services()};
  ShowEveryNumber(screen, "/work/A.ACG");
  EXPECT_TRUE(screen.UsesCharacterFile("/work/a.acg"));
  chars.Bank().SetPixelEx(0, 0, 7, true);
  EXPECT_FALSE(screen.OnCharacterFileChanged("/work/b.acg"));
  EXPECT_EQ(screen.Map().ImagePixel(0, 0), 0);
  EXPECT_TRUE(screen.OnCharacterFileChanged("/work/a.acg"));
  EXPECT_EQ(screen.Map().ImagePixel(0, 0), 7);
  EXPECT_EQ(screen.CachedCharacters(), 0);
}
