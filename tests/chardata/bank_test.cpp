#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "chardata/CCharBank.h"
#include "framework/CScriptedPlatform.h"

namespace zq {
namespace {

CCharBank& MakeBank(CCharBank& b, int kind, int pen = 1) {
  EXPECT_EQ(b.CreateBank(32, 32, 8, kind), 1);
  b.SetPenWidth(pen);
  return b;
}

// Writes distinct bytes into the 8-bit character at (column, row): pixel k = seed + k.
void FillEight(CCharBank& b, int column, int row, int seed) {
  for (int k = 0; k < 64; ++k) b.SetPixelEx(column * 8 + k % 8, row * 8 + k / 8, (seed + k) & 0xFF, false);
}

bool SameRecord(const CharAttr& a, const CharAttr& b) {
  return a.palette == b.palette && a.bitMode == b.bitMode && a.colorCount == b.colorCount &&
         a.colorMask == b.colorMask && a.unit == b.unit;
}

TEST(Bank, CreateBankByKind) {
  CCharBank four, eight, full;
  MakeBank(four, kBankFourBit);
  MakeBank(eight, kBankEightBit);
  MakeBank(full, kBankFullEightBit);
  EXPECT_EQ(four.Width(), 256);
  EXPECT_EQ(four.Height(), 256);
  EXPECT_EQ(four.BitCount(), 8);
  EXPECT_EQ(four.Kind(), 0);  // the kind is only set by loading
  EXPECT_EQ(four.PenWidth(), 1);
  EXPECT_EQ(CCharBank().PenWidth(), 3);

  const CharAttr& a = four.Attr(31, 31);
  EXPECT_EQ(a.bitMode, 2);
  EXPECT_EQ(a.colorCount, 16);
  EXPECT_EQ(a.colorMask, 15);
  EXPECT_EQ(a.unit, 8);
  EXPECT_EQ(eight.Attr(15, 4).bitMode, 3);
  EXPECT_EQ(eight.Attr(15, 4).colorCount, 256);
  EXPECT_EQ(eight.Attr(15, 4).unit, 1);
  EXPECT_EQ(eight.Attr(16, 4).bitMode, 0);
  EXPECT_EQ(eight.Attr(16, 4).colorCount, 0);
  EXPECT_EQ(full.Attr(31, 0).bitMode, 3);
  EXPECT_EQ(CCharBank().CreateBank(0, 32, 8, 2), 0);
}

TEST(Bank, DefaultColoursAreFourGreysInTheFirstEightPalettes) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  EXPECT_EQ(b.GetColor(0x00), 0x000000u);
  EXPECT_EQ(b.GetColor(0x01), 0x555555u);
  EXPECT_EQ(b.GetColor(0x12), 0xAAAAAAu);
  EXPECT_EQ(b.GetColor(0x7F), 0xFFFFFFu);
  EXPECT_EQ(b.GetColor(0x80), 0u);
  EXPECT_EQ(b.GetColor(0xFF), 0u);
}

TEST(Bank, PixelAccessAtTheEdges) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.SetPixelEx(255, 255, 0x07, false);
  EXPECT_EQ(b.GetPixel(255, 255), 0x07);
  EXPECT_EQ(b.Row(255)[255], 0x07);  // bottom-right pixel, first stored row
  EXPECT_EQ(b.GetPixel(-1, 0), -1);
  EXPECT_EQ(b.GetPixel(256, 0), -1);
  EXPECT_EQ(b.SetPixelEx(-1, 0, 1, true), 0);
}

TEST(Bank, DrawingWithAnotherPaletteRecoloursTheWholeCharacter) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.SetPaletteRect(8, 8, 15, 15, 2);  // character (1, 1) gets palette 2
  b.SetPixelEx(9, 9, 0x21, false);
  ASSERT_EQ(b.GetPixel(12, 12), 0x20);

  b.PenDot(10, 10, 5, 3);
  EXPECT_EQ(b.GetPixel(10, 10), 0x53);
  EXPECT_EQ(b.GetPixel(9, 9), 0x51);
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 16; ++x) EXPECT_EQ(b.GetPixel(x, y) >> 4, 5) << x << "," << y;
  EXPECT_EQ(b.GetCharPalette(1, 1), 5);
  EXPECT_EQ(b.GetPixel(16, 10), 0x00);  // the neighbour keeps palette 0
}

