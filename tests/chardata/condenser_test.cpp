// Condensing equal characters, the 8 x 16 layout, live update packets and the undo history's
// positions.
#include <gtest/gtest.h>

#include <set>

#include "chardata/CCharCondenser.h"
#include "chardata/CCharUndoHistory.h"
#include "chardata/CEightBySixteenLayout.h"
#include "chardata/CLivePacketBuilder.h"

using namespace zq;

namespace {

// The result holds parallel vectors, and this returns the new number paired with old, or -1 when
// old has no pair because it stayed in place or lay outside the condensed area.
int Entry(const CondenseResult& r, int old) {
  for (size_t i = 0; i < r.oldNumbers.size(); ++i)
    if (r.oldNumbers[i] == old) return r.newNumbers[i];
  return -1;
}

// One pixel through the palette rule, the whole character recoloured as drawing does.
void Dot(CCharBank& b, int column, int row, int x, int y, int value) {
  b.SetPixelEx(column * 8 + x, row * 8 + y, value, false);
  b.ApplyPaletteQueue();
}

// The pairs are inclusive row ranges: mode 0 makes three bands of 8 rows, mode 1 joins the first
// two, mode 2 joins the last two, and an unknown mode such as 9 falls back to mode 0.
TEST(Condense, BlocksFollowCompressMode) {
  using Blocks = std::vector<std::pair<int, int>>;
  EXPECT_EQ(CCharCondenser::Blocks(0), (Blocks{{0, 7}, {8, 15}, {16, 23}}));
  EXPECT_EQ(CCharCondenser::Blocks(1), (Blocks{{0, 15}, {16, 23}}));
  EXPECT_EQ(CCharCondenser::Blocks(2), (Blocks{{0, 7}, {8, 23}}));
  EXPECT_EQ(CCharCondenser::Blocks(9), CCharCondenser::Blocks(0));
}

// Characters are numbered row * 32 + column, and only columns 0-15 of each row band are condensed.
// In a 4-bit pixel the low nibble is the colour and the high nibble the palette.
TEST(Condense, KeepsFirstOccurrencesAndMapsCopiesWithTheirFlips) {
  CCharBank b;
  ASSERT_TRUE(b.CreateBank(32, 32, 8, kBankFourBit));
  Dot(b, 1, 0, 0, 0, 0x15);  // A: top-left dot, palette 1
  Dot(b, 2, 0, 7, 0, 0x25);  // A mirrored left-right (palette ignored)
  Dot(b, 3, 0, 0, 7, 0x05);  // A mirrored top-bottom
  Dot(b, 4, 0, 7, 7, 0x05);  // A mirrored both ways
  Dot(b, 5, 0, 3, 3, 0x06);  // B
  Dot(b, 6, 0, 0, 0, 0x05);  // A again
  Dot(b, 0, 8, 0, 0, 0x05);  // A in the second block: kept there
  CondenseResult r = CCharCondenser::Condense(b, 0, false, false);
  EXPECT_EQ(b.GetPixel(0, 0), 0x15);       // A moved to the block's first cell with its palette
  EXPECT_EQ(b.GetPixel(8 + 3, 3), 0x06);   // B in the second
  EXPECT_EQ(b.GetPixel(16 + 7, 0), 0x20);  // cleared cells keep their palette
  EXPECT_EQ(b.GetPixel(9, 0), 0x00);
  EXPECT_EQ(b.GetPixel(48, 0), 0x00);
  EXPECT_EQ(b.GetPixel(0, 64), 0x05);
  // Copies map to A's new number 0 with flip bits: 0x2000 for left-right, 0x4000 for top-bottom,
  // and both for 0x6000.
  EXPECT_EQ(Entry(r, 1), 0);
  EXPECT_EQ(Entry(r, 2), 0x2000);
  EXPECT_EQ(Entry(r, 3), 0x4000);
  EXPECT_EQ(Entry(r, 4), 0x6000);
  EXPECT_EQ(Entry(r, 5), 1);
  EXPECT_EQ(Entry(r, 6), 0);
  // Number 0 is blank, so it maps to the band's last condensed cell, row 7 column 15.
  EXPECT_EQ(Entry(r, 0), 7 * 32 + 15);  // blank: the block's last cell
  EXPECT_EQ(Entry(r, 256), -1);         // kept where it was: no pair
  EXPECT_EQ(Entry(r, 7 * 32 + 15), -1);
  EXPECT_EQ(Entry(r, 20), -1);  // columns 16-31 are not condensed
}

// In an 8-bit bank each character spans two numbers, so column c is number 2c. Here column 2
// (number 4) copies column 0, while column 1 differs in its whole byte and stays put.
TEST(Condense, EightBitCharactersCompareWholeValues) {
  CCharBank b;
  ASSERT_TRUE(b.CreateBank(32, 32, 8, kBankEightBit));
  Dot(b, 0, 0, 0, 0, 0x15);
  Dot(b, 1, 0, 0, 0, 0x25);  // same colour nibble, another colour
  Dot(b, 2, 0, 0, 0, 0x15);
  CondenseResult r = CCharCondenser::Condense(b, 0, false, false);
  EXPECT_EQ(b.GetPixel(8, 0), 0x25);
  EXPECT_EQ(b.GetPixel(16, 0), 0x00);
  EXPECT_EQ(Entry(r, 4), 0);  // 8-bit numbers count two per character
  EXPECT_EQ(Entry(r, 2), -1);
}

// With 8 x 16 on, the rows are taken in pairs, so the tall character's top and bottom map to 0 and
// 1, and its copy (4 and 5) maps to the same pair.
TEST(Condense, EightBySixteenTakesRowsInPairs) {
  CCharBank b;
  ASSERT_TRUE(b.CreateBank(32, 32, 8, kBankFourBit));
  // Tall character in column 1 (numbers 2 and 3), the same in column 2 (numbers 4 and 5).
  Dot(b, 1, 0, 1, 1, 0x07);
  Dot(b, 1, 1, 2, 2, 0x07);
  Dot(b, 2, 0, 1, 1, 0x07);
  Dot(b, 2, 1, 2, 2, 0x07);
  CondenseResult r = CCharCondenser::Condense(b, 0, true, false);
  EXPECT_EQ(b.GetPixel(1, 1), 0x07);
  EXPECT_EQ(b.GetPixel(2, 10), 0x07);
  EXPECT_EQ(Entry(r, 2), 0);
  EXPECT_EQ(Entry(r, 3), 1);
  EXPECT_EQ(Entry(r, 4), 0);
  EXPECT_EQ(Entry(r, 5), 1);
}

// Going forward, rows 0-15 land on 512 distinct cells, and going backward returns each one to its
// start. Each of the first 256 numbers moves from its plain cell to its 8 x 16 cell, while a row
// past 15, such as (3, 20), stays where it is.
TEST(EightBySixteen, TheLayoutIsAPermutationThatComesBack) {
  std::set<std::pair<int, int>> targets;
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 32; ++column) {
      CPoint d = CEightBySixteenLayout::Destination(CPoint(column, row), true);
      targets.insert({d.x, d.y});
      EXPECT_EQ(CEightBySixteenLayout::Destination(d, false), CPoint(column, row));
    }
  EXPECT_EQ(targets.size(), 512u);
  for (int n = 0; n < 256; ++n)
    EXPECT_EQ(CEightBySixteenLayout::Destination(CCharBank::CellOfNumber(n, false), true),
              CCharBank::CellOfNumber(n, true));
  EXPECT_EQ(CEightBySixteenLayout::Destination(CPoint(3, 20), true), CPoint(3, 20));
}

