// ".asc" files: the layout byte for byte, the older versions, refusals and round trips.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ScreenTestLink.h"
#include "common/AtomicFile.h"
#include "common/Chunk.h"
#include "screen/CScrDoc.h"
#include "screen/ScreenFile.h"

using namespace zq;
using namespace zq::test;

namespace {

// Fixture for the ".asc" tests; gtest builds a fresh one per test, so each test gets its own
// scripted platform, link services and temporary folder, and `dir` is that folder as a string.
struct ScreenFiles : ::testing::Test {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  TempFolder temp;
  std::string dir = temp.Dir().string();

  // Builds a cell with only the character, palette and flips set; everything else keeps the
  // `ScrCell` defaults. The arguments are truncated to the field widths.
  static ScrCell Cell(int character, int palette = 0, bool h = false, bool v = false) {
    ScrCell c;
    c.character = uint16_t(character);
    c.palette = uint8_t(palette);
    c.hflip = h;
    c.vflip = v;
    return c;
  }

  // A hand-built file: map bytes, then the chunks given, then MODE, VER and END.
  static Bytes Build(const Bytes& map, const std::vector<std::pair<std::string, Bytes>>& chunks, const uint8_t mode[4],
                     const std::string& version = "ZQ-ASC03") {
    // The map bytes go first with no header of their own, so every chunk is appended straight
    // after them.
    Bytes out = map;
    ChunkWriter w(out);
    for (const auto& [tag, data] : chunks) w.Write(tag, data);
    // MODE's four bytes are width, height, rotation flag and bit mode, in that order (compare the
    // MODE checks in the first test).
    w.Write("MODE", mode, 4);
    w.WriteText("VER ", version);
    // END carries no payload; a file whose last chunk is not END is refused (see the "no END"
    // case).
    w.Write("END ", nullptr, 0);
    return out;
  }

  // Uses EXPECT rather than ASSERT so the path is still returned and the caller's own check
  // reports the failure.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = dir + "/" + name;
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }
};

}  // namespace

// A 64 x 32 text screen is two 32 x 32 blocks of 1024 two-byte entries. Each entry holds the
// character in bits 0-9, horizontal flip in bit 10, vertical flip in bit 11 and the palette in
// bits 12-15.
TEST_F(ScreenFiles, TextScreenWritesBlocksInHardwareOrder) {
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(doc.SetModes(64, 32, false, 2));
  doc.SetCell(33, 2, Cell(0x123, 4, true, false));
  doc.SetCell(0, 31, Cell(0x3FF, 15, false, true));
  doc.SetClearCode(Cell(0x101, 2, false, true));
  Bytes out;
  doc.EncodeFile(dir + "/a.asc", out);
  // Map 4096 bytes, CLRF 8 + 256, LINK 8 + 1, CLRC 10, MODE 12, VER 16, END 8.
  ASSERT_EQ(out.size(), 4096u + 264 + 9 + 10 + 12 + 16 + 8);
  // Block (1, 0) follows block (0, 0): cell (33, 2) is entry 1024 + 2 * 32 + 1.
  EXPECT_EQ(GetLE16(&out[2 * (1024 + 65)]), 0x123 | 1 << 10 | 4 << 12);
  // Cell (0, 31) stays in block 0 at entry 31 * 32 = 992, with vertical flip and palette 15.
  EXPECT_EQ(GetLE16(&out[2 * (31 * 32)]), 0x3FF | 1 << 11 | 15 << 12);
  // A clear cell is written as the clear code and flagged in the mask.
  EXPECT_EQ(GetLE16(&out[0]), 0x101 | 1 << 11 | 2 << 12);
  // The CLRF payload starts after its 8-byte tag and length. It holds one bit per entry in entry
  // order, lowest bit first: 2048 entries give 256 bytes.
  const uint8_t* mask = &out[4096 + 8];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[4096]), 4), "CLRF");
  // Entry 0 was never set, so its bit is set.
  EXPECT_EQ(mask[0] & 1, 1);
  // Entry 1089 is byte 136, bit 1; that cell was set, so the bit must be 0.
  EXPECT_EQ((mask[(1024 + 65) / 8] >> ((1024 + 65) % 8)) & 1, 0);
  // MODE 12 + VER 16 + END 8 = 36 bytes, so `tail` is where MODE starts.
  const size_t tail = out.size() - 36;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[tail]), 4), "MODE");
  EXPECT_EQ(out[tail + 8], 64);
  EXPECT_EQ(out[tail + 9], 32);
  EXPECT_EQ(out[tail + 10], 0);
  EXPECT_EQ(out[tail + 11], 2);
  // VER holds a little-endian length of 8 and the eight version characters with no terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&out[tail + 12]), 16), std::string("VER \x08\0\0\0ZQ-ASC03", 16));
  // CLRC: character bits 0-7, then bits 8-9, vertical flip (bit 3) and palette.
  EXPECT_EQ(out[tail - 2], 0x01);
  // The clear code 0x101 has 1 in bits 8-9, vertical flip adds 0x08, and palette 2 in the high
  // nibble adds 0x20.
  EXPECT_EQ(out[tail - 1], 0x01 | 0x08 | 0x20);
}

