/*
 * Tests storing open palette documents in the settings store and restoring them from it. Each
 * palette goes into a ColorPalette<n> section with a path name, sixteen rows of hexadecimal
 * numbers and a flag list. The bar's selected cell and gradient ends go into the Settings section,
 * and its sync mode is read from there on restore. Each test builds sections by hand or through
 * StoreAllPalettes, then checks either the keys written or the documents, order and bar state that
 * RestoreAllPalettes brings back.
 */
#include "PaletteFixture.h"
#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "palette/PaletteStore.h"

using namespace zq;
using namespace zq::test;

namespace {

// Adds a settings shortcut and a writer of well-formed sections to PaletteFixture, so a test can
// damage one key at a time.
class StoredPalettes : public PaletteFixture {
protected:
  CSettingsStore& S() { return platform->Settings(); }

  // A complete section whose entry i holds `base + i`.
  void WriteSection(int n, const std::string& name, uint32_t base, const std::string& flag = "0") {
    // The flag list is the given first flag followed by fifteen zeros, sixteen numbers in all.
    std::string sec = Format("ColorPalette%d", n);
    S().WriteString(sec, "PaletteName", name);
    for (int row = 0; row < 16; ++row) {
      std::string text;
      // Numbers are joined by single spaces with no leading blank, so with base 0x100 row 1 reads
      // "110 111 ... 11f".
      for (int c = 0; c < 16; ++c) text += Format(c ? " %x" : "%x", base + unsigned(row * 16 + c));
      S().WriteString(sec, Format("Palette%d", row), text);
    }
    S().WriteString(sec, "PaletteFlag", flag + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  }
};

TEST_F(StoredPalettes, ThreePalettesStoredOverFiveOldSections) {
  // There are five stale sections, so the store must remove the names beyond the three it writes.
  for (int n = 0; n < 5; ++n) WriteSection(n, Path(Format("old%d.acl", n)), 0x100);
  CDclTypeDoc* a = NewTitled("a.acl");
  NewTitled("b.acl");
  NewTitled("c.acl");
  PaletteSet set = a->Colors();
  // Entry 17 is row 1, column 1, which is the one the expected row below replaces with abcdef.
  set[17] = 0x00ABCDEF;
  a->ApplyEdit(set);
  bar.SetSelectedCell(7, 9);
  bar.SetGradientEnds(0x102030, 0xF0F0F0);

  StoreAllPalettes();

  EXPECT_EQ(S().GetString("ColorPalette0", "PaletteName"), Path("a.acl"));
  EXPECT_EQ(S().GetString("ColorPalette2", "PaletteName"), Path("c.acl"));
  // Sections past the last palette lose their name, and a missing name is what ends a later
  // restore.
  EXPECT_FALSE(S().HasValue("ColorPalette3", "PaletteName"));
  EXPECT_FALSE(S().HasValue("ColorPalette4", "PaletteName"));
  // Row 1 of the default set with entry 17 edited, lower-case hexadecimal, single spaces.
  PaletteSet def;
  FillDefaultPalette(def);
  std::string row1;
  // Each colour is printed with %x, so 0xABCDEF is written as "abcdef".
  for (int c = 0; c < 16; ++c) row1 += Format(c ? " %x" : "%x", c == 1 ? 0xABCDEFu : def[size_t(16 + c)]);
  EXPECT_EQ(S().GetString("ColorPalette0", "Palette1"), row1);
  // Only a, the edited document, is flagged 1 as unsaved.
  EXPECT_EQ(S().GetString("ColorPalette0", "PaletteFlag"), "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(S().GetString("ColorPalette1", "PaletteFlag"), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  // The value is column, row, then both gradient ends in decimal.
  EXPECT_EQ(S().GetString("Settings", "PaletteSeting"), Format("7,9,%d,%d", 0x102030, 0xF0F0F0));
  // Storing counts as saving.
  EXPECT_FALSE(a->IsModified());
}

TEST_F(StoredPalettes, RestoreBringsBackNamesColoursOrderAndTheModifiedMark) {
  WriteSection(0, Path("x.acl"), 0x10);
  WriteSection(1, Path("y.acl"), 0x20, "1");
  // The value is column 5, row 6, gradient left 1000 and gradient right 2000.
  S().WriteString("Settings", "PaletteSeting", "5,6,1000,2000");
  S().WriteInt("Settings", "PaletteSyncMode", 1);

  // The return value is the number of documents opened.
  EXPECT_EQ(RestoreAllPalettes(), 2);
  ASSERT_EQ(bar.Count(), 2);
  CDclTypeDoc* x = bar.At(0);
  CDclTypeDoc* y = bar.At(1);
  EXPECT_EQ(x->GetPathName(), Path("x.acl"));
  EXPECT_EQ(x->GetTitle(), "x.acl");
  EXPECT_EQ(x->Color(0), 0x10u);
  EXPECT_EQ(x->Color(255), 0x10u + 255);
  EXPECT_FALSE(x->IsModified());
  // The flag 1 in y's section brings it back as unsaved, shown with a "* " prefix.
  EXPECT_TRUE(y->IsModified());
  EXPECT_EQ(y->DisplayName(), "* y.acl");
  // The first restored document becomes the current one.
  EXPECT_EQ(bar.Current(), x);
  EXPECT_EQ(bar.SelectedColumn(), 5);
  EXPECT_EQ(bar.SelectedRow(), 6);
  EXPECT_EQ(bar.GradientLeft(), 1000u);
  EXPECT_EQ(bar.GradientRight(), 2000u);
  EXPECT_TRUE(bar.SyncMode());

  // A restored palette that was marked stays marked through an edit and its undo: no
  // snapshot of it matches a file.
  PaletteSet set = y->Colors();
  set[0] = 0;
  y->ApplyEdit(set);
  // Undo returns to the stored colours, yet the unsaved mark stays.
  ASSERT_TRUE(y->Undo());
  EXPECT_TRUE(y->IsModified());
  EXPECT_EQ(y->Color(0), 0x20u);
}

// A section missing a row, one with an empty row, or one naming a file already restored is skipped
// without a message. The first section with an empty name stops the scan, so section 7 is never
// read.
TEST_F(StoredPalettes, IncompleteSectionsAreSkippedAndTheFirstNamelessOneEnds) {
  WriteSection(0, Path("ok.acl"), 0);
  WriteSection(1, Path("norow.acl"), 0);
  S().DeleteValue("ColorPalette1", "Palette7");
  WriteSection(2, Path("emptyrow.acl"), 0);
  S().WriteString("ColorPalette2", "Palette0", "");
  WriteSection(3, Path("dup.acl"), 0);
  // Names are compared without regard to case, so this section is skipped as a duplicate.
  WriteSection(4, Path("OK.ACL"), 0);  // the same file as section 0
  WriteSection(5, Path("last.acl"), 0);
  S().WriteString("ColorPalette6", "PaletteName", "");
  WriteSection(7, Path("unreached.acl"), 0);

  EXPECT_EQ(RestoreAllPalettes(), 3);
  std::vector<std::string> names;
  for (CDclTypeDoc* d : bar.Documents()) names.push_back(d->GetTitle());
  EXPECT_EQ(names, (std::vector<std::string>{"ok.acl", "dup.acl", "last.acl"}));
  // Documents opened for skipped sections are closed again.
  EXPECT_EQ(tpl.Documents().size(), 3u);  // the failed ones are gone
  EXPECT_TRUE(platform->Messages().empty());
  // Without a stored cell the bar selects column 3, row 0.
  EXPECT_EQ(bar.SelectedColumn(), 3);
  EXPECT_EQ(bar.SelectedRow(), 0);
}

// A row is read as hexadecimal numbers separated by any blanks, and reading stops at the first
// token that fails. Entries of a stored row left without a number take the default palette, not
// the values WriteSection put there.
TEST_F(StoredPalettes, ShortRowsAndBadHexadecimal) {
  WriteSection(0, Path("p.acl"), 0x40);
  S().WriteString("ColorPalette0", "Palette2", "ff 0x00ff00 ABC");  // three numbers
  S().WriteString("ColorPalette0", "Palette3", "1 2 zz 4");         // stops at "zz"
  S().WriteString("ColorPalette0", "Palette4", "123456789 5");      // over 32 bits
  S().WriteString("ColorPalette0", "Palette5", "ff123456");         // top byte dropped
  S().WriteString("ColorPalette0", "Palette6", "\t1   2\t3");       // any blanks
  S().WriteString("ColorPalette0", "PaletteFlag", "x 0 0");         // no number: not modified
  ASSERT_EQ(RestoreAllPalettes(), 1);
  CDclTypeDoc* d = bar.At(0);
  PaletteSet def;
  FillDefaultPalette(def);
  EXPECT_EQ(d->Color(32), 0xFFu);
  EXPECT_EQ(d->Color(33), 0x00FF00u);
  EXPECT_EQ(d->Color(34), 0xABCu);
  // Row 2 gave only three numbers, so entries 35 to 47 take the default, not 0x40 + 35.
  EXPECT_EQ(d->Color(35), def[35]);
  EXPECT_EQ(d->Color(47), def[47]);
  EXPECT_EQ(d->Color(48), 1u);
  EXPECT_EQ(d->Color(49), 2u);
  EXPECT_EQ(d->Color(50), def[50]);
  // The over-long first number stops row 4 at once, so entry 64 keeps the default.
  EXPECT_EQ(d->Color(64), def[64]);
  // Only the low 24 bits of ff123456 are kept.
  EXPECT_EQ(d->Color(80), 0x123456u);
  EXPECT_EQ(d->Color(96), 1u);
  EXPECT_EQ(d->Color(98), 3u);
  EXPECT_EQ(d->Color(16), 0x40u + 16);  // untouched rows as stored
  // The flag "x" is not a number, so the palette is not marked as unsaved.
  EXPECT_FALSE(d->IsModified());
}

// Storing, closing every document and restoring gives back the same palettes in the same order
// with the same unsaved marks.
TEST_F(StoredPalettes, StoreThenRestoreIsTheSameWorkingSet) {
  CDclTypeDoc* a = NewTitled("one.acl");
  CDclTypeDoc* b = NewTitled("two.acl");
  PaletteSet set = b->Colors();
  // The edited entry must come back exactly as set after the round trip.
  set[200] = ExpandColor(0x8123);
  b->ApplyEdit(set);
  bar.Select(b);
  StoreAllPalettes();
  // Next run.
  tpl.CloseAllDocuments();
  ASSERT_EQ(bar.Count(), 0);
  (void)a;
  EXPECT_EQ(RestoreAllPalettes(), 2);
  ASSERT_EQ(bar.Count(), 2);
  // The second restored document holds b's edited colours.
  EXPECT_EQ(bar.At(1)->Colors(), set);
  // Unsaved changes come back as unsaved changes until written to a file.
  EXPECT_FALSE(bar.At(0)->IsModified());
  EXPECT_TRUE(bar.At(1)->IsModified());
}

}  // namespace
