// Drawing tools as the view drives them: strokes of each tool action, the palette rule, the fill, the
// colour shift and the eyedropper.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "CadTestServices.h"
#include "charedit/CCadDoc.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Tests each drawing tool of CCadDoc by building strokes with the test services and passing them
// to ToolAction, then comparing the bank's pixels, character attributes and undo history with what
// each tool should leave. SetUp gives every test a fresh four-bit bank. Snapshot copies all 256 x
// 256 pixels, and ChangedSince compares a later copy with it to list the coordinates that differ.
// Tests set the service fields (pen, palette, colour, range) before the stroke, because the stroke
// reads them when it is built.
struct Tools : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  CCadDoc doc{app.Services()};

  void SetUp() override { ASSERT_TRUE(doc.CreateNew(kBankFourBit)); }

  std::vector<uint8_t> Snapshot() const {
    // One byte per pixel; ReadPixels takes inclusive corners, so 0..255 covers the whole bank.
    std::vector<uint8_t> v(256 * 256);
    doc.Bank().ReadPixels(v.data(), 0, 0, 255, 255);
    return v;
  }
  Pixels ChangedSince(const std::vector<uint8_t>& before) const {
    Pixels out;
    auto now = Snapshot();
    // The flat index maps back as x = i % 256, y = i / 256; for example, i = 513 gives (1, 2).
    for (int i = 0; i < 256 * 256; ++i)
      if (now[size_t(i)] != before[size_t(i)]) out.insert({i % 256, i / 256});
    return out;
  }
};

TEST_F(Tools, PixelListsOfLinesDotsAndEllipses) {
  struct Case {
    const char* name;
    int pen;
    std::vector<std::pair<CadToolAction, CPoint>> actions;
    Pixels expected;
  };
  constexpr auto kAnchor = CadToolAction::kAnchor, kDot = CadToolAction::kPenDot, kLine = CadToolAction::kLineTo,
                 kBox = CadToolAction::kBox, kEllipse = CadToolAction::kEllipse;
  const std::vector<Case> cases = {
      {"line (0,0)-(5,2)", 1, {{kDot, {0, 0}}, {kLine, {5, 2}}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"line with equal ends", 1, {{kDot, {3, 3}}, {kLine, {3, 3}}}, {{3, 3}}},
      {"steep line (0,0)-(1,3)", 1, {{kDot, {0, 0}}, {kLine, {1, 3}}}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"width 2 dot in the corner", 2, {{kDot, {0, 0}}}, {{0, 0}}},
      {"width 3 dot", 3, {{kDot, {10, 10}}}, {{10, 10}, {10, 9}, {9, 10}, {11, 10}, {10, 11}}},
      {"ellipse in (0,0)-(0,0)", 1, {{kAnchor, {0, 0}}, {kEllipse, {0, 0}}}, {{0, 0}}},
      {"box (2,2)-(4,3)", 1, {{kAnchor, {2, 2}}, {kBox, {4, 3}}}, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh bank, so pixels drawn by an earlier case never show up in its
    // before snapshot.
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    app.pen = c.pen;
    auto before = Snapshot();
    // The actions run in order: the first sets the start point (kPenDot also draws it), and the
    // second draws from that point to its own.
    for (auto [action, p] : c.actions) doc.ToolAction(app.Stroke(action, p));
    EXPECT_EQ(ChangedSince(before), c.expected);
  }
}

TEST_F(Tools, WidthFiveDotIsADiscWithoutCorners) {
  app.pen = 5;
  auto before = Snapshot();
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(20, 20)));
  Pixels got = ChangedSince(before);
  // A 5 x 5 square has 25 pixels, and dropping its 4 corners leaves 21. (18, 18) is the corner at
  // offset (-2, -2) from (20, 20), while (18, 19) lies on the disc's edge.
  EXPECT_EQ(got.size(), 21u);
  EXPECT_FALSE(got.count({18, 18}));
  EXPECT_TRUE(got.count({18, 19}));
  EXPECT_TRUE(got.count({22, 20}));
}

TEST_F(Tools, APixelOfAnotherPaletteRecoloursTheWholeCharacter) {
  app.palette = 7;
  app.colour = 3;
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(9, 1)));  // character (1, 0)
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) EXPECT_EQ(doc.Bank().GetPixel(x, y), (x == 9 && y == 1) ? 0x73 : 0x70);
  EXPECT_EQ(doc.Bank().Attr(1, 0).palette, 7);
  // The neighbours keep palette 0.
  EXPECT_EQ(doc.Bank().GetPixel(7, 0), 0x00);
  EXPECT_EQ(doc.Bank().GetPixel(16, 0), 0x00);
  // The step that follows holds the character as it was.
  doc.Checkpoint();
  // cellRect is in character units, so the step holds only character (1, 0).
  EXPECT_EQ(doc.History().UndoStepAt(0)->cellRect, PixelRect(1, 0, 1, 0));
}

