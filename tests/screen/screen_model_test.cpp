// The map model: how cells become pixels, the character cache and the notifications.
#include <gtest/gtest.h>

#include "ScreenTestLink.h"
#include "screen/CScrDoc.h"

using namespace zq;
using namespace zq::test;

namespace {

constexpr const char* kChars = "/work/chars.acg";

// Fills character cell (column, row) of a bank with value + (x + y) % 4 per pixel, so each
// character has a recognisable picture; value carries the palette nibble for 4-bit characters.
void Paint(CCadDoc& doc, int column, int row, int value) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) doc.Bank().SetPixelEx(column * 8 + x, row * 8 + y, value + (x + y) % 4, true);
}

struct ScreenModel : ::testing::Test {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  CScrDoc doc{link.Services()};

  ScrCell CellOf(int character, int palette = 0, bool h = false, bool v = false) {
    ScrCell c;
    c.character = uint16_t(character);
    c.palette = uint8_t(palette);
    c.hflip = h;
    c.vflip = v;
    return c;
  }
  uint8_t Px(int x, int y) const { return doc.Map().ImagePixel(x, y); }
};

}  // namespace

TEST_F(ScreenModel, NewScreenIsClearTextModeFourBit) {
  EXPECT_EQ(doc.Width(), 64);
  EXPECT_EQ(doc.Height(), 64);
  EXPECT_FALSE(doc.IsRotation());
  EXPECT_EQ(doc.BitMode(), 2);
  EXPECT_TRUE(doc.Cell(63, 63).clear);
  EXPECT_EQ(doc.ClearCode(), ScrCell());
  EXPECT_EQ(CScrDoc::FrameTitle("/x/a.asc", 2, true), "[4bit] Screen[a.asc *]");
  EXPECT_EQ(CScrDoc::FrameTitle("/x/b.asc", 3, false), "[8bit] Screen[b.asc]");
}

TEST_F(ScreenModel, PackedCellAndHardwareEntryForms) {
  ScrCell code = CellOf(0x155, 9, true, false);
  ScrCell c = CellOf(0x2AB, 5, false, true);
  EXPECT_EQ(PackCell(c, code), 0x2AAu | 0x1 | (1u << 11) | (5u << 12));
  ScrCell clear = ScrCell::Cleared();
  // A clear cell packs the clear code's fields with bit 16.
  EXPECT_EQ(PackCell(clear, code), 0x155u | (1u << 10) | (9u << 12) | (1u << 16));
  EXPECT_EQ(HardwareEntry(clear, code), 0x155 | (1 << 10) | (9 << 12));
  ScrCell back = UnpackCell(PackCell(clear, code));
  EXPECT_TRUE(back.clear);
  EXPECT_EQ(back.character, 0x155);
  uint8_t b[2];
  EncodeClearCode(CellOf(0x3FF, 15, true, true), b);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(DecodeClearCode(b), CellOf(0x3FF, 15, true, true));
}

TEST_F(ScreenModel, FourBitCellsDrawWithTheirPaletteAndFlips) {
  CCadDoc& chars = link.AddCharacters(kChars);
  Paint(chars, 3, 0, 0x20 + 4);  // character 3, palette 2, colours 4..7
  ASSERT_TRUE(doc.SetLinkPath(0, kChars));
  doc.SetCell(1, 0, CellOf(3, 7));
  doc.SetCell(2, 0, CellOf(3, 7, true, false));
  doc.SetCell(3, 0, CellOf(3, 7, false, true));
  EXPECT_EQ(doc.Map().Presence(1, 0), 1);
  // The cell's palette replaces the character's own: palette 7, colour 4 + (x + y) % 4.
  EXPECT_EQ(Px(8 + 1, 0), 0x70 + 5);
  EXPECT_EQ(Px(8 + 3, 2), 0x70 + 5);
  // Mirrored left-right: column 0 shows column 7.
  EXPECT_EQ(Px(16 + 0, 0), 0x70 + 4 + 7 % 4);
  // Mirrored top-bottom: row 0 shows row 7.
  EXPECT_EQ(Px(24 + 1, 0), 0x70 + 4 + 8 % 4);
}