// Number 1, at cell (1, 0), moves to cell (0, 1), as pixel (0, 8) shows. Its attribute palette 3
// goes with it, and the cell it left reads palette 0.
TEST(EightBySixteen, RearrangeMovesCellsWithTheirRecords) {
  CCharBank b;
  ASSERT_TRUE(b.CreateBank(32, 32, 8, kBankFourBit));
  Dot(b, 1, 0, 0, 0, 0x31);  // number 1, palette 3
  ASSERT_TRUE(CEightBySixteenLayout::Rearrange(b, true));
  EXPECT_EQ(b.GetPixel(0, 8), 0x31);
  EXPECT_EQ(b.Attr(0, 1).palette, 3);
  EXPECT_EQ(b.Attr(1, 0).palette, 0);
}

// Two mask bits give two records per Add, so 1000 Adds make 2000 records. Each record is 70 bytes:
// a 32-bit number, a byte at +4 holding 32, and the 64 data bytes from +6. Each packet starts with
// a 16-bit count.
TEST(LivePacket, SplitsBeforeItOutgrowsItsBuffer) {
  CLivePacketBuilder builder(0b11);
  uint8_t data[64] = {};
  data[0] = 0xAB;
  for (int n = 0; n < 1000; ++n) builder.Add(n, data, 64);
  std::vector<Bytes> packets = builder.Finish();
  ASSERT_EQ(packets.size(), 2u);
  size_t records = 0;
  for (const Bytes& p : packets) {
    EXPECT_LE(p.size(), CLivePacketBuilder::kMaxPacket);
    EXPECT_EQ(p.size(), 2 + 70u * GetLE16(p.data()));
    records += GetLE16(p.data());
  }
  EXPECT_EQ(records, 2000u);
  const Bytes& first = packets[0];
  EXPECT_EQ(GetLE32(first.data() + 2), 0u);
  EXPECT_EQ(first[6], 32);
  EXPECT_EQ(first[8], 0xAB);
  // The second record is for character 0 again with 0x4000 added, and the third is 32.
  EXPECT_EQ(GetLE32(first.data() + 2 + 70), 0x4000u);
  EXPECT_EQ(GetLE32(first.data() + 2 + 140), 32u);
  // A mask of zero produces no records and no packets.
  CLivePacketBuilder empty(0);
  empty.Add(1, data, 32);
  EXPECT_TRUE(empty.Finish().empty());
}