TEST(Bank, EmptySlotsRefuseDrawing) {
  CCharBank b;
  MakeBank(b, kBankEightBit, 3);
  b.FillBox(128, 0, 140, 10, 1, 1);  // columns 16 and 17 are empty
  b.DrawLine(128, 20, 250, 20, 1, 1);
  EXPECT_TRUE(b.FloodFill(130, 2, 1, 1).IsEmpty());
  for (int y = 0; y < 24; ++y)
    for (int x = 128; x < 256; ++x) ASSERT_EQ(b.GetPixel(x, y), 0);
  EXPECT_EQ(b.GetCharPixel(130, 2), -1);
  EXPECT_EQ(b.SetPixelEx(130, 2, 1, false), 0);
  // Forcing does not help a slot that has no colour count.
  EXPECT_EQ(b.SetPixelEx(130, 2, 1, true), 0);
  // The 8-bit side takes the value as a colour index, without any palette.
  b.SetPenWidth(1);
  b.PenDot(3, 3, 0xA, 0xB);
  EXPECT_EQ(b.GetPixel(3, 3), 0xAB);
  EXPECT_EQ(b.GetPixel(4, 3), 0);
}

TEST(Bank, FloodFillStopsAtAnotherPaletteAndAtEmptySlots) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.SetPaletteRect(8, 0, 15, 7, 5);  // character (1, 0): palette 5, colour 0
  PixelRect r = b.FloodFill(0, 0, 0, 3);
  EXPECT_EQ(r, PixelRect(0, 0, 255, 255));
  EXPECT_EQ(b.GetPixel(0, 0), 0x03);
  EXPECT_EQ(b.GetPixel(255, 255), 0x03);
  EXPECT_EQ(b.GetPixel(8, 0), 0x50);  // same colour index, other palette: not filled
  EXPECT_EQ(b.GetPixel(15, 7), 0x50);
  EXPECT_TRUE(b.FloodFill(0, 0, 0, 3).IsEmpty());  // already that value

  // Filling a closed shape inside one character with another palette recolours it all.
  CCharBank c;
  MakeBank(c, kBankFourBit);
  c.DrawBox(0, 0, 4, 4, 0, 1);
  c.FloodFill(2, 2, 7, 3);
  EXPECT_EQ(c.GetPixel(2, 2), 0x73);
  EXPECT_EQ(c.GetPixel(0, 0), 0x71);
  EXPECT_EQ(c.GetPixel(7, 7), 0x70);
  EXPECT_EQ(c.GetPixel(8, 0), 0x00);
}

// The fill as pixel reads and writes through GetCharPixel and SetPixelEx, the rule the bank's
// own fill works out per cell.
struct PixelByPixelBank : CCharBank {
  PixelRect SlowFill(int x, int y, int palette, int colour) {
    const int v = (colour + palette * 16) & 0xFF;
    PixelRect r = FloodFillCore(
        x, y, v, [this](int px, int py) { return GetCharPixel(px, py); },
        [this](int px, int py, int pv) { return SetPixelEx(px, py, pv, false); });
    ApplyPaletteQueue();
    return r;
  }
};