TEST_F(ScreenModel, EightBitTextScreenDrawsTwoSlotsAsOneCharacter) {
  CCadDoc& chars = link.AddCharacters(kChars, 3);  // columns 0-15 are 8-bit: slots 0, 2, 4, ...
  Paint(chars, 5, 0, 0x90);                        // slots 10 and 11
  ASSERT_TRUE(doc.SetModes(32, 32, false, 3));
  doc.SetLinkPath(0, kChars);
  doc.SetCell(0, 0, CellOf(5, 3));
  doc.SetCell(1, 0, CellOf(4, 3));  // slot 8: column 4, never painted
  EXPECT_EQ(doc.Map().Presence(0, 0), 1);
  // 8-bit values, the palette plays no part.
  EXPECT_EQ(Px(2, 1), 0x93);
  EXPECT_EQ(Px(8, 0), 0);
}

TEST_F(ScreenModel, RotationModeWrapsSlotsAndIgnoresFlipsAndPalette) {
  CCadDoc& chars = link.AddCharacters(kChars, 3);
  Paint(chars, 12, 2, 0x40);  // 8-bit character in row 2, column 12: slot 64 + 24 = 88
  ASSERT_TRUE(doc.SetModes(32, 32, true, 3));
  doc.SetLinkPath(0, kChars);
  EXPECT_EQ(CScrMap::CharacterSlot(300, doc.ComposeMode()), 88);
  doc.SetCell(0, 0, CellOf(300, 6, true, true));
  doc.SetCell(1, 0, CellOf(44));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(Px(x, y), 0x40 + (x + y) % 4);
      EXPECT_EQ(Px(8 + x, y), Px(x, y));
    }
}

TEST_F(ScreenModel, LinkedDocumentOpenedLaterShowsItsCharacters) {
  doc.SetLinkPath(0, kChars);
  doc.SetCell(0, 0, CellOf(1, 2));
  doc.ComposeAll();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(doc.Map().Presence(x, y), 0);
  EXPECT_EQ(Px(0, 0), 0x20);  // blank character, colour 0 of its palette

  CCadDoc& chars = link.AddCharacters(kChars);
  Paint(chars, 1, 0, 0x08);
  doc.ComposeAll();
  EXPECT_EQ(doc.Map().Presence(0, 0), 1);
  EXPECT_EQ(Px(1, 0), 0x29);
  EXPECT_EQ(doc.CachedCharacters(), 0);  // emptied after a whole composition

  // Closing it draws blank again.
  link.CloseCharacters(kChars);
  doc.OnCharacterDocumentClosed(kChars);
  EXPECT_EQ(doc.Map().Presence(0, 0), 0);
  EXPECT_EQ(Px(1, 0), 0x20);
}

TEST_F(ScreenModel, ALinkThatIsNotACharacterFileShowsNothing) {
  link.AddCharacters("/work/chars.dcg");
  doc.SetLinkPath(0, "/work/chars.dcg");
  doc.SetCell(0, 0, CellOf(0));
  EXPECT_EQ(doc.Map().Presence(0, 0), 0);
  EXPECT_FALSE(doc.SetLinkPath(0, std::string(260, 'a')));
  EXPECT_TRUE(doc.SetLinkPath(1, std::string(259, 'a')));
}

TEST_F(ScreenModel, ClearCodeChangeRedrawsOnlyClearCells) {
  CCadDoc& chars = link.AddCharacters(kChars);
  Paint(chars, 7, 0, 0x04);
  doc.SetLinkPath(0, kChars);
  doc.SetCell(0, 0, CellOf(0, 1));
  doc.SetClearCode(CellOf(7, 3));
  EXPECT_EQ(Px(8, 0), 0x34);  // clear cell (1, 0) shows character 7 in palette 3
  EXPECT_EQ(Px(0, 0), 0x10);  // the set cell is unchanged
  EXPECT_EQ(doc.Map().Presence(1, 0), 1);
}

TEST_F(ScreenModel, ColoursComeFromThePaletteOfTheLinkedDocument) {
  std::array<uint32_t, 256> colours{};
  colours[0x21] = RGB(10, 20, 30);
  link.palettes["/work/p.acl"] = colours;
  link.AddCharacters(kChars, 2, "/work/p.acl");
  doc.SetLinkPath(0, kChars);
  doc.ComposeAll();
  EXPECT_EQ(doc.ColorTable()[0x21], 0x0A141Eu);
  EXPECT_EQ(doc.PalettePath(), "/work/p.acl");
  // Slot 1 serves when slot 0's document is not open.
  doc.SetLinkPath(0, "/work/other.acg");
  doc.SetLinkPath(1, kChars);
  doc.ComposeAll();
  EXPECT_EQ(doc.ColorTable()[0x21], 0x0A141Eu);
  // No open palette: black.
  link.palettes.clear();
  doc.ComposeAll();
  EXPECT_EQ(doc.ColorTable()[0x21], 0u);
}

