/*
 * Tests CTargetTransfer against the fake target library and FakeSources, which stands in for the
 * open documents with byte maps keyed by exact path. The fixture wires the transfer to a temporary
 * program folder, a factory that loads the fake, the shared PreviewSettings, and a wait callback
 * that records delays instead of sleeping. The tests cover choosing a device on Connect, starting
 * the companion program, building full and partial preview images with their register writes, OBJ
 * blocks laid out after a directory, live packets, and the per-path block masks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "FakeTarget.h"
#include "common/TargetMap.h"
#include "framework/CScriptedPlatform.h"
#include "preview/CTargetChoiceDlg.h"
#include "preview/CTargetTransfer.h"
#include "common/StartupPicture.h"
#include "support/TempFolder.h"

using namespace zq;
using namespace zq::target;
using test::FakeCall;
using test::FakeTarget;

namespace {

// Documents by path, as plain data; the paths compare byte for byte here.
struct FakeSources : ITransferSources {
  // Character data and screen maps are stored by exact path. A path absent from these maps is a
  // source the transfer cannot read.
  std::map<std::string, Bytes> characters, maps;
  bool havePalette = false;
  std::map<std::string, PreviewScreenShape> shapes;
  std::map<int, Bytes> objBlocks;  // by OBJ number
  // Each requested OBJ number is recorded with the address it is to be placed at.
  std::vector<std::pair<int, uint32_t>> objRequests;
  PaletteSet palette;

  // No document objects are returned, so all data comes from the byte-level answers below.
  CCadDoc* FindCharacterSource(const std::string&) override { return nullptr; }
  CScrDoc* FindScreenSource(const std::string&) override { return nullptr; }
  CObjDoc* FindObjSource(const std::string&) override { return nullptr; }
  // The palette is offered for any path, but only while havePalette is set.
  const PaletteSet* FindPreviewPalette(const std::string&) override { return havePalette ? &palette : nullptr; }
  bool CharacterData(const std::string& path, Bytes& out) override { return Find(characters, path, out); }
  bool ScreenMap(const std::string& path, Bytes& out) override { return Find(maps, path, out); }
  bool ScreenShape(const std::string& path, PreviewScreenShape& out) override {
    auto it = shapes.find(path);
    if (it == shapes.end()) return false;
    out = it->second;
    return true;
  }
  bool BuildObjBlock(const std::string& path, int number, uint32_t address, Bytes& out) override {
    // Only /o/a.aob has blocks, and only for numbers put in objBlocks; any other path or number
    // fails.
    if (path != "/o/a.aob" || !objBlocks.count(number)) return false;
    objRequests.push_back({number, address});
    out = objBlocks[number];
    return true;
  }
  // On a hit the bytes are copied out; on a miss out is left as it was and false is returned.
  static bool Find(const std::map<std::string, Bytes>& m, const std::string& path, Bytes& out) {
    auto it = m.find(path);
    if (it == m.end()) return false;
    out = it->second;
    return true;
  }
};

struct Transfer : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::TempFolder folder{"zq-transfer"};
  FakeTarget fake;
  FakeSources sources;
  PreviewSettings settings;
  // Members are built in declaration order, so sources already exists when the transfer takes it.
  CTargetTransfer transfer{sources};
  std::vector<int> waits;

  void SetUp() override {
    transfer.SetProgramFolder(folder.Path());
    // Each Connect builds a new CTargetLink on the fake, which lets a test swap in a factory that
    // points at a missing library.
    transfer.SetLinkFactory([this] { return std::make_unique<CTargetLink>(std::vector<std::string>{fake.Path()}); });
    transfer.SetSettings(&settings);
    transfer.SetWait([this](int s) { waits.push_back(s); });
  }
  // Reset(1) keeps one device and clears the fake's record, so tests see only the calls the
  // transfer makes after connecting.
  void Connect() {
    ASSERT_TRUE(transfer.Connect());
    fake.Reset(1);
  }
  // The image of the last preview write.
  Bytes SentImage() const {
    const auto calls = fake.Calls();
    // Returns empty bytes when no write reached kPreviewImage.
    const FakeCall* c = FakeTarget::LastWriteTo(calls, kPreviewImage);
    return c ? c->bytes : Bytes();
  }
};

// The range is half-open: it checks from through to - 1.
bool AllZero(const Bytes& b, size_t from, size_t to) {
  return std::all_of(b.begin() + long(from), b.begin() + long(to), [](uint8_t v) { return v == 0; });
}

}  // namespace

// With exactly one device, the transfer opens with -1, -1 rather than the found id, and Device
// stays the default id. A second Connect while connected makes no call.
TEST_F(Transfer, OneDeviceOpensTheDefaultWithoutAsking) {
  ASSERT_TRUE(transfer.Connect());
  EXPECT_EQ(transfer.Device(), TargetDeviceId());
  const auto calls = fake.Calls();
  EXPECT_EQ(fake.Names(), (std::vector<std::string>{"ZTRFindFirst", "ZTRFindNext", "ZTRFindClose", "ZTROpen"}));
  EXPECT_EQ(calls[3].first, -1);
  EXPECT_EQ(calls[3].second, -1);
  EXPECT_TRUE(platform->Messages().empty());
  EXPECT_TRUE(transfer.Connect()) << "a second connect changes nothing";
  EXPECT_EQ(fake.Calls().size(), 4u);
}

TEST_F(Transfer, TwoDevicesAreOfferedInTheList) {
  fake.Reset(3);
  std::vector<std::string> lines;
  std::string caption;
  platform->QueueDialog(IDOK, [&](CDialogModel& m) {
    auto& dlg = dynamic_cast<CTargetChoiceDlg&>(m);
    lines = dlg.Lines();
    caption = dlg.Caption();
    dlg.selected = 2;
  });
  ASSERT_TRUE(transfer.Connect());
  EXPECT_EQ(lines, (std::vector<std::string>{"0-10: CORVLN  ZQ-ZTR-EMULATOR", "1-11: CORVLN  ZQ-ZTR-EMULATOR",
                                             "2-12: CORVLN  ZQ-ZTR-EMULATOR"}));
  EXPECT_EQ(caption, "どのﾀｰｹﾞｯﾄに接続しますか？");
  EXPECT_EQ(transfer.Device(), (TargetDeviceId{2, 12}));
  EXPECT_EQ(fake.Calls().back().first, 2);
  EXPECT_EQ(fake.Calls().back().second, 12);
}

TEST_F(Transfer, CancelOrNoChoiceTakesTheDefault) {
  // With two devices, both a cancelled dialog and an OK with no line chosen fall back to the
  // default id. Disconnect before each Connect makes the transfer ask again.
  for (int answer : {IDCANCEL, IDOK}) {
    fake.Reset(2);
    platform->QueueDialog(answer, [](CDialogModel& m) { dynamic_cast<CTargetChoiceDlg&>(m).selected = -1; });
    transfer.Disconnect();
    ASSERT_TRUE(transfer.Connect());
    EXPECT_EQ(transfer.Device(), TargetDeviceId()) << answer;
  }
}

TEST_F(Transfer, NoLibraryOrNoDeviceLeavesItUnconnectedQuietly) {
  // A link that cannot load leaves Link null, and a fake with no devices fails as well. Neither
  // case shows a message.
  transfer.SetLinkFactory([] { return std::make_unique<CTargetLink>(std::vector<std::string>{"/none/libzqztr.so"}); });
  EXPECT_FALSE(transfer.Connect());
  EXPECT_EQ(transfer.Link(), nullptr);
  transfer.SetLinkFactory([this] { return std::make_unique<CTargetLink>(std::vector<std::string>{fake.Path()}); });
  fake.Reset(0, 0);
  EXPECT_FALSE(transfer.Connect());
  EXPECT_TRUE(platform->Messages().empty());
  // Unconnected, every transfer does nothing.
  fake.Reset(0);
  transfer.SendPreview(0xFFFFFFFFu);
  transfer.SendLiveUpdate(Bytes{1, 0});
  EXPECT_FALSE(transfer.StartCompanionProgram());
  EXPECT_TRUE(fake.Calls().empty());
  // CharacterMask is 0 while no device is connected.
  EXPECT_EQ(transfer.CharacterMask("/c/a.acg"), 0u);
}

TEST_F(Transfer, StartingTheCompanionProgram) {
  const Bytes program = {0xC0, 0xDE, 0x01, 0x02, 0x03};
  // The companion file is read from the program folder set in SetUp.
  folder.Put("zqztrcad.com", program);
  Connect();
  ASSERT_TRUE(transfer.StartCompanionProgram());
  // Exactly one wait is recorded, and its length is 3.
  EXPECT_EQ(waits, std::vector<int>{3});
  const auto calls = fake.Calls();
  ASSERT_EQ(fake.Names(), (std::vector<std::string>{"ZTRReset", "ZTRWrite", "ZTRWrite", "ZTRWrite", "ZTRWrite",
                                                    "ZTRWrite", "ZTRGo"}));
  EXPECT_EQ(calls[0].first, 1);
  // These are the five writes after ZTRReset, in order: display control, BG control, the companion
  // program at its address, the startup picture as the preview image, and a zeroed 16-byte OBJ
  // directory.
  const struct {
    uint32_t address;
    Bytes bytes;
  } writes[] = {
      {kDisplayControl, {0x00, 0x01}}, {kBgControl, {0x84, 0, 0, 0, 0, 0, 0, 0}},
      {kCompanionAddress, program},    {kPreviewImage, StartupPicture()},
      {kObjDirectory, Bytes(16, 0)},
  };
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[i + 1].address, writes[i].address) << i;
    EXPECT_EQ(calls[i + 1].bytes, writes[i].bytes) << i;
  }
  // Every call, the reset included, uses the handle 0x51 that the fake opened.
  for (const FakeCall& c : calls) EXPECT_EQ(c.handle, 0x51u) << c.name;
}

TEST_F(Transfer, AMissingCompanionFileIsReportedAndFails) {
  Connect();
  EXPECT_FALSE(transfer.StartCompanionProgram());
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_EQ(platform->Messages()[0].text, "[zqztrcad.com] is not found.\n");
  EXPECT_EQ(platform->Messages()[0].caption, "[ZQ-ZTR-CAD.exe]");
  // Only the icon bits of the message type are compared.
  EXPECT_EQ(platform->Messages()[0].type & 0xF0u, unsigned(MB_ICONERROR));
  EXPECT_TRUE(fake.Calls().empty()) << "the unit is not reset";
  EXPECT_TRUE(waits.empty());

  // A companion path that cannot be read for another reason names the file.
  std::filesystem::create_directory(folder.PathOf("zqztrcad.com"));
  EXPECT_FALSE(transfer.StartCompanionProgram());
  EXPECT_NE(platform->LastMessage().find(folder.PathOf("zqztrcad.com")), std::string::npos);
}

TEST_F(Transfer, AFullPreviewWritesEverySourceAndTheRegisters) {
  Connect();
  // Slot 1 is character slot 1, and kSlotScreen0 + 1 is the screen slot for BG1.
  transfer.SetSourcePath(1, "/c/b.acg");
  transfer.SetSourcePath(kSlotScreen0 + 1, "/s/wide.asc");
  sources.characters["/c/b.acg"] = Bytes(32768, 0x11);
  sources.maps["/s/wide.asc"] = Bytes(4096, 0x22);
  sources.shapes["/s/wide.asc"] = {64, 32, false, false, "/C/B.acg"};
  settings.bgEnabled[1] = 1;
  settings.characterBlocks[1] = 2;
  settings.screenBlocks[1] = 30;
  // With every bit of the mask set, every source is asked for.
  transfer.SendPreview(0xFFFFFFFFu);
  EXPECT_TRUE(transfer.DataSent());

  const auto calls = fake.Calls();
  // A full preview uses only synced writes and ends with a soft reset. The writes are: directory,
  // display control, BG control, effect words, then the image.
  ASSERT_EQ(fake.Names(), (std::vector<std::string>{"ZTRSyncWrite", "ZTRSyncWrite", "ZTRSyncWrite", "ZTRSyncWrite",
                                                    "ZTRSyncWrite", "ZTRSyncSoftReset"}));
  EXPECT_EQ(calls[0].address, kObjDirectory);
  EXPECT_EQ(calls[0].bytes, Bytes(16, 0));
  EXPECT_EQ(calls[1].address, kDisplayControl);
  // With only bgEnabled[1] set, the word is 0x0200, bytes 00 02 read little-endian.
  EXPECT_EQ(calls[1].bytes, (Bytes{0x00, 0x02}));
  EXPECT_EQ(calls[2].address, kBgControl);
  // BG1: bit 14 set, bit 15 clear; character block 2, screen block 30.
  EXPECT_EQ(GetLE16(calls[2].bytes.data() + 2), 0x4000 | 30 << 8 | 2 << 2);
  EXPECT_EQ(calls[3].address, kEffectWords);
  EXPECT_EQ(calls[3].size, 22u);

  const Bytes image = calls[4].bytes;
  ASSERT_EQ(calls[4].address, kPreviewImage);
  ASSERT_EQ(image.size(), size_t(kImageSize));
  // Character block 2 starts at 0x8000, so the 32768 bytes of 0x11 fill 0x8000 to 0xFFFF. Screen
  // block 30 starts at 30 × 0x800 = 0xF000, so the 4096-byte map covers 0xF000 to 0xFFFF.
  // Everything from 0x10000 up to the BG palette stays zero.
  EXPECT_TRUE(AllZero(image, 0, 0x8000));
  EXPECT_EQ(image[0x8000], 0x11);
  EXPECT_EQ(image[30 * 0x800 - 1], 0x11);
  // The map lies over the end of the characters: screens are written after them.
  EXPECT_EQ(image[30 * 0x800], 0x22);
  EXPECT_EQ(image[30 * 0x800 + 4095], 0x22);
  EXPECT_TRUE(AllZero(image, 0x10000, kImageBgPalette));
  // No palette in the bar: the palette areas stay zero.
  EXPECT_TRUE(AllZero(image, kImageBgPalette, kImageSize));
}

TEST_F(Transfer, APaletteIsSentAsColourWordsWhenEnabled) {
  Connect();
  sources.havePalette = true;
  // The colour 0xFF, 0x08, 0x80 becomes the word 31 | 1<<5 | 16<<10. Each channel keeps its top
  // five bits (0xFF>>3 = 31, 0x08>>3 = 1, 0x80>>3 = 16), with red lowest. Colour 1 sits 2 bytes
  // into the BG palette.
  sources.palette[1] = MakePaletteColor(0xFF, 0x08, 0x80);
  // With objPaletteEnabled at 0, the OBJ palette area stays zero even though a palette is offered.
  settings.objPaletteEnabled = 0;
  transfer.SendPreview(0xFFFFFFFFu);
  const Bytes image = SentImage();
  EXPECT_EQ(GetLE16(image.data() + kImageBgPalette + 2), 0x1F | 1 << 5 | 16 << 10);
  EXPECT_TRUE(AllZero(image, kImageObjPalette, kImageSize)) << "the OBJ palette is not enabled";
}

TEST_F(Transfer, ObjBlocksFollowTheDirectory) {
  Connect();
  transfer.SetSourcePath(kSlotObj0, "/o/a.aob");
  sources.objBlocks[5] = Bytes(10, 0xAA);
  sources.objBlocks[7] = Bytes(6, 0xBB);
  // The 16-byte directory holds 4-byte offsets. Block 5 goes at +16, and its 10 bytes end at +26,
  // yet block 7 starts at +28, so each block begins on a 4-byte boundary.
  settings.objEnabled = {1, 1, 0, 0};
  settings.objNumbers = {5, 7, 0, 0};
  transfer.SendPreview(0xFFFFFFFFu);
  EXPECT_EQ(sources.objRequests,
            (std::vector<std::pair<int, uint32_t>>{{5, kObjDirectory + 16}, {7, kObjDirectory + 28}}));
  const auto calls = fake.Calls();
  ASSERT_GE(calls.size(), 5u);
  const struct {
    uint32_t address;
    Bytes bytes;
  } writes[] = {
      {kObjDirectory, Bytes(16, 0)},      {kObjDirectory + 0, {16, 0, 0, 0}},   {kObjDirectory + 16, Bytes(10, 0xAA)},
      {kObjDirectory + 4, {28, 0, 0, 0}}, {kObjDirectory + 28, Bytes(6, 0xBB)},
  };
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[i].address, writes[i].address) << i;
    EXPECT_EQ(calls[i].bytes, writes[i].bytes) << i;
  }
  // The display shows OBJs.
  EXPECT_EQ(GetLE16(FakeTarget::LastWriteTo(calls, kDisplayControl)->bytes.data()), 0x1000);
}

TEST_F(Transfer, ObjUpdatesNeedTheExactPath) {
  Connect();
  transfer.SetSourcePath(kSlotObj0, "/o/a.aob");
  sources.objBlocks[0] = Bytes(8, 1);
  settings.objEnabled[0] = 1;
  // A path differing only in case and a different file are both ignored.
  transfer.SendObjUpdate("/O/a.aob");
  transfer.SendObjUpdate("/o/b.aob");
  EXPECT_TRUE(fake.Calls().empty());
  transfer.SendObjUpdate("/o/a.aob");
  EXPECT_EQ(fake.Names(), (std::vector<std::string>{"ZTRSyncWrite", "ZTRSyncWrite", "ZTRSyncWrite"}))
      << "directory, word, block; no soft reset";
}

TEST_F(Transfer, LivePacketsWaitForTheFirstPreview) {
  Connect();
  // Before the first preview the packet reaches nothing. After it, the same packet goes unchanged
  // to kMailbox in a single synced write.
  const Bytes packet = {1, 0, 0x20, 0, 0, 0, 1, 0, 0xAB, 0xCD};
  transfer.SendLiveUpdate(packet);
  EXPECT_TRUE(fake.Calls().empty());
  transfer.SendPreview(0xFFFFFFFFu);
  fake.Reset(1);
  transfer.SendLiveUpdate(packet);
  const auto calls = fake.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "ZTRSyncWrite");
  EXPECT_EQ(calls[0].address, kMailbox);
  EXPECT_EQ(calls[0].bytes, packet);
}

TEST_F(Transfer, MasksNameTheBlocksOfExactlyThisPath) {
  // Slots 0 and 3 share the exact path, and slot 2 differs only in case, so it is left out.
  // characterBlocks gives slot 0 block 0 and slot 3 block 4, so the mask is bit 0 | bit 4 = 0x11.
  transfer.SetSourcePath(0, "/c/a.acg");
  transfer.SetSourcePath(3, "/c/a.acg");
  transfer.SetSourcePath(2, "/C/A.acg");
  transfer.SetSourcePath(kSlotScreen0 + 2, "/s/a.asc");
  settings.characterBlocks = {0, 1, 2, 4, 4};
  settings.screenBlocks[2] = 9;
  EXPECT_EQ(transfer.CharacterMask("/c/a.acg"), 0u) << "unconnected";
  Connect();
  EXPECT_EQ(transfer.CharacterMask("/c/a.acg"), (1u << 0) | (1u << 4));
  // Screen slot 2 at block 9 gives bit 9, and the case-changed path matches nothing.
  EXPECT_EQ(transfer.ScreenMask("/s/a.asc"), 1u << 9);
  EXPECT_EQ(transfer.ScreenMask("/S/a.asc"), 0u);
}

TEST_F(Transfer, APartialPreviewKeepsWhatEarlierOnesSent) {
  Connect();
  transfer.SetSourcePath(0, "/c/a.acg");
  transfer.SetSourcePath(kSlotScreen0, "/s/a.asc");
  sources.characters["/c/a.acg"] = Bytes(32768, 0x11);
  sources.maps["/s/a.asc"] = Bytes(2048, 0x22);
  sources.havePalette = true;
  sources.palette[0] = MakePaletteColor(0xF8, 0, 0);
  settings.bgEnabled[0] = 1;
  transfer.SendPreview(0xFFFFFFFFu);
  // The map lands at 28 × 0x800, where screen slot 0 is placed when its block is left unset.
  const Bytes full = SentImage();
  ASSERT_EQ(full[0], 0x11);
  ASSERT_EQ(full[28 * 0x800], 0x22);

  // The characters change, but only the screen is asked for: the characters stay as sent.
  sources.characters["/c/a.acg"] = Bytes(32768, 0x33);
  sources.maps["/s/a.asc"] = Bytes(2048, 0x44);
  sources.palette[0] = MakePaletteColor(0, 0xF8, 0);
  fake.Reset(1);
  // Only the screen-0 bit is set. The new characters and palette are not sent; the image kept from
  // the earlier send supplies them.
  transfer.SendPreview(1u << kSlotScreen0);
  Bytes partial = SentImage();
  EXPECT_EQ(partial[0], 0x11);
  EXPECT_EQ(partial[28 * 0x800], 0x44);
  // 0x001F is the earlier red, 0xF8>>3 = 31.
  EXPECT_EQ(GetLE16(partial.data() + kImageBgPalette), 0x001F) << "the palette as sent before";
  EXPECT_EQ(fake.Calls().back().name, "ZTRSyncSoftReset");

  // A masked source that is no longer open leaves its area zero; the others stay.
  sources.maps.clear();
  // Palette and screen 0 are asked for, but no map is available. The area from 28 × 0x800 to 29 ×
  // 0x800 is zeroed, and the palette becomes green, 31<<5 = 0x03E0.
  transfer.SendPreview(kMaskBgPalette | (1u << kSlotScreen0));
  partial = SentImage();
  EXPECT_TRUE(AllZero(partial, 28 * 0x800, 29 * 0x800));
  EXPECT_EQ(partial[0x7FFF], 0x11);
  EXPECT_EQ(GetLE16(partial.data() + kImageBgPalette), 0x03E0);
  // The first kImageSize bytes of LastImage equal the image that was just sent.
  EXPECT_EQ(Bytes(transfer.LastImage().begin(), transfer.LastImage().begin() + kImageSize), partial);
}