TEST(Bank, FloodFillMatchesThePixelByPixelFill) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    CCharBank fast;
    PixelByPixelBank slow;
    MakeBank(fast, kBankFourBit);
    MakeBank(slow, kBankFourBit);
    // Empty slots, 4-bit and 8-bit characters, and a few values in a noisy maze.
    for (int row = 0; row < 32; ++row)
      for (int column = 0; column < 32; ++column) {
        CharAttr a;
        const int kind = int(random() % 8);
        if (kind == 1) a.SetEightBit();
        if (kind > 1) a.SetFourBit();
        a.palette = int(random() % 2);
        fast.Attr(column, row) = slow.Attr(column, row) = a;
      }
    const int values[] = {0x00, 0x00, 0x00, 0x01, 0x10, 0x11};
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const int v = values[random() % (round % 2 ? 6 : 4)];
        fast.SetPixelRaw(x, y, v);
        slow.SetPixelRaw(x, y, v);
      }
    fast.ClearChanged();
    slow.ClearChanged();
    for (int fill = 0; fill < 8; ++fill) {
      const int x = int(random() % 260), y = int(random() % 260);
      const int palette = int(random() % 3), colour = int(random() % 3);
      ASSERT_EQ(fast.FloodFill(x, y, palette, colour), slow.SlowFill(x, y, palette, colour));
      ASSERT_EQ(0, std::memcmp(fast.Buffer(), slow.Buffer(), fast.BufferSize())) << round << " " << fill;
      for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
          ASSERT_TRUE(SameRecord(fast.Attr(column, row), slow.Attr(column, row)));
          ASSERT_EQ(fast.IsChanged(column, row), slow.IsChanged(column, row));
        }
    }
  }
}

TEST(Bank, PaletteBrushClearAndShift) {
  CCharBank b;
  MakeBank(b, kBankEightBit);
  b.PenDot(1, 1, 0, 9);  // 8-bit character (0, 0)
  EXPECT_EQ(b.SetPaletteRect(0, 0, 7, 7, 4), PixelRect(0, 0, 7, 7));
  EXPECT_EQ(b.GetPixel(1, 1), 9);  // 8-bit characters keep their pixels
  EXPECT_EQ(b.GetCharPalette(0, 0), 0);

  CCharBank f;
  MakeBank(f, kBankFourBit);
  f.PenDot(3, 3, 6, 2);
  f.PenDot(12, 3, 1, 4);
  EXPECT_EQ(f.ClearRect(0, 0, 15, 7, 0), PixelRect(0, 0, 15, 7));
  EXPECT_EQ(f.GetPixel(3, 3), 0x60);  // colour 0, palette kept
  EXPECT_EQ(f.GetPixel(12, 3), 0x10);
  b.ClearAll(0x11);
  EXPECT_EQ(b.GetPixel(1, 1), 0x11);
  EXPECT_EQ(b.GetPixel(200, 1), 0);  // empty slot

  f.PenDot(3, 3, 6, 2);
  f.PenDot(4, 3, 6, 5);
  f.ShiftColors(0, 0, 7, 7, 0x62, 0x64, 0x32);  // 0x62 -> 0x32, 0x65 stays
  EXPECT_EQ(f.GetPixel(3, 3), 0x32);
  EXPECT_EQ(f.GetPixel(4, 3), 0x35);  // recoloured to the new palette
  EXPECT_EQ(f.GetCharPalette(0, 0), 3);
}

TEST(Bank, SetPaletteAllLeavesEightBitCharacters) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.ConvertCharacter(0, 0, 0);  // (0, 0) becomes 8-bit
  b.SetPixelEx(0, 0, 0xC4, false);
  b.PenDot(20, 20, 2, 7);
  b.SetPaletteAll(9);
  EXPECT_EQ(b.GetPixel(0, 0), 0xC4);
  EXPECT_EQ(b.GetPixel(20, 20), 0x97);
  EXPECT_EQ(b.GetPixel(21, 20), 0x90);
  EXPECT_EQ(b.GetCharPalette(2, 2), 9);
  EXPECT_EQ(b.GetCharPixel(255, 0), -1);  // the slot freed by the conversion stays empty
  EXPECT_EQ(b.GetPixel(255, 0), 0);
}

TEST(Bank, CharacterNumbering) {
  CCharBank b;
  MakeBank(b, kBankEightBit);
  EXPECT_EQ(b.CharNumberAt(0, 0), 0);
  EXPECT_EQ(b.CharNumberAt(1, 0), 2);
  EXPECT_EQ(b.CharNumberAt(15, 0), 30);
  EXPECT_EQ(b.CharNumberAt(15, 2), 0x5E);
  EXPECT_EQ(b.CharNumberAt(3, 2, true), 0x43);

  CCharBank four;
  MakeBank(four, kBankFourBit);
  four.ConvertCharacter(0, 1, 0);  // row 0: 4-bit, 8-bit, 4-bit, ...
  EXPECT_EQ(four.CharNumberAt(1, 0), 1);
  EXPECT_EQ(four.CharNumberAt(2, 0), 3);

  struct Case {
    int number;
    bool tall;
    CPoint cell;
  };
  for (Case k : {Case{0x25, false, {5, 1}}, Case{0x25, true, {2, 3}}, Case{0x24, true, {2, 2}},
                 Case{0xFF, true, {15, 15}}, Case{0x100, true, {0, 8}}, Case{0x3FF, true, {31, 31}}})
    EXPECT_EQ(CCharBank::CellOfNumber(k.number, k.tall), k.cell) << k.number << " " << k.tall;
}