// A rotation screen stores one byte per cell in row-major order. For 16 x 16 that is a 256-byte
// map and a 32-byte mask.
TEST_F(ScreenFiles, SixteenSquareRotationScreenSizes) {
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(doc.SetModes(16, 16, true, 3));
  doc.SetCell(3, 1, Cell(0x1AB));
  Bytes out;
  doc.EncodeFile(dir + "/r.asc", out);
  ASSERT_EQ(out.size(), 256u + 8 + 32 + 9 + 10 + 12 + 16 + 8);
  EXPECT_EQ(out[16 + 3], 0xAB);  // row-major, low 8 bits
  EXPECT_EQ(GetLE32(&out[256 + 4]), 32u);
  // Mask byte 2 covers cells 16-23; cell 19 is bit 3 and cell 18 is bit 2.
  EXPECT_EQ(out[256 + 8 + 2] & 0x08, 0);     // cell 19 not clear
  EXPECT_EQ(out[256 + 8 + 2] & 0x04, 0x04);  // cell 18 clear
}

TEST_F(ScreenFiles, SaveOpenRoundTripOfEveryMode) {
  struct Mode {
    int w, h;
    bool rotation;
    int bitMode;
  };
  // Text modes pair widths and heights of 32 and 64. Rotation modes are square from 16 to 128 and
  // always use bit mode 3.
  const Mode modes[] = {{32, 32, false, 2}, {64, 32, false, 3}, {32, 64, false, 2}, {64, 64, false, 3},
                        {16, 16, true, 3},  {32, 32, true, 3},  {64, 64, true, 3},  {128, 128, true, 3}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(testing::Message() << m.w << "x" << m.h << (m.rotation ? " rotation" : " text") << m.bitMode);
    CScrDoc doc{link.Services()};
    ASSERT_TRUE(doc.SetModes(m.w, m.h, m.rotation, m.bitMode));
    // Every 7th cell is set. Rotation cells keep the character below 256 and get no palette or
    // flips, because a rotation map keeps only one byte per cell.
    for (int i = 0; i < m.w * m.h; i += 7) {
      const int ch = (i * 37) % (m.rotation ? 256 : 1024);
      doc.SetCell(i % m.w, i / m.w,
                  Cell(ch, m.rotation ? 0 : i % 16, !m.rotation && i % 3 == 0, !m.rotation && i % 5 == 0));
    }
    doc.SetClearCode(Cell(0x2C5, 11, true, false));
    const std::string path = dir + "/round.asc";
    ASSERT_TRUE(doc.WriteScreenFile(path));
    // A successful write clears the modified flag.
    EXPECT_FALSE(doc.IsModified());
    CScrDoc back{link.Services()};
    ASSERT_TRUE(back.ReadScreenFile(path));
    EXPECT_EQ(back.Width(), m.w);
    EXPECT_EQ(back.Height(), m.h);
    EXPECT_EQ(back.IsRotation(), m.rotation);
    EXPECT_EQ(back.BitMode(), m.bitMode);
    EXPECT_EQ(back.ClearCode(), Cell(0x2C5, 11, true, false));
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        const ScrCell& a = doc.Cell(x, y);
        const ScrCell& b = back.Cell(x, y);
        // The clear flag must survive on every cell. Contents are compared only for set cells,
        // because clear cells are written as the clear code.
        ASSERT_EQ(a.clear, b.clear) << x << "," << y;
        if (!a.clear) {
          ASSERT_EQ(a, b) << x << "," << y;
        }
      }
  }
}