TEST_F(Tools, FillStopsAtACharacterOfAnotherPalette) {
  // Pixels 8..15 x 0..7 are exactly character (1, 0), and those pixels become 0x50.
  doc.Bank().SetPaletteRect(8, 0, 15, 7, 5);  // character (1, 0): palette 5, colour 0
  app.palette = 2;
  app.colour = 3;
  doc.ToolAction(app.Stroke(CadToolAction::kFloodFill, CPoint(0, 0)));
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(doc.Bank().GetPixel(3, y), 0x23);
    EXPECT_EQ(doc.Bank().GetPixel(12, y), 0x50);
    EXPECT_EQ(doc.Bank().GetPixel(20, y), 0x23);
  }
  // The fill reaches past character (1, 0) by going around it through the rows below.
  EXPECT_EQ(doc.Bank().GetPixel(255, 255), 0x23);  // the rest of the bank is connected
  // Filling again with the same value does nothing.
  auto before = Snapshot();
  doc.ToolAction(app.Stroke(CadToolAction::kFloodFill, CPoint(0, 0)));
  EXPECT_TRUE(ChangedSince(before).empty());
}

TEST_F(Tools, FillAndPenDoNothingInEmptySlots) {
  // x = 200 falls in column 200 / 8 = 25 and y = 10 in row 1, so Attr(25, 1) is that empty slot,
  // which neither tool may turn into a drawn character.
  ASSERT_TRUE(doc.CreateNew(kBankEightBit));  // columns 16-31 are empty slots
  auto before = Snapshot();
  doc.ToolAction(app.Stroke(CadToolAction::kFloodFill, CPoint(200, 10)));
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(200, 10)));
  EXPECT_TRUE(ChangedSince(before).empty());
  EXPECT_EQ(doc.Bank().Attr(25, 1).bitMode, 0);
}

TEST_F(Tools, PaletteToolTakesEveryCharacterItTouches) {
  app.palette = 4;
  doc.ToolAction(app.Stroke(CadToolAction::kAnchor, CPoint(6, 6)));
  // Touches characters (0,0), (1,0), (0,1), (1,1).
  doc.ToolAction(app.Stroke(CadToolAction::kPaletteRect, CPoint(9, 9)));
  for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(doc.Bank().Attr(c, r).palette, 4);
  EXPECT_EQ(doc.Bank().Attr(2, 0).palette, 0);
  EXPECT_EQ(doc.History().Dirty(), PixelRect(0, 0, 1, 1));
}

TEST_F(Tools, ColourShiftUsesTheColorChangeRange) {
  // The bar's initial range: colours 0-15 go to 16-31.
  doc.Bank().SetPixelEx(3, 3, 0x05, false);
  doc.ToolAction(app.Stroke(CadToolAction::kAnchor, CPoint(0, 0)));
  doc.ToolAction(app.Stroke(CadToolAction::kColorShift, CPoint(3, 3)));
  // A shift of 16 turns 0x05 into 0x15, which moves the pixel into palette 1; that is why the
  // character's attribute follows.
  EXPECT_EQ(doc.Bank().GetPixel(3, 3), 0x15);
  EXPECT_EQ(doc.Bank().Attr(0, 0).palette, 1);
}

TEST_F(Tools, ColourShiftNeverWrapsPastTheLastColour) {
  ASSERT_TRUE(doc.CreateNew(kBankFullEightBit));
  app.range = ColorChangeRange{true, 0, 255, 16};
  doc.Bank().SetPixelEx(0, 0, 5, false);
  doc.Bank().SetPixelEx(1, 0, 250, false);
  doc.ToolAction(app.Stroke(CadToolAction::kAnchor, CPoint(0, 0)));
  doc.ToolAction(app.Stroke(CadToolAction::kColorShift, CPoint(1, 0)));
  EXPECT_EQ(doc.Bank().GetPixel(0, 0), 21);
  // 5 + 16 = 21 stays within 0..255, but 250 + 16 = 266 would pass 255, so that pixel keeps 250.
  EXPECT_EQ(doc.Bank().GetPixel(1, 0), 250);
}

TEST_F(Tools, ColourShiftWithABarFieldOutOfRangeChangesNothing) {
  doc.Bank().SetPixelEx(3, 3, 0x05, false);
  app.range.valid = false;
  auto before = Snapshot();
  doc.ToolAction(app.Stroke(CadToolAction::kAnchor, CPoint(0, 0)));
  doc.ToolAction(app.Stroke(CadToolAction::kColorShift, CPoint(3, 3)));
  EXPECT_TRUE(ChangedSince(before).empty());
}

TEST_F(Tools, EyedropperSelectsThePixelsCell) {
  app.palette = 7;
  app.colour = 3;
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(9, 1)));
  int column = -1, row = -1;
  // PickColor reports the colour as column and the palette as row. At (10, 1) the pixel is 0x70,
  // so the answer is column 0, row 7.
  ASSERT_TRUE(doc.PickColor(CPoint(9, 1), column, row));
  EXPECT_EQ(std::make_pair(column, row), std::make_pair(3, 7));
  ASSERT_TRUE(doc.PickColor(CPoint(10, 1), column, row));
  EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 7));
  EXPECT_FALSE(doc.PickColor(CPoint(-1, 0), column, row));  // outside: nothing
  // The document only answers; selecting the cell is the view's part.
  EXPECT_TRUE(app.picked.empty());
}

}  // namespace