TEST(Bank, RenderCharacterByKind) {
  CCharBank b;
  MakeBank(b, kBankEightBit);
  FillEight(b, 0, 1, 0);     // number 0x20 in 8-bit numbering: bytes 0..63
  FillEight(b, 1, 1, 0x80);  // number 0x22
  b.Attr(0, 1).palette = 6;
  for (int i = 0; i < 256; ++i) b.SetColor(i, uint32_t(i) * 0x010101u);

  // Kind 2: an 8-bit character gives two 4-bit numbers.
  CCharCanvas img;
  CharAttr attr;
  ASSERT_EQ(b.RenderCharacter(img, 0x20, 2, &attr), 1);
  EXPECT_EQ(img.Width(), 8);
  EXPECT_EQ(attr.bitMode, 2);
  EXPECT_EQ(attr.palette, 6);
  // byte r x 8 + b (b < 4) -> pixels (2b, 2r) low nibble, (2b + 1, 2r) high nibble
  EXPECT_EQ(img.GetPixel(2, 2), 0x60 | (9 & 15));  // byte 9 = pixel (1, 1)
  EXPECT_EQ(img.GetPixel(3, 2), 0x60 | (9 >> 4));
  EXPECT_EQ(img.GetPixel(0, 7), 0x60 | (28 & 15));  // byte 28: r = 3, b = 4
  EXPECT_EQ(img.GetPixel(7, 7), 0x60 | (31 >> 4));
  EXPECT_EQ(img.GetColor(0x37), 0x373737u);
  ASSERT_EQ(b.RenderCharacter(img, 0x21, 2, &attr), 1);  // the second half: bytes 32..63
  EXPECT_EQ(img.GetPixel(0, 0), 0x60 | (32 & 15));
  EXPECT_EQ(img.GetPixel(1, 0), 0x60 | (32 >> 4));
  EXPECT_EQ(img.GetPixel(7, 7), 0x60 | (63 >> 4));
  ASSERT_EQ(b.RenderCharacter(img, 0x22, 2, &attr), 1);
  EXPECT_EQ(img.GetPixel(0, 0), 0x80 & 15);

  // Kind 3: only the first number of an 8-bit character.
  ASSERT_EQ(b.RenderCharacter(img, 0x22, 3, &attr), 1);
  EXPECT_EQ(attr.bitMode, 3);
  EXPECT_EQ(img.GetPixel(0, 0), 0x80);
  EXPECT_EQ(img.GetPixel(7, 7), 0x80 + 63);
  EXPECT_EQ(b.RenderCharacter(img, 0x21, 3, &attr), 0);
  EXPECT_EQ(b.RenderCharacter(img, 0x1F, 2, &attr), 1);   // last half of row 0
  EXPECT_EQ(b.RenderCharacter(img, 0x400, 2, &attr), 0);  // no such row

  // Kind 6: column number mod 32, row number div 32.
  ASSERT_EQ(b.RenderCharacter(img, 0x21, 6, &attr), 1);
  EXPECT_EQ(img.GetPixel(0, 0), 0x80);
  EXPECT_EQ(b.RenderCharacter(img, 0x30, 6, &attr), 0);  // empty slot

  // Into a one-character bank the record goes along.
  CCharBank one;
  ASSERT_EQ(b.RenderCharacter(one, 0x20, 3), 1);
  EXPECT_EQ(one.WidthInChars(), 1);
  EXPECT_EQ(one.Attr(0, 0).bitMode, 3);
  EXPECT_EQ(one.GetPixel(7, 7), 63);

  // 4-bit numbering in a 4-bit bank is plain, and 8-bit numbering finds nothing there.
  CCharBank four;
  MakeBank(four, kBankFourBit);
  four.PenDot(5 * 8 + 1, 8, 3, 4);
  ASSERT_EQ(four.RenderCharacter(img, 0x25, 2, &attr), 1);
  EXPECT_EQ(img.GetPixel(1, 0), 0x34);
  EXPECT_EQ(four.RenderCharacter(img, 0x25, 3, &attr), 0);
}

