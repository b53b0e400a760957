// The preview end to end with the real development unit: the editor's transfer (through zqcad
// and through the application) into a headless unit, read back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "CliScreens.h"
#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "charedit/CadStroke.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "common/StartupPicture.h"
#include "common/TargetMap.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "preview/CTargetLink.h"
#include "screen/CScrDoc.h"
#include "screen/ScrCommandIds.h"
#include "support/TempFolder.h"
#include "target/UnitFixture.h"

using namespace zq;
using zq::test::Cell;
using namespace zq::target;

namespace {

// A bank whose character 1 is colour 5 throughout, a palette with red at 0x25 and green at 5, a
// 64 x 32 screen with character 1 at (1, 1) and (40, 2), and an OBJ document whose
// animation 0 shows a sequence of one entry in every frame.
struct PreviewFiles {
  test::TempFolder folder{"zqtarget"};
  std::string dir = folder.Path();
  std::string acg = dir + "/chars.acg";
  std::string acl = dir + "/colours.acl";
  std::string asc = dir + "/map.asc";
  std::string aob = dir + "/hero.aob";

  PreviewFiles() {
    ScopedScriptedPlatform platform;
    Bytes palette(512, 0);
    PutLE16(&palette[2 * 0x25], 0x001F);  // the screen's cell: colour 5 of palette 2, red
    PutLE16(&palette[2 * 0x05], 0x03E0);  // the OBJ: colour 5 of palette 0, green
    EXPECT_TRUE(WriteFileAtomic(acl, palette));
    CCadDoc chars;
    EXPECT_TRUE(chars.CreateNew(2));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) chars.Bank().SetPixelEx(8 + x, y, 5, true);
    EXPECT_TRUE(chars.OnSaveDocument(acg));
    CScrDoc screen;
    EXPECT_TRUE(screen.SetModes(64, 32, false, 2));
    screen.SetLinkPath(0, acg);
    screen.SetCell(1, 1, Cell(1, 2));
    screen.SetCell(40, 2, Cell(1, 3));
    EXPECT_TRUE(screen.WriteScreenFile(asc));
    // A new OBJ document's animation shows sequence 0: the entry goes there, so every frame
    // shows it and the picture does not depend on the unit's clock.
    CObjDoc obj;
    obj.SetBankPath(0, acg);
    ObjEntry e;
    e.charNo = 1;
    obj.AppendEntry(0, e, 0, 0);
    EXPECT_EQ(obj.AnimeCount(), 1);
    EXPECT_TRUE(obj.OnSaveDocument(aob));
  }

  // What the transfer should have put into the preview image, from the documents themselves.
  Bytes ExpectedImage() const {
    ScopedScriptedPlatform platform;
    Bytes image(kImageSize, 0);
    CCadDoc chars;
    EXPECT_TRUE(chars.OnOpenDocument(acg));
    Bytes data;
    chars.Bank().GetAllCharacterData(data);
    std::copy(data.begin(), data.end(), image.begin() + 1 * kCharBlockBytes);  // bank 0 in block 1
    std::copy(data.begin(), data.end(), image.begin() + 4 * kCharBlockBytes);  // bank 4, the OBJs
    CScrDoc screen;
    EXPECT_TRUE(screen.OnOpenDocument(asc));
    Bytes map;
    screen.WritePreviewMap(map);
    std::copy(map.begin(), map.end(), image.begin() + 28 * kScreenBlockBytes);
    for (uint32_t area : {kImageBgPalette, kImageObjPalette}) {
      PutLE16(&image[area + 2 * 0x25], 0x001F);
      PutLE16(&image[area + 2 * 0x05], 0x03E0);
    }
    return image;
  }
};

class TargetEndToEnd : public zq::target::testing::UnitFixture {
protected:
  void SetUp() override {
    UnitFixture::SetUp();
    unit = StartUnit(1);
  }
  CliResult Zqcad(const std::vector<std::string>& args) { return RunZqcad(args, files.dir); }
  Bytes ReadBack(uint32_t address, uint32_t size) {
    const std::string out = files.dir + "/read.bin";
    CliResult r = Zqcad({"target", "read", std::to_string(address), std::to_string(size), out});
    EXPECT_EQ(r.status, 0) << r.err;
    Bytes b;
    EXPECT_EQ(ReadWholeFile(out, b), ReadResult::Ok);
    return b;
  }

  PreviewFiles files;
  pid_t unit = -1;
};

}  // namespace