TEST_F(ScreenModel, CharacterChangedRedrawsOnlyCellsOfThatCharacter) {
  CCadDoc& chars = link.AddCharacters(kChars);
  doc.SetLinkPath(0, kChars);
  doc.SetClearCode(CellOf(0x12));
  doc.SetCell(5, 5, CellOf(0x12, 1));
  doc.SetCell(6, 5, CellOf(0x13, 1));
  doc.Lift(PixelRect(5, 5, 6, 5));  // the floating block holds both as well
  // Changed behind the screen's back: only the notification may redraw.
  Paint(chars, 0x12, 0, 0x0C);
  Paint(chars, 0x13, 0, 0x0C);
  doc.OnCharacterChanged("/WORK/CHARS.ACG", 0x12);
  EXPECT_EQ(Px(5 * 8 + 1, 5 * 8), 0x1D);  // cell of 0x12
  EXPECT_EQ(Px(0 * 8 + 1, 0), 0x0D);      // a clear cell: the clear code is 0x12
  EXPECT_EQ(Px(6 * 8 + 1, 5 * 8), 0x10);  // 0x13 untouched
  EXPECT_EQ(doc.Floating()->cells.ImagePixel(1, 0), 0x1D);
  EXPECT_EQ(doc.Floating()->cells.ImagePixel(9, 0), 0x10);
  EXPECT_EQ(doc.CachedCharacters(), 0);
  // Another file: nothing.
  Paint(chars, 0x13, 0, 0x08);
  doc.OnCharacterChanged("/work/else.acg", 0x13);
  EXPECT_EQ(Px(6 * 8 + 1, 5 * 8), 0x10);
}

TEST_F(ScreenModel, CharacterChangedInEightBitAndRotationModes) {
  CCadDoc& chars = link.AddCharacters(kChars, 3);
  doc.SetModes(32, 32, false, 3);
  doc.SetLinkPath(0, kChars);
  doc.SetCell(0, 0, CellOf(5));
  doc.SetCell(1, 0, CellOf(4));
  Paint(chars, 5, 0, 0x80);
  Paint(chars, 4, 0, 0x80);
  doc.OnCharacterChanged(kChars, 10);  // slot 10: 8-bit character 5
  EXPECT_EQ(Px(0, 0), 0x80);
  EXPECT_EQ(Px(8, 0), 0);

  // A screen-only document numbers one per character: its character 5 is slot 10.
  link.CloseCharacters(kChars);
  CCadDoc& full = link.AddCharacters(kChars, 6);
  doc.ComposeAll();
  Paint(full, 5, 0, 0xA0);
  doc.OnCharacterChanged(kChars, 5);
  EXPECT_EQ(Px(0, 0), 0xA0);
  EXPECT_EQ(Px(8, 0), 0);

  link.CloseCharacters(kChars);
  CCadDoc& again = link.AddCharacters(kChars, 3);
  doc.SetModes(32, 32, true, 3);
  Paint(again, 12, 2, 0x40);
  doc.SetCell(2, 0, CellOf(300));
  Paint(again, 12, 2, 0x60);
  doc.OnCharacterChanged(kChars, 88);
  EXPECT_EQ(Px(16, 0), 0x60);
  doc.OnCharacterChanged(kChars, 600);  // above 511: ignored
}

TEST_F(ScreenModel, RenamedCharacterFileMovesTheLink) {
  doc.SetLinkPath(0, kChars);
  doc.SetLinkPath(1, "/work/two.acg");
  doc.OnCharacterFileRenamed("/WORK/chars.acg", "/work/new.acg");
  EXPECT_EQ(doc.LinkPath(0), "/work/new.acg");
  EXPECT_EQ(doc.LinkPath(1), "/work/two.acg");
}

TEST_F(ScreenModel, IgnoringDocumentPropertiesTakesLinksAndPaletteFromThePreview) {
  link.ignoreProperties = true;
  link.previewBanks = {"/work/bank0.acg", "/work/bank1.acg"};
  EXPECT_EQ(doc.LinkPath(0), "/work/bank0.acg");
  doc.SetLinkPath(1, "/work/b.acg");
  EXPECT_EQ(link.previewBanks[1], "/work/b.acg");
}