TEST(Bank, ConvertEightToFourAndBackRestoresTheBytes) {
  CCharBank b;
  MakeBank(b, kBankEightBit);
  FillEight(b, 0, 0, 0x10);
  FillEight(b, 1, 0, 0x90);
  Bytes before;
  b.GetAllCharacterData(before);
  uint8_t original[64];
  ASSERT_EQ(b.GetCharacterData(original, 0, 0), 64);

  EXPECT_EQ(b.ConvertCharacter(1, 0, 0), PixelRect(0, 0, 31, 0));
  EXPECT_EQ(b.Attr(0, 0).bitMode, 2);
  EXPECT_EQ(b.Attr(1, 0).bitMode, 2);
  EXPECT_EQ(b.Attr(2, 0).bitMode, 3);
  EXPECT_EQ(b.Attr(16, 0).bitMode, 3);  // everything moved one cell right
  EXPECT_EQ(b.Attr(17, 0).bitMode, 0);
  uint8_t halves[64];
  ASSERT_EQ(b.GetCharacterData(halves, 0, 0), 32);
  ASSERT_EQ(b.GetCharacterData(halves + 32, 1, 0), 32);
  EXPECT_EQ(0, memcmp(original, halves, 64));  // the console sees the same bytes
  Bytes split;
  b.GetAllCharacterData(split);
  EXPECT_EQ(split, before);

  EXPECT_EQ(b.ConvertCharacter(0, 0, 0), PixelRect(0, 0, 31, 0));
  uint8_t again[64];
  ASSERT_EQ(b.GetCharacterData(again, 0, 0), 64);
  EXPECT_EQ(0, memcmp(original, again, 64));
  EXPECT_EQ(b.Attr(16, 0).bitMode, 0);
  Bytes after;
  b.GetAllCharacterData(after);
  EXPECT_EQ(after, before);
}

TEST(Bank, ConvertRectRoundTripAndRefusals) {
  CCharBank b;
  MakeBank(b, kBankEightBit);
  for (int c = 0; c < 16; ++c) FillEight(b, c, 3, c * 7);
  Bytes before;
  b.GetAllCharacterData(before);

  EXPECT_EQ(b.ConvertRect(1, PixelRect(0, 3, 31, 3)), PixelRect(0, 3, 31, 3));
  EXPECT_EQ(b.IsUniformMode(0, 3, 31, 3, 2), 1);
  Bytes four;
  b.GetAllCharacterData(four);
  EXPECT_EQ(four, before);
  b.ConvertRect(0, PixelRect(0, 3, 31, 3));
  EXPECT_EQ(b.IsUniformMode(0, 3, 15, 3, 3), 1);
  EXPECT_EQ(b.IsUniformMode(16, 3, 31, 3, -1), 1);
  Bytes back;
  b.GetAllCharacterData(back);
  EXPECT_EQ(back, before);

  // Nothing happens where the conversion would destroy a character or add storage.
  CCharBank full;
  MakeBank(full, kBankFullEightBit);
  EXPECT_TRUE(full.ConvertCharacter(1, 0, 0).IsEmpty());
  EXPECT_EQ(full.Attr(0, 0).bitMode, 3);
  CCharBank mixed;
  MakeBank(mixed, kBankFourBit);
  EXPECT_TRUE(mixed.ConvertCharacter(1, 3, 0).IsEmpty());   // not 8-bit
  EXPECT_TRUE(mixed.ConvertCharacter(0, 31, 0).IsEmpty());  // no next character
  mixed.ConvertCharacter(0, 0, 0);
  EXPECT_TRUE(mixed.ConvertCharacter(0, 30, 0).IsEmpty());  // the next slot is empty
  EXPECT_TRUE(mixed.ConvertCharacter(0, 0, 0).IsEmpty());   // already 8-bit
}

