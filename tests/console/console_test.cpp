/*
 * Drives CConsole through its byte bus the way the editor does: writes to the register, effect,
 * OBJ directory, companion and preview image addresses, then Go, SoftReset and Reset. Go starts
 * only with a valid companion file; it then copies the preview image into video memory and
 * palettes, the register words into the state and the OBJ blocks into slots. While the console
 * runs, register, OBJ and mailbox writes take effect at once and raise Generation. Snapshot and
 * reads at the console's own areas show the same state, and a memory cap refuses writes to plain
 * memory whole while the console areas stay writable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ConsoleTestData.h"
#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "console/CConsole.h"
#include "console/CompanionFile.h"

using namespace zq;
using namespace zq::target;
using namespace zq::console;
using namespace zq::console::testdata;

namespace {

// A preview image whose every video word and colour is different from its neighbours.
Bytes PatternImage(uint8_t seed) {
  Bytes image(kImageSize);
  // Byte i is the low eight bits of i * 7 + seed + i / 256, so neighbours differ by 7 and the
  // pattern shifts every 256 bytes; seed 3, i = 1 gives 10.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + seed + (i >> 8));
  return image;
}

// Packs 16-bit words little-endian, as the register and mailbox writes expect.
Bytes Words(std::initializer_list<uint16_t> words) {
  Bytes b;
  ByteWriter w(b);
  for (uint16_t v : words) w.U16(v);
  return b;
}

class ConsoleTest : public ::testing::Test {
protected:
  // ASSERT inside a void helper ends only the helper, not the calling test.
  void Put(uint32_t address, const Bytes& bytes) { ASSERT_TRUE(console.Write(address, bytes.data(), bytes.size())); }
  Bytes Get(uint32_t address, size_t size) {
    Bytes b(size);
    EXPECT_TRUE(console.Read(address, b.data(), size));
    return b;
  }
  // What the editor does to start the companion program, with an OBJ block in slot 0.
  void LoadAndStart(const Bytes& image) {
    // Resetting first makes each start independent of what ran before.
    console.Reset(1);
    Put(kDisplayControl, Words({0x1100}));
    Put(kBgControl, Words({0x0084, 0, 0, 0x4003}));
    Put(kEffectWords, Words({1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11}));
    Put(kCompanionAddress, BuildCompanionFile());
    Put(kPreviewImage, image);
    Put(kObjDirectory + 16, ObjBlock(kObjDirectory + 16, kFrames, kSequences));
    // Eight 16-bit words are four 32-bit directory entries; only slot 0 names a block, at offset
    // 16, where the block was just written.
    Put(kObjDirectory, Words({16, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(console.Go());
  }
  CConsole console;
};

}  // namespace

TEST_F(ConsoleTest, GoWithoutARunnableCompanionStaysStoppedAndChangesNothing) {
  Bytes good = BuildCompanionFile();
  Bytes badChecksum = good;
  // Flips a bit of the last byte so the checksum no longer matches.
  badChecksum.back() ^= 1;
  Bytes newerVersion = good;
  newerVersion[8] = 2;
  Bytes headerOnly(good.begin(), good.begin() + kCompanionHeaderSize);
  Bytes wrongMagic = good;
  wrongMagic[0] = 'X';
  // Each damaged companion goes to a fresh console, so no case leaves state for the next.
  for (const Bytes* atZero : {&badChecksum, &newerVersion, &headerOnly, &wrongMagic}) {
    CConsole fresh;
    fresh.Write(kCompanionAddress, atZero->data(), atZero->size());
    Bytes image = PatternImage(1);
    fresh.Write(kPreviewImage, image.data(), image.size());
    // A refused Go must leave the generation where it was.
    uint64_t before = fresh.Generation();
    EXPECT_FALSE(fresh.Go());
    EXPECT_FALSE(fresh.Running());
    EXPECT_EQ(fresh.Generation(), before);
    Bytes video(kVideoMemorySize, 0xEE);
    fresh.Read(kConsoleVideoMemory, video.data(), video.size());
    // Nothing of the preview image reached video memory.
    EXPECT_EQ(video, Bytes(kVideoMemorySize, 0));
  }
  // The undamaged file is accepted, so each failure above comes from its single change.
  EXPECT_TRUE(IsCompanionProgram(good.data(), good.size()));
}

TEST_F(ConsoleTest, GoTakesImagePalettesRegistersAndObjSlots) {
  Bytes image = PatternImage(3);
  LoadAndStart(image);
  EXPECT_TRUE(console.Running());
  ConsoleVideoState s = console.Snapshot();
  EXPECT_TRUE(std::equal(s.videoMemory.begin(), s.videoMemory.end(), image.begin()));
  // Palette words are read little-endian from the image: BG entry 255 sits 510 bytes in, and OBJ
  // entry 17 sits 34 bytes in.
  EXPECT_EQ(s.bgPalette[0], GetLE16(&image[kImageBgPalette]));
  EXPECT_EQ(s.bgPalette[255], GetLE16(&image[kImageBgPalette + 510]));
  EXPECT_EQ(s.objPalette[17], GetLE16(&image[kImageObjPalette + 34]));
  EXPECT_EQ(s.displayControl, 0x1100);
  EXPECT_EQ(s.bgControl, (std::array<uint16_t, 4>{0x0084, 0, 0, 0x4003}));
  EXPECT_EQ(s.effectWords[0], 1);
  EXPECT_EQ(s.effectWords[10], 11);
  // ExpectedSlot rebuilds frames 0, 1, 0 from kFrames and kSequences.
  EXPECT_EQ(s.objSlots[0], ExpectedSlot());
  EXPECT_TRUE(s.objSlots[1].Empty());

  // The same state is on the bus at the console's own areas.
  EXPECT_EQ(Get(kConsoleVideoMemory, kVideoMemorySize), Bytes(image.begin(), image.begin() + kVideoMemorySize));
  // The console palette area holds the BG palette followed by the OBJ palette, the same order as
  // the tail of the image.
  EXPECT_EQ(Get(kConsolePalette, kConsolePaletteSize), Bytes(image.begin() + kImageBgPalette, image.end()));
  Bytes registers = Get(kConsoleRegisters, kConsoleRegistersSize);
  EXPECT_EQ(GetLE16(&registers[0]), 0x1100);
  // The register area starts at kDisplayControl, so offsets are taken from it: BG3 control is 6
  // bytes past kBgControl, and effect word 10 is 20 bytes past kEffectWords.
  EXPECT_EQ(GetLE16(&registers[kBgControl - kDisplayControl + 6]), 0x4003);
  EXPECT_EQ(GetLE16(&registers[kEffectWords - kDisplayControl + 20]), 11);
  EXPECT_EQ(registers[2], 0);  // between the words
}

TEST_F(ConsoleTest, WhileRunningRegisterAndObjWritesAreTakenAtOnce) {
  LoadAndStart(PatternImage(5));
  uint64_t before = console.Generation();
  Put(kBgControl + 2, Words({0x1F85}));
  Put(kEffectWords + 12, Words({0x3344}));
  ConsoleVideoState s = console.Snapshot();
  EXPECT_EQ(s.bgControl[1], 0x1F85);
  EXPECT_EQ(s.effectWords[6], 0x3344);
  // Each applied write raises the generation.
  EXPECT_GT(console.Generation(), before);

  // The editor's order: directory word first, then the block it names.
  const uint32_t offset = 0x100;
  // Slot 1's directory entry is the 32-bit word at kObjDirectory + 4, here 0x100.
  Put(kObjDirectory + 4, Words({offset, 0}));
  // One frame that shows sequence 1 for 99 ticks.
  Put(kObjDirectory + offset, ObjBlock(kObjDirectory + offset, {{1, 99}}, kSequences));
  s = console.Snapshot();
  ASSERT_EQ(s.objSlots[1].frames.size(), 1u);
  EXPECT_EQ(s.objSlots[1].frames[0].duration, 99);
  EXPECT_EQ(s.objSlots[1].frames[0].entries, kSequences[1]);
  // Slot 0 is untouched by the slot 1 update.
  EXPECT_EQ(s.objSlots[0], ExpectedSlot());

  // A new preview image waits for the soft reset.
  Bytes next = PatternImage(9);
  Put(kPreviewImage, next);
  // The first 64 bytes are enough to show that running video memory still holds the old image.
  EXPECT_NE(Get(kConsoleVideoMemory, 64), Bytes(next.begin(), next.begin() + 64));
  EXPECT_TRUE(console.SoftReset());
  EXPECT_EQ(Get(kConsoleVideoMemory, kVideoMemorySize), Bytes(next.begin(), next.begin() + kVideoMemorySize));
  // The OBJ palette starts kPaletteBytes into the console palette area.
  EXPECT_EQ(Get(kConsolePalette + kPaletteBytes, 2),
            Bytes(next.begin() + kImageObjPalette, next.begin() + kImageObjPalette + 2));
}

TEST_F(ConsoleTest, MailboxPacketsApplyOnlyWhileRunning) {
  Bytes packet = Words({1, 0x0040, 0, 0x0002, 0xCAFE, 0xF00D});  // one record: offset 0x40, two words
  Put(kMailbox, packet);
  // The console is not running yet, so the mailbox write is only stored and video memory stays
  // zero.
  EXPECT_EQ(Get(kConsoleVideoMemory + 0x40, 4), Bytes(4, 0));

  LoadAndStart(Bytes(kImageSize, 0));
  Put(kMailbox, packet);
  EXPECT_EQ(Get(kConsoleVideoMemory + 0x40, 4), (Bytes{0xFE, 0xCA, 0x0D, 0xF0}));
  // A damaged packet leaves what it could not apply alone, and the unit goes on.
  Put(kMailbox, Words({2, 0x0080, 0, 0x0001, 0x1234, 0xFFFE, 0x0001, 0x0001, 0x5678}));
  EXPECT_EQ(Get(kConsoleVideoMemory + 0x80, 2), (Bytes{0x34, 0x12}));
}

TEST_F(ConsoleTest, ResetStopsAndClearsTheVideoStateButKeepsMemory) {
  Bytes image = PatternImage(7);
  LoadAndStart(image);
  // Reset while running.
  console.Reset(1);
  EXPECT_FALSE(console.Running());
  ConsoleVideoState s = console.Snapshot();
  EXPECT_EQ(s.displayControl, 0);
  EXPECT_TRUE(s.objSlots[0].Empty());
  EXPECT_EQ(Get(kConsoleVideoMemory, 256), Bytes(256, 0));
  // The preview image in plain memory survives the reset.
  EXPECT_EQ(Get(kPreviewImage, 256), Bytes(image.begin(), image.begin() + 256));
  // Once stopped, a SoftReset is refused.
  EXPECT_FALSE(console.SoftReset());
  // Stopped: register writes only go to memory.
  Put(kDisplayControl, Words({0x0100}));
  EXPECT_EQ(console.Snapshot().displayControl, 0);
  // The word is still stored in memory at the register address.
  EXPECT_EQ(Get(kDisplayControl, 2), Words({0x0100}));
}

TEST_F(ConsoleTest, WritesAtTheConsoleAreasReachTheStateDirectly) {
  // One write running from plain memory into the register area: each part lands in its place.
  Bytes bytes(0x20 + 0x10, 0);
  bytes[0x1F] = 0x77;                 // last byte of memory below the registers
  PutLE16(&bytes[0x20], 0x0403);      // display control
  PutLE16(&bytes[0x20 + 8], 0x1234);  // BG0 control
  bytes[0x20 + 4] = 0x55;             // an unused register offset
  // The 0x30 bytes start 0x20 below kConsoleRegisters, so the first 0x20 fall in plain memory and
  // the rest fall in the register area.
  Put(kConsoleRegisters - 0x20, bytes);
  ConsoleVideoState s = console.Snapshot();
  EXPECT_EQ(s.displayControl, 0x0403);
  EXPECT_EQ(s.bgControl[0], 0x1234);
  Bytes back = Get(kConsoleRegisters - 0x20, bytes.size());
  EXPECT_EQ(back[0x1F], 0x77);
  EXPECT_EQ(back[0x20 + 4], 0);  // nothing is kept there

  Put(kConsolePalette + kPaletteBytes + 2, Words({0x7FFF}));
  // Offset kPaletteBytes + 2 is OBJ palette entry 1.
  EXPECT_EQ(console.Snapshot().objPalette[1], 0x7FFF);
  Put(kConsoleVideoMemory + kVideoMemorySize - 2, Words({0xABCD}));
  // The high byte of the little-endian word lands in the last byte of video memory.
  EXPECT_EQ(console.Snapshot().videoMemory[kVideoMemorySize - 1], 0xAB);
  EXPECT_EQ(console.MemoryBytes(), CAddressSpace::kPageBytes);  // only the memory byte took a page
}

TEST(ConsoleCap, AFullMemoryRefusesWritesButStillServesTheConsoleAreas) {
  // Cap of one page of plain memory.
  CConsole console(CAddressSpace::kPageBytes);
  Bytes page(CAddressSpace::kPageBytes, 1);
  EXPECT_TRUE(console.Write(0x02000000, page.data(), page.size()));
  // A second page would exceed the cap.
  EXPECT_FALSE(console.Write(0x03000000, page.data(), 1));
  // A write that crosses from memory into video memory is refused whole.
  EXPECT_FALSE(console.Write(kConsoleVideoMemory - 2, page.data(), 4));
  EXPECT_EQ(console.Snapshot().videoMemory[0], 0);
  // Video memory still takes writes with plain memory full.
  EXPECT_TRUE(console.Write(kConsoleVideoMemory, page.data(), 4));
  EXPECT_EQ(console.Snapshot().videoMemory[3], 1);
}