TEST_F(TargetEndToEnd, ZqcadListsSendsAProjectAndReadsItBack) {
  CliResult list = Zqcad({"target", "list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "1-0: CORVLN  ZQ-ZTR-EMULATOR\n");

  files.folder.Put("game.dpw", [] {
    const std::string text =
        "# the title screen\nC0 = chars.acg/1\nC4 = chars.acg\nS0 = map.asc/28,1   # BG0\n"
        "O0 = hero.aob/0,1\nCb = colours.acl\nCo = colours.acl\nBm = 0\n";
    return Bytes(text.begin(), text.end());
  }());
  CliResult send = Zqcad({"target", "send", files.dir + "/game.dpw"});
  ASSERT_EQ(send.status, 0) << send.err;

  // The image as sent, and the console's own video memory and palettes taken from it.
  const Bytes expected = files.ExpectedImage();
  EXPECT_EQ(ReadBack(kPreviewImage, kImageSize), expected);
  EXPECT_EQ(ReadBack(kConsoleVideoMemory, kVideoMemorySize),
            Bytes(expected.begin(), expected.begin() + kVideoMemorySize));
  EXPECT_EQ(ReadBack(kConsolePalette, 2 * kPaletteBytes), Bytes(expected.begin() + kImageBgPalette, expected.end()));
  EXPECT_EQ(expected[kCharBlockBytes + 32], 0x55) << "character 1, two pixels of colour 5";

  // Registers: BG0 and OBJs on; BG0 from character block 1, screen block 28, 64 x 32 cells.
  const Bytes regs = ReadBack(kConsoleRegisters, 0x60);
  EXPECT_EQ(GetLE16(&regs[0]), 0x1100);
  EXPECT_EQ(GetLE16(&regs[8]), (1 << 14) | (28 << 8) | (1 << 2));
  // One OBJ block, at offset 16 of the directory.
  const Bytes directory = ReadBack(kObjDirectory, 16);
  EXPECT_EQ(GetLE32(&directory[0]), 16u);
  EXPECT_EQ(GetLE32(&directory[4]), 0u);

  // The unit's picture is the one zqcad draws from the same project without any unit (every
  // frame of the animation shows the same sequence, so the unit's clock does not matter).
  CliResult shot = Zqcad({"target", "frame", files.dir + "/unit.png"});
  ASSERT_EQ(shot.status, 0) << shot.err;
  CliResult drawn = Zqcad({"preview", files.dir + "/game.dpw", files.dir + "/drawn.png", "--frame", "7"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  Bytes unitPng, drawnPng;
  ASSERT_EQ(ReadWholeFile(files.dir + "/unit.png", unitPng), ReadResult::Ok);
  ASSERT_EQ(ReadWholeFile(files.dir + "/drawn.png", drawnPng), ReadResult::Ok);
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint32_t> unitPixels, drawnPixels;
  ASSERT_TRUE(DecodePng(unitPng, w1, h1, unitPixels));
  ASSERT_TRUE(DecodePng(drawnPng, w2, h2, drawnPixels));
  EXPECT_EQ(w1, 240);
  EXPECT_EQ(h1, 160);
  EXPECT_EQ(unitPixels, drawnPixels);
  // Character 1 in palette 2 at cell (1, 1) is red; the OBJ at the screen centre is green; the
  // backdrop is colour 0, black.
  const auto rgb = [&](int x, int y) { return unitPixels[size_t(y * 240 + x)] & 0xFFFFFFu; };
  EXPECT_EQ(rgb(8, 8), 0xFF0000u);
  EXPECT_EQ(rgb(120, 80), 0x00FF00u);
  EXPECT_EQ(rgb(0, 0), 0u);

  // A project naming a file that is not there changes nothing and says which file.
  files.folder.Put("bad.dpw", Bytes{'S', '1', '=', 'n', 'o', '.', 'a', 's', 'c', '/', '9', ',', '1', '\n'});
  CliResult bad = Zqcad({"target", "send", files.dir + "/bad.dpw", "--no-start"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find(files.dir + "/no.asc"), std::string::npos) << bad.err;
}

TEST_F(TargetEndToEnd, TheEditorSendsItsDocumentsAndEveryPenStrokeArrives) {
  // The application's folder holds the library and the companion file, as an installation does.
  for (const char* name : {CTargetLink::kLibraryName, "zqztrcad.com"})
    std::filesystem::copy_file(std::string(ZQ_BIN_DIR) + "/" + name, files.dir + "/" + name);
  ScopedScriptedPlatform platform;
  auto app = std::make_unique<CCadApp>();
  app->SetProgramFolder(files.dir);
  app->Transfer().SetWait([](int) {});
  ASSERT_TRUE(app->InitInstance());
  ASSERT_TRUE(app->Transfer().Connected());
  EXPECT_EQ(ReadBack(kPreviewImage, kImageSize), StartupPicture()) << "the companion program's first picture";

  auto* chars = dynamic_cast<CCadDoc*>(app->OpenDocumentFile(files.acg));
  auto* screen = dynamic_cast<CScrDoc*>(app->OpenDocumentFile(files.asc));
  ASSERT_TRUE(chars && screen);
  ASSERT_TRUE(chars->OnCommand(ID_CAD_BLOCK0 + 1));
  ASSERT_TRUE(screen->OnCommand(kCmdScrScreen0 + 1));
  Bytes data;
  chars->Bank().GetAllCharacterData(data);
  const Bytes vram = ReadBack(kConsoleVideoMemory, kVideoMemorySize);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), vram.begin() + kCharBlockBytes));
  Bytes map;
  screen->WritePreviewMap(map);
  EXPECT_TRUE(std::equal(map.begin(), map.end(), vram.begin() + 29 * kScreenBlockBytes));

  // A pen dot on character 2: only its bytes change on the unit.
  CadStroke dot;
  dot.action = CadToolAction::kPenDot;
  dot.point = CPoint(16, 0);
  dot.colour = 9;
  chars->ToolAction(dot);
  chars->Checkpoint();
  chars->UpdateLivePreview();
  Bytes after = ReadBack(kConsoleVideoMemory, kVideoMemorySize);
  ASSERT_NE(after, vram);
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != vram[i]) {
      EXPECT_EQ(i, kCharBlockBytes + 2 * 32) << "only the dot's byte changes";
    }
  EXPECT_EQ(after[kCharBlockBytes + 64] & 0x0F, 9);

  // The unit dies: edits and sends go on at once, without it.
  StopUnit(unit, SIGKILL);
  const auto start = zq::target::testing::Clock::now();
  dot.point = CPoint(17, 0);
  chars->ToolAction(dot);
  chars->Checkpoint();
  chars->UpdateLivePreview();
  EXPECT_TRUE(app->Execute(CCadApp::kCmdPreview));
  EXPECT_LT(zq::target::testing::SecondsSince(start), 1.0);
  EXPECT_EQ(chars->Bank().GetPixel(17, 0) & 0x0F, 9);
  app->ExitInstance();
}