TEST(Bank, ReadAndWriteCharactersCarryPixelsAndAttributes) {
  CCharBank src;
  MakeBank(src, kBankEightBit);
  FillEight(src, 15, 2, 0x33);
  src.Attr(15, 2).palette = 4;
  Bytes cells;
  src.ReadCharacters(cells, 15, 2, 16, 3);
  ASSERT_EQ(cells.size(), 4u * 65u);
  EXPECT_EQ(cells[0], 0x33);
  EXPECT_EQ(cells[16], 0x33 + 8);  // the second pixel row starts after 16 bytes
  EXPECT_EQ(cells[256], 0x34);     // (15, 2): 8-bit, palette 4
  EXPECT_EQ(cells[257], 0x00);     // (16, 2): empty

  CCharBank dst;
  MakeBank(dst, kBankFourBit);
  dst.PenDot(16 * 8, 16, 3, 3);
  EXPECT_EQ(dst.WriteCharacters(cells.data(), cells.size() - 1, 15, 2, 16, 3), 0);
  ASSERT_EQ(dst.WriteCharacters(cells.data(), cells.size(), 15, 2, 16, 3), 1);
  EXPECT_TRUE(SameRecord(dst.Attr(15, 2), src.Attr(15, 2)));
  EXPECT_TRUE(SameRecord(dst.Attr(15, 3), src.Attr(15, 3)));
  EXPECT_EQ(dst.Attr(16, 2).bitMode, 0);
  EXPECT_EQ(dst.Attr(16, 3).bitMode, 0);
  Bytes copy;
  dst.ReadCharacters(copy, 15, 2, 16, 3);
  EXPECT_EQ(copy, cells);
  EXPECT_EQ(dst.GetPixel(16 * 8, 16), 0);  // forced into the now empty slot
}

TEST(Bank, ChangedCharactersAreCollected) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.PenDot(3, 3, 0, 1);
  b.PenDot(100, 50, 0, 1);
  EXPECT_TRUE(b.IsChanged(0, 0));
  b.CollectChanged();
  EXPECT_FALSE(b.IsChanged(0, 0));
  CPoint first = b.NextChanged(), second = b.NextChanged();
  EXPECT_EQ(first, CPoint(12, 6));  // last pushed first
  EXPECT_EQ(second, CPoint(0, 0));
  EXPECT_EQ(b.NextChanged(), CPoint(-1, -1));
  b.PenDot(3, 3, 0, 2);
  b.ClearChanged();
  b.CollectChanged();
  EXPECT_EQ(b.NextChanged(), CPoint(-1, -1));
}

TEST(Bank, CompareCharacterFindsMirrorsOnColourNibbles) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.PenDot(0, 0, 2, 5);  // character (0, 0): one dot top-left, palette 2
  CCharCanvas img;
  img.Create(8, 8, 1, 8, 0);
  struct Case {
    int x, y, expected;
  };
  for (Case k : {Case{0, 0, 1}, Case{0, 7, 2}, Case{7, 0, 3}, Case{7, 7, 4}, Case{3, 3, 0}}) {
    img.MaskAll(0, 0);
    img.SetPixel(k.x, k.y, 0x95);  // another palette: ignored
    EXPECT_EQ(b.CompareCharacter(img, 0, 0), k.expected) << k.x << "," << k.y;
  }
  EXPECT_EQ(b.IsBlank(), 0);
  CCharBank blank;
  MakeBank(blank, kBankFourBit);
  blank.SetPaletteAll(7);
  EXPECT_EQ(blank.IsBlank(), 1);
}