TEST_F(ScreenFiles, OlderVersionsPlaceEntriesByTheirOrder) {
  // 64 x 64 text map whose entry k holds k % 1021: the version decides which cell gets it.
  Bytes map(64 * 64 * 2);
  // 1021 is below 1024, so each value fits the character bits and sets no flip or palette bits.
  // The three expected entries, 360, 2216 and 1192, give 360, 174 and 171 modulo 1021, so each
  // version lands a different value on cell (40, 5).
  for (int k = 0; k < 64 * 64; ++k) PutLE16(&map[size_t(2 * k)], uint16_t(k % 1021));
  Bytes mask(512, 0);
  // In version-2 order the left 32-column strip of all 64 rows comes first, then the right strip:
  // (40, 5) is entry (64 + 5) * 32 + 8 = 2216, which is mask byte 277, bit 0.
  const int maskBit = (5 + 64) * 32 + (40 - 32);  // version 2 strip order of cell (40, 5)
  mask[maskBit / 8] |= uint8_t(1 << (maskBit % 8));
  const uint8_t mode[4] = {64, 64, 0, 2};
  struct Case {
    const char* version;
    int expected40x5;
  };
  const Case cases[] = {{"ZQ-ASC01", 5 * 64 + 40}, {"ZQ-ASC02", (5 + 64) * 32 + 8}, {"ZQ-ASC03", 1024 + 5 * 32 + 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CScrDoc doc{link.Services()};
    // The same bytes are read under each version tag; only the VER text differs.
    ASSERT_TRUE(doc.ReadScreenFile(Write("v.asc", Build(map, {{"CLRF", mask}}, mode, c.version))));
    EXPECT_EQ(doc.Cell(40, 5).character, c.expected40x5 % 1021);
    // Version 1 orders its mask like version 2.
    EXPECT_EQ(doc.Cell(40, 5).clear, std::string(c.version) != "ZQ-ASC03");
  }
}

TEST_F(ScreenFiles, RefusedFilesLeaveNothingBehind) {
  const uint8_t good[4] = {32, 32, 0, 2};
  const Bytes map(2048, 0);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  const uint8_t wide[4] = {48, 32, 0, 2}, text16[4] = {16, 16, 0, 2}, oblong[4] = {32, 64, 1, 3},
                rot4[4] = {32, 32, 1, 2}, rot2[4] = {32, 32, 2, 3}, bits[4] = {32, 32, 0, 4};
  // Drops the real 8-byte END chunk and appends a chunk tagged "END!" in its place.
  Bytes noEnd = Build(map, {}, good);
  noEnd.resize(noEnd.size() - 8);
  noEnd.insert(noEnd.end(), {'E', 'N', 'D', '!', 0, 0, 0, 0});
  // 100 map bytes against the 2048 that a 32 x 32 text MODE requires.
  Bytes shortMap = Build(Bytes(100, 0), {}, good);
  // Only "ZQ-ASC04" gets the newer-version message; every other case gets the unknown-format
  // message. The text 16 x 16 and oblong rotation cases carry maps of exactly the size their MODE
  // implies, so the mode alone is what is refused.
  const Case cases[] = {
      {"newer", Build(map, {}, good, "ZQ-ASC04"), CScrDoc::kMsgNewerVersion},
      {"version 0", Build(map, {}, good, "ZQ-ASC00"), CScrDoc::kMsgUnknownFormat},
      {"no version text", Build(map, {}, good, "ZQ-ACG03"), CScrDoc::kMsgUnknownFormat},
      {"no END", noEnd, CScrDoc::kMsgUnknownFormat},
      {"width 48", Build(map, {}, wide), CScrDoc::kMsgUnknownFormat},
      {"text 16", Build(Bytes(512, 0), {}, text16), CScrDoc::kMsgUnknownFormat},
      {"rotation not square", Build(Bytes(2048, 0), {}, oblong), CScrDoc::kMsgUnknownFormat},
      {"rotation 4-bit", Build(map, {}, rot4), CScrDoc::kMsgUnknownFormat},
      {"rotation flag 2", Build(map, {}, rot2), CScrDoc::kMsgUnknownFormat},
      {"bit mode 4", Build(map, {}, bits), CScrDoc::kMsgUnknownFormat},
      {"map shorter than MODE says", shortMap, CScrDoc::kMsgUnknownFormat},
      {"tiny", Bytes(20, 0), CScrDoc::kMsgUnknownFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform->ClearMessages();
    CScrDoc doc{link.Services()};
    // The document starts at its default 64 width with cell (0, 0) set to 7, so any partial load
    // would show up in the checks below.
    doc.SetCell(0, 0, Cell(7));
    const std::string path = Write("bad.asc", c.bytes);
    EXPECT_FALSE(doc.ReadScreenFile(path));
    // The message is the path, a blank line, then the message text.
    EXPECT_EQ(platform->LastMessage(), path + "\n\n" + c.message);
    EXPECT_EQ(doc.Width(), 64);  // the document is as it was
    EXPECT_EQ(doc.Cell(0, 0).character, 7);
  }
  platform->ClearMessages();
  CScrDoc doc{link.Services()};
  EXPECT_FALSE(doc.ReadScreenFile(dir + "/missing.asc"));
  // A missing file gets its own "is not found" text instead of a format message.
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/missing.asc] is not found.\n");
}

TEST_F(ScreenFiles, OversizedAndShortChunksAreClipped) {
  const uint8_t mode[4] = {32, 32, 0, 2};
  Bytes map(2048, 0);
  // Entry 0 holds character 5; the reader keeps it even though the CLRF bits decide whether the
  // cell counts as clear.
  PutLE16(&map[0], 5);
  // CLRF of one byte (the rest of the map not clear), CLRC with extra bytes, LINK too long.
  Bytes clrf = {0xFF};
  // Character 7 in the low byte, nothing in bits 8-9, palette 3 in the high nibble of the second
  // byte, so the result is `Cell(7, 3)`; the three extra bytes are ignored.
  Bytes clrc = {0x07, 0x30, 0xEE, 0xEE, 0xEE};
  // A 300-character link plus its terminator is not taken: the link stays empty and nothing is
  // opened.
  Bytes longLink(300, 'a');
  longLink.push_back(0);
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(
      doc.ReadScreenFile(Write("c.asc", Build(map, {{"CLRF", clrf}, {"LINK", longLink}, {"CLRC", clrc}}, mode))));
  // One mask byte covers entries 0-7, which on a 32-wide text screen are cells (0..7, 0).
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(doc.Cell(x, 0).clear);
  EXPECT_FALSE(doc.Cell(8, 0).clear);
  // Entry 32, cell (0, 1), lies past the one-byte mask and is not clear.
  EXPECT_FALSE(doc.Cell(0, 1).clear);
  EXPECT_EQ(doc.ClearCode(), Cell(7, 3));
  EXPECT_EQ(doc.LinkPath(0), "");
  EXPECT_TRUE(link.opened.empty());

  // A CLRF far longer than the map and a chunk whose length runs past the file.
  Bytes hugeMask(4000, 0xFF);
  Bytes file = Build(map, {{"CLRF", hugeMask}}, mode);
  CScrDoc doc2{link.Services()};
  ASSERT_TRUE(doc2.ReadScreenFile(Write("d.asc", file)));
  EXPECT_TRUE(doc2.Cell(31, 31).clear);
  // After the map comes an empty "XXXX" chunk, then a CLRF header whose length is 0x7FFFFFFF with
  // no payload behind it, then valid MODE, VER and END chunks.
  Bytes broken = map;
  ChunkWriter w(broken);
  const uint8_t lie[8] = {'C', 'L', 'R', 'F', 0xFF, 0xFF, 0xFF, 0x7F};
  w.Write("XXXX", Bytes());
  broken.insert(broken.end(), lie, lie + 8);
  w.Write("MODE", mode, 4);
  w.WriteText("VER ", "ZQ-ASC03");
  w.Write("END ", nullptr, 0);
  CScrDoc doc3{link.Services()};
  ASSERT_TRUE(doc3.ReadScreenFile(Write("e.asc", broken)));
  // The load still succeeds, and no mask from the overlong chunk is applied.
  EXPECT_FALSE(doc3.Cell(0, 0).clear);
}

TEST_F(ScreenFiles, LinkIsStoredRelativeAndOpenedOnLoad) {
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(doc.SetLinkPath(0, dir + "/chars/bank.acg"));
  const std::string path = dir + "/maps/a.asc";
  // The map goes into a "maps" subfolder beside "chars", so the stored link has to climb one
  // level.
  ASSERT_EQ(::mkdir((dir + "/maps").c_str(), 0700), 0);
  ASSERT_TRUE(doc.WriteScreenFile(path));
  Bytes file;
  ASSERT_EQ(ReadWholeFile(path, file), ReadResult::Ok);
  // Stored relative to the map's folder, with ".." and backslash separators.
  const std::string stored = "..\\chars\\bank.acg";
  // Default 64 x 64 map of 8192 bytes, then the CLRF tag and length (8) and its 512 mask bytes.
  const size_t linkAt = 4096 * 2 + 8 + 512;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[linkAt]), 4), "LINK");
  // The stored length counts the terminating NUL.
  EXPECT_EQ(GetLE32(&file[linkAt + 4]), stored.size() + 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[linkAt + 8])), stored);

  CScrDoc back{link.Services()};
  ASSERT_TRUE(back.ReadScreenFile(path));
  // Reading resolves the relative link back to the absolute path and opens that character file
  // once.
  EXPECT_EQ(back.LinkPath(0), dir + "/chars/bank.acg");
  ASSERT_EQ(link.opened.size(), 1u);
  EXPECT_EQ(link.opened[0], dir + "/chars/bank.acg");
  // Try Again reloads without opening the character document again.
  back.SetCell(0, 0, Cell(9));
  // Two edits make undo available, so the check after `TryAgain` shows the reload dropped the undo
  // history.
  back.SetPaletteOfRect(PixelRect(1, 1, 2, 2), 4);
  ASSERT_TRUE(back.CanUndo());
  ASSERT_TRUE(back.TryAgain());
  EXPECT_TRUE(back.Cell(0, 0).clear);
  EXPECT_EQ(link.opened.size(), 1u);
  EXPECT_FALSE(back.CanUndo());
}

