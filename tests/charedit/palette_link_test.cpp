// The character document's colours come from the palette bar's documents: the current palette,
// or on a true-colour display the open palette whose path is the related palette.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "charedit/CCadDoc.h"
#include "charedit/CadStroke.h"
#include "framework/CDocTemplate.h"
#include "framework/CScriptedPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"
#include "palette/IPaletteServices.h"
#include "support/PaletteTemplate.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Fixture: a palette bar with a template that makes palette documents. The bar is installed as the
// process's bar for each test and removed afterwards.
struct PaletteLink : ::testing::Test {
  ScopedScriptedPlatform platform;
  CPaletteBarModel bar;
  CDocTemplate tpl{test::kPaletteTemplateId, test::kPaletteDocString, [] { return std::make_unique<CDclTypeDoc>(); },
                   nullptr, nullptr};
  // New palettes are named in the current folder: a fresh one for each test.
  test::TempFolder temp;
  std::filesystem::path before = std::filesystem::current_path();

  // The folder changes first, so palettes created by the test land in the temp folder.
  void SetUp() override {
    std::filesystem::current_path(temp.Dir());
    SetPaletteBar(&bar);
    bar.SetDocTemplate(&tpl);
  }
  // Runs in reverse order: documents close before the bar is uninstalled and the old folder is
  // restored.
  void TearDown() override {
    tpl.CloseAllDocuments();
    SetPaletteBar(nullptr);
    std::filesystem::current_path(before);
  }
  // Creates a palette through the bar, then replaces one entry by editing a copy of its colour set
  // and writing it back.
  CDclTypeDoc* Palette(int index, PaletteColor colour) {
    CDclTypeDoc* p = bar.NewPalette();
    EXPECT_NE(p, nullptr);
    PaletteSet set = p->Colors();
    set[size_t(index)] = colour;
    p->SetColors(set);
    return p;
  }
};

// Entry 0x12 is palette 1, colour 2. Palettes keep red in the low byte while the bank's table
// keeps it in the high byte, so 0x000000FF reads as 0x00FF0000.
TEST_F(PaletteLink, TheColourTableHoldsRedInTheHighByte) {
  CDclTypeDoc* p = Palette(0x12, 0x000000FF);  // red, as palettes keep it
  bar.Select(p);
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  EXPECT_EQ(doc.GetRelatedPalette(), p->GetPathName());
  EXPECT_EQ(doc.Bank().GetColor(0x12), 0x00FF0000u);
  EXPECT_EQ(doc.GetColor(1, 2), 0x00FF0000u);
}

// The first palette is current, yet the related second palette, which is open on the bar, supplies
// 0x00FF0000, read by the table as 0x000000FF. With a related path that is not open, the selected
// palette (now the second) colours the floating image.
TEST_F(PaletteLink, TheRelatedPaletteWinsOnATrueColourDisplay) {
  CDclTypeDoc* first = Palette(0x12, 0x000000FF);
  CDclTypeDoc* second = Palette(0x12, 0x00FF0000);  // blue
  bar.Select(first);
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  doc.SetRelatedPalette(second->GetPathName());
  doc.ApplyPalette();
  EXPECT_EQ(doc.Bank().GetColor(0x12), 0x000000FFu);
  // A floating image takes the colours too.
  doc.SelectRect(0, 0, 7, 7);
  bar.Select(second);
  doc.SetRelatedPalette("/nowhere/closed.acl");
  doc.ApplyPalette();
  EXPECT_EQ(doc.Floating().Image()->GetColor(0x12), 0x000000FFu);
}

// Cell column 5, row 2 gives palette 2, colour 5, so the dot stores 0x25. Picking 0x2B selects
// column 0xB, row 2. Marking colour 7 makes 7 unusable, while 8 stays usable.
TEST_F(PaletteLink, TheBarsCellAndMarksServeTheTools) {
  Palette(0, 0);
  // A document made without the application asks the process's palette bar.
  IPaletteServices& app = NeutralPaletteServices();
  bar.SetSelectedCell(5, 2);
  int palette = -1, colour = -1;
  app.CurrentColor(palette, colour);
  EXPECT_EQ(palette, 2);
  EXPECT_EQ(colour, 5);
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  CadStroke dot;
  dot.action = CadToolAction::kPenDot;
  dot.point = CPoint(1, 1);
  app.CurrentColor(dot.palette, dot.colour);
  doc.ToolAction(dot);
  EXPECT_EQ(doc.Bank().GetPixel(1, 1), 0x25);
  doc.Bank().SetPixelEx(4, 4, 0x2B, false);
  int column = -1, row = -1;
  ASSERT_TRUE(doc.PickColor(CPoint(4, 4), column, row));
  app.SelectColorCell(column, row);
  EXPECT_EQ(bar.SelectedColumn(), 0xB);
  EXPECT_EQ(bar.SelectedRow(), 2);
  bar.ToggleMark(7);
  EXPECT_FALSE(app.IsColorUsable(7));
  EXPECT_TRUE(app.IsColorUsable(8));
  EXPECT_EQ(app.OpenPalettePaths().size(), 1u);
}

// Palette 0 holds black, 0x555555, 0xAAAAAA and white.
TEST_F(PaletteLink, AForeignPictureIsPastedInFourGreyLevels) {
  CDclTypeDoc* p = Palette(0, 0x000000);
  PaletteSet set = p->Colors();
  set[1] = 0x555555;
  set[2] = 0xAAAAAA;
  set[3] = 0xFFFFFF;
  p->SetColors(set);
  bar.Select(p);
  // A 24-bit picture from another program: black, dark, light and white, bottom-up.
  Bytes packed(40 + 12, 0);
  PutLE32(packed.data(), 40);
  PutLE32(packed.data() + 4, 4);
  PutLE32(packed.data() + 8, 1);
  PutLE16(packed.data() + 12, 1);
  PutLE16(packed.data() + 14, 24);
  const uint8_t levels[4] = {0x00, 0x40, 0xA0, 0xFF};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) packed[40 + size_t(i) * 3 + size_t(c)] = levels[i];
  CDataObject data;
  data.SetData(kFormatPackedBitmap, packed);
  platform->SetClipboard(data);
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  ASSERT_TRUE(doc.PasteFromClipboard(8, 8));
  // Level i lands on index i: 0x40 lies nearest 0x55, and 0xA0 lies nearest 0xAA. The pasted
  // pixels fill x 8..11 on row 8.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.Bank().GetPixel(8 + i, 8), i);
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(8, 8, 11, 8));
}

}  // namespace