TEST(Bank, CopyAndPasteCharactersWithTheirRecords) {
  CCharBank src;
  MakeBank(src, kBankEightBit);
  FillEight(src, 1, 1, 0x40);
  src.Attr(1, 1).palette = 3;

  CCharBank part;
  part.CreateBank(2, 1, 8, 0);
  src.CopyCharacters(part, CPoint(8, 8));
  EXPECT_EQ(part.Attr(0, 0).bitMode, 3);
  EXPECT_EQ(part.Attr(0, 0).palette, 3);
  EXPECT_EQ(part.GetPixel(0, 0), 0x40);

  CCharBank dst;
  MakeBank(dst, kBankFourBit);
  dst.PasteCharacters(part, CPoint(16, 24));
  EXPECT_EQ(dst.Attr(2, 3).bitMode, 3);
  EXPECT_EQ(dst.GetPixel(16, 24), 0x40);
  EXPECT_EQ(dst.GetPixel(23, 31), 0x40 + 63);
  EXPECT_EQ(dst.Attr(3, 3).bitMode, 3);  // the second cell of the part

  CCharCanvas lifted;
  lifted.Create(16, 8, 1, 8, 0);
  dst.PenDot(27, 24, 5, 9);  // (3, 3) is 8-bit now: value 0x59 as it is
  dst.PenDot(33, 24, 5, 9);  // (4, 3) is 4-bit: palette 5
  dst.CopyPaletteOnly(lifted, CPoint(24, 24));
  EXPECT_EQ(lifted.GetPixel(3, 0), 0);     // 8-bit: nothing kept
  EXPECT_EQ(lifted.GetPixel(9, 0), 0x50);  // 4-bit: palette only
  EXPECT_EQ(lifted.GetPixel(8, 7), 0x50);
}

TEST(Bank, StretchInMaskedSkipsTransparentValuesAndKeepsThePaletteRule) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  CCharCanvas img;
  img.Create(2, 1, 1, 8, 0);
  img.SetPixel(0, 0, 0x41);
  img.SetPixel(1, 0, 0x42);
  uint8_t table[256];
  std::fill(table, table + 256, 1);
  table[0x42] = 0;  // marked: transparent
  b.StretchInMasked(img, CRect(0, 0, 4, 1), table);
  EXPECT_EQ(b.GetPixel(0, 0), 0x41);
  EXPECT_EQ(b.GetPixel(1, 0), 0x41);
  EXPECT_EQ(b.GetPixel(2, 0), 0x40);  // skipped, recoloured to palette 4
  EXPECT_EQ(b.GetPixel(7, 7), 0x40);
  b.StretchInMasked(img, CRect(8, 0, 10, 1), nullptr);
  EXPECT_EQ(b.GetPixel(9, 0), 0x42);
}

TEST(Bank, OverlayWritesWithoutThePaletteRule) {
  CCharBank b;
  MakeBank(b, kBankFourBit);
  b.PenDot(1, 0, 0, 7);
  CCharCanvas img;
  img.Create(2, 1, 1, 8, 0);
  img.SetPixel(0, 0, 0x33);
  img.SetPixel(1, 0, 0x30);
  b.Overlay(img, 0, 0, 0);
  EXPECT_EQ(b.GetPixel(0, 0), 0x33);
  EXPECT_EQ(b.GetPixel(1, 0), 0x07);  // colour nibble 0: transparent
  EXPECT_EQ(b.GetPixel(2, 0), 0x00);  // no recolouring
  b.Overlay(img, 0, 0, 1);
  EXPECT_EQ(b.GetPixel(1, 0), 0x00);
}

TEST(Bank, DetachAllAndAttachAll) {
  CCharBank b;
  MakeBank(b, kBankEightBit);
  FillEight(b, 0, 0, 1);
  CCharBank::Detached d = b.DetachAll();
  EXPECT_FALSE(b.IsCreated());
  EXPECT_EQ(b.GetCharPixel(0, 0), -1);
  CCharBank c;
  EXPECT_EQ(c.AttachAll(d.buffer, std::vector<CharAttr>(3)), 0);  // too few records
  ASSERT_EQ(c.AttachAll(std::move(d.buffer), std::move(d.attributes)), 1);
  EXPECT_EQ(c.WidthInChars(), 32);
  EXPECT_EQ(c.Attr(0, 0).bitMode, 3);
  EXPECT_EQ(c.GetPixel(7, 7), 64);
  c.PenDot(9, 9, 0, 3);
  EXPECT_TRUE(c.IsChanged(1, 1));
}

}  // namespace
}  // namespace zq