TEST_F(ScreenFiles, IgnoringDocumentPropertiesWritesNoLink) {
  CScrDoc doc{link.Services()};
  doc.SetLinkPath(0, dir + "/bank.acg");
  link.ignoreProperties = true;
  ASSERT_TRUE(doc.WriteScreenFile(dir + "/i.asc"));
  Bytes file;
  ASSERT_EQ(ReadWholeFile(dir + "/i.asc", file), ReadResult::Ok);
  // The size is map, CLRF, CLRC and the 36-byte tail; there is no LINK chunk at all.
  EXPECT_EQ(file.size(), 8192u + 8 + 512 + 10 + 36);
  link.ignoreProperties = false;
  // Once the option is turned off again, slot 0 of this document reads empty.
  EXPECT_EQ(doc.LinkPath(0), "");
  CScrDoc back{link.Services()};
  ASSERT_TRUE(back.ReadScreenFile(dir + "/i.asc"));
  EXPECT_TRUE(link.opened.empty());
}

TEST_F(ScreenFiles, SaveAsRenamesAndAFailedSaveKeepsTheOldFile) {
  CScrDoc doc{link.Services()};
  // Writing to the document's own path records no rename.
  doc.SetPathName(dir + "/old.asc", false);
  ASSERT_TRUE(doc.WriteScreenFile(dir + "/old.asc"));
  EXPECT_TRUE(link.renames.empty());
  doc.SetCell(0, 0, Cell(3));
  // Writing under another path records one rename to that path and moves the document's path name
  // there.
  ASSERT_TRUE(doc.WriteScreenFile(dir + "/new.asc"));
  ASSERT_EQ(link.renames.size(), 1u);
  EXPECT_EQ(link.renames[0].second, dir + "/new.asc");
  EXPECT_EQ(doc.GetPathName(), dir + "/new.asc");
  // A write into a folder that does not exist fails and leaves the path name unchanged.
  EXPECT_FALSE(doc.WriteScreenFile(dir + "/no/such/folder/x.asc"));
  EXPECT_EQ(doc.GetPathName(), dir + "/new.asc");
}