TEST(UndoHistory, PositionsMoveAsUndoAndRedoGo) {
  CCharUndoHistory h;
  EXPECT_TRUE(h.IsDirtyEmpty());
  // The dirty area is the union of the rectangles: (3, 4, 3, 4) and (1, 6, 2, 6) give (1, 4, 3,
  // 6).
  h.MarkDirty(3, 4, 3, 4);
  h.MarkDirty(1, 6, 2, 6);
  EXPECT_EQ(h.Dirty(), PixelRect(1, 4, 3, 6));
  for (int i = 0; i < 3; ++i) h.Record(std::make_unique<CharUndoStep>());
  EXPECT_EQ(h.UndoPosition(), 3);
  // StepBack lowers the undo position from 3 to 2 and returns the step at that index. TakeRedo
  // then raises the position back to 3.
  const CharUndoStep* third = h.StepBack();
  EXPECT_EQ(third, h.UndoStepAt(2));
  h.PushRedo(std::make_unique<CharUndoStep>());
  EXPECT_TRUE(h.CanRedo());
  auto r = h.TakeRedo();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(h.UndoPosition(), 3);
  EXPECT_EQ(h.RedoPosition(), 0);
  h.StepBack();
  h.StepBack();
  h.PushRedo(std::make_unique<CharUndoStep>());
  // After two steps back the position is 1. Recording there drops the steps above it and clears
  // the redo list, which leaves 2 undo steps and no redo.
  h.Record(std::make_unique<CharUndoStep>());
  EXPECT_EQ(h.UndoCount(), 2u);
  EXPECT_EQ(h.RedoPosition(), -1);
  EXPECT_EQ(h.RedoCount(), 0u);
}

}  // namespace

namespace {

TEST(UndoHistory, FastCellReadsMatchTheBanksReadCharacters) {
  CCharBank b;
  ASSERT_TRUE(b.CreateBank(32, 32, 8, kBankEightBit));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 128; ++x) b.SetPixelEx(x, y, (x * 7 + y * 3) & 0xFF, false);
  // The three rectangles cover the whole 32 x 32 grid, an inner block, and a corner that reaches
  // the last row and column.
  for (PixelRect r : {PixelRect(0, 0, 31, 31), PixelRect(3, 5, 17, 9), PixelRect(30, 31, 31, 31)}) {
    Bytes fast, slow;
    CCharUndoHistory::ReadCells(b, r, fast);
    b.ReadCharacters(slow, r.x1, r.y1, r.x2, r.y2);
    EXPECT_EQ(fast, slow);
  }
  Bytes pixels;
  CCharUndoHistory::ReadImage(b, pixels);
  // ReadImage gives one byte per pixel with a 256-byte row stride, so pixel (20, 10) sits at 2580
  // and holds 140 + 30 = 170.
  ASSERT_EQ(pixels.size(), 65536u);
  EXPECT_EQ(pixels[256 * 10 + 20], uint8_t(20 * 7 + 10 * 3));
}

}  // namespace
