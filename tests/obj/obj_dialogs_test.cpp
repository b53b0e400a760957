// The renumbering tool, the property dialog and the editor window record.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"
#include "framework/CSettingsStore.h"
#include "obj/CObjCharChangeDlg.h"
#include "obj/CObjPropertiesDlg.h"
#include "obj/CObjRenumberDlg.h"
#include "obj/CObjViewRecord.h"

using namespace zq;
using namespace zq::test;

namespace {

// Fixture for the renumbering dialog over a single named document, with helpers to add a rule and
// read back character numbers.
struct RenumberTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CObjDoc doc{link.Services()};
  // Members are initialised in declaration order, so this comma expression names the document
  // before the dialog below is built from it.
  bool named = (doc.SetPathName("/work/objs/a.aob", false), true);
  CObjRenumberDlg dlg{{&doc}, &doc, "/work"};

  // Fills the four rule fields and calls Set, which reports whether the rule was accepted.
  bool SetRule(int bank, const char* a, const char* b, const char* c) {
    dlg.bank = bank;
    dlg.firstText = a;
    dlg.lastText = b;
    dlg.destText = c;
    return dlg.Set();
  }
  std::vector<int> Chars(int seq) {
    std::vector<int> out;
    for (const ObjEntry& e : doc.Sequence(seq)) out.push_back(e.charNo);
    return out;
  }
};

}  // namespace

TEST_F(RenumberTest, RulesAreReadAsHexadecimalAndChecked) {
  // The name is made relative to "/work" with backslash separators. The range texts start at 0 and
  // ff.
  EXPECT_EQ(dlg.DocumentNames(), std::vector<std::string>{"objs\\a.aob"});
  EXPECT_EQ(dlg.selectedDocument, 0);
  EXPECT_EQ(dlg.firstText, "0");
  EXPECT_EQ(dlg.lastText, "ff");

  ASSERT_TRUE(SetRule(0, "10", "1f", "40"));
  EXPECT_EQ(CObjRenumberDlg::RuleText(dlg.Rules()[0]), "Bank0: 10 ～ 1f -> 40 ～ 4f");
  // An accepted rule clears the first and destination texts.
  EXPECT_TRUE(dlg.firstText.empty());
  EXPECT_TRUE(dlg.destText.empty());

  // b below a: accepted while c < a - b + 256, and it changes nothing.
  EXPECT_TRUE(SetRule(1, "20", "10", "10f"));
  // 0x20 - 0x10 + 256 = 0x110, so 0x10f passes and 0x110 is refused with the message.
  EXPECT_FALSE(SetRule(1, "20", "10", "110"));
  EXPECT_EQ(platform->LastMessage(), "不正な値です。");
  EXPECT_FALSE(SetRule(0, "100", "100", "0"));  // a and b below 256
  EXPECT_FALSE(SetRule(0, "0", "ff", "1"));     // c + 255 would pass 255
  EXPECT_FALSE(SetRule(0, "", "1", "2"));
  EXPECT_FALSE(SetRule(0, "zz", "1", "2"));
  // Refused rules add nothing, so only the two accepted ones remain.
  EXPECT_EQ(dlg.Rules().size(), 2u);

  ASSERT_EQ(dlg.History().size(), 2u);
  EXPECT_EQ(dlg.History()[0].bank, 1);  // newest first
  // History index 1 is the older rule, and choosing it refills all four fields.
  dlg.ChooseHistory(1);
  EXPECT_EQ(dlg.bank, 0);
  EXPECT_EQ(dlg.firstText, "10");
  EXPECT_EQ(dlg.lastText, "1f");
  EXPECT_EQ(dlg.destText, "40");

  dlg.selectedRule = 0;
  dlg.DeleteSelected();
  ASSERT_EQ(dlg.Rules().size(), 1u);
  EXPECT_EQ(dlg.Rules()[0].bank, 1);
  dlg.Clear();
  EXPECT_TRUE(dlg.Rules().empty());
  // Clear empties the rule list but keeps the history.
  EXPECT_EQ(dlg.History().size(), 2u);
}

TEST_F(RenumberTest, ApplyMovesTheRuleRangeAndLeavesEverythingElse) {
  for (int c : {0x0F, 0x10, 0x1F, 0x20, 0x110}) doc.AppendEntry(0, Entry(c, 0, 0), 0, 0);
  ASSERT_TRUE(SetRule(0, "10", "1f", "40"));
  // Apply asks for confirmation first; cancelling leaves every entry as it was.
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(dlg.Apply());
  EXPECT_EQ(platform->LastMessage(), "Is it OK to change it?");
  EXPECT_EQ(Chars(0), (std::vector<int>{0x0F, 0x10, 0x1F, 0x20, 0x110}));

  platform->QueueAnswer(IDOK);
  ASSERT_TRUE(dlg.Apply());
  // Only 0x10..0x1F shift by 0x30. 0x0F, 0x20 and 0x110 lie outside the rule and keep their
  // numbers.
  EXPECT_EQ(Chars(0), (std::vector<int>{0x0F, 0x40, 0x4F, 0x20, 0x110}));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(RenumberTest, TheLaterRuleWinsAndRangesLimitTheSequences) {
  FillSequences(doc, 3);
  for (int n = 0; n < 3; ++n) doc.Sequence(n)[0].charNo = 5;
  ASSERT_TRUE(SetRule(0, "5", "5", "60"));
  ASSERT_TRUE(SetRule(0, "0", "7", "70"));
  std::vector<int> t0, t1;
  dlg.BuildTables(t0, t1);
  // Both rules cover 5, and the later one maps it to 0x70 + 5 = 0x75. Bank 1 has no rule, so its
  // table maps 5 to itself.
  EXPECT_EQ(t0[5], 0x75);
  EXPECT_EQ(t1[5], 5);

  // With all off, only the sequences from rangeFirst to rangeLast, here just 1, are changed.
  dlg.all = false;
  dlg.rangeFirst = "1";
  dlg.rangeLast = "1";
  platform->QueueAnswer(IDOK);
  ASSERT_TRUE(dlg.Apply());
  EXPECT_EQ(Chars(0), std::vector<int>{5});
  EXPECT_EQ(Chars(1), std::vector<int>{0x75});
  EXPECT_EQ(Chars(2), std::vector<int>{5});

  // A range that cannot be read changes nothing.
  dlg.rangeLast = "?";
  platform->QueueAnswer(IDOK);
  EXPECT_FALSE(dlg.Apply());
  EXPECT_EQ(Chars(2), std::vector<int>{5});
}

TEST_F(RenumberTest, BothBankTablesApplyToEveryEntry) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  ASSERT_TRUE(SetRule(0, "1", "1", "2"));
  ASSERT_TRUE(SetRule(1, "2", "2", "3"));
  platform->QueueAnswer(IDOK);
  ASSERT_TRUE(dlg.Apply());
  EXPECT_EQ(Chars(0), std::vector<int>{3});  // bank 0 moved it to 2, bank 1 then to 3
}

TEST(ObjProperties, BanksAreShownRelativeAndStoredAbsolute) {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  TempFolder temp;
  std::string dir = temp.Dir().string();
  CObjDoc doc{link.Services()};
  doc.SetPathName(dir + "/objs/a.aob", false);
  doc.SetBankPath(0, dir + "/chars/gone.acg");
  CObjPropertiesDlg dlg(doc, {dir + "/objs/open.acg"});
  EXPECT_EQ(dlg.Caption(), "Properties");
  // The items list the given open file, then the current bank, both relative to the document's
  // folder. Both bank texts show the one stored path.
  EXPECT_EQ(dlg.items[0], (std::vector<std::string>{"open.acg", "..\\chars\\gone.acg"}));
  EXPECT_EQ(dlg.text[0], "..\\chars\\gone.acg");
  EXPECT_EQ(dlg.text[1], "..\\chars\\gone.acg");

  // Only bank 0 changed: that choice is what the single link keeps.
  dlg.text[0] = "open.acg";
  doc.SetModifiedFlag(false);
  ASSERT_TRUE(dlg.OnOK());
  EXPECT_EQ(doc.GetCharacterPath(), dir + "/objs/open.acg");
  // OnOK stores the absolute path, and the modified flag stays clear.
  EXPECT_FALSE(doc.IsModified());

  CObjPropertiesDlg again(doc, {});
  platform->QueueFile(dir + "/x/new.acg");
  // Browse puts the chosen file into text[1] relative to the document, using the file filter
  // checked below.
  ASSERT_TRUE(again.Browse(1));
  EXPECT_EQ(again.text[1], "..\\x\\new.acg");
  EXPECT_EQ(platform->FileRequests().back().filter, "DCG files (*.dcg)|*.dcg||");
  ASSERT_TRUE(again.OnOK());
  EXPECT_EQ(doc.GetCharacterPath(), dir + "/x/new.acg");

  // With the preview project active each bank is its own path.
  link.previewActive = true;
  CObjPropertiesDlg preview(doc, {});
  preview.text[0] = "/p/zero.acg";
  preview.text[1] = "/p/one.acg";
  // In preview mode, OnOK writes each bank's text to the link as given.
  ASSERT_TRUE(preview.OnOK());
  EXPECT_EQ(link.previewBanks[0], "/p/zero.acg");
  EXPECT_EQ(link.previewBanks[1], "/p/one.acg");
}

TEST(ObjViewRecord, PlacementsGoToSettingsAndEnvironmentLines) {
  CSettingsStore settings;
  CPlacement p;
  p.left = 10;
  p.top = 20;
  p.right = 500;
  p.bottom = 400;
  p.zoom = 3;
  p.grid = 1;
  CObjViewRecord::Store(settings, "/d/a.aob", 0, p, true);
  // The stored right edge is 290, which is 210 less than the placement's, with the last argument
  // true. Load gives back 500.
  EXPECT_EQ(settings.GetString("Document", "/d/a.aob:ObjViewPos0"), "0,1,-1,-1,-1,-1,10,20,290,400,0,0,3,1");
  CPlacement back;
  ASSERT_TRUE(CObjViewRecord::Load(settings, "/d/a.aob", 0, back));
  EXPECT_EQ(back.right, 500) << "a frame reopened with its entry list keeps the width it was closed with";
  // Only view 0 was stored, so view 1 does not load.
  EXPECT_FALSE(CObjViewRecord::Load(settings, "/d/a.aob", 1, back));

  std::string line = CObjViewRecord::EnvironmentLine("/d/a.aob", 2, p);
  EXPECT_EQ(line, "\tOv:/d/a.aob2/0,1,-1,-1,-1,-1,10,20,500,400,0,0,3,1\n");
  CPlacement fromLine;
  // The path match ignores case. A line for another file, or with another prefix, does not match.
  ASSERT_TRUE(CObjViewRecord::MatchEnvironmentLine(line, "/D/A.aob", fromLine));
  EXPECT_EQ(fromLine.zoom, 3);
  EXPECT_FALSE(CObjViewRecord::MatchEnvironmentLine(line, "/d/b.aob", fromLine));
  EXPECT_FALSE(CObjViewRecord::MatchEnvironmentLine("\tSv:/d/a.aob0/1,2", "/d/a.aob", fromLine));
}

TEST(ObjViewRecord, NewWindowSizeIsKeptInCharacters) {
  // (370 - 210) / (8 * 2) = 10, and 128 / 16 = 8.
  auto s = CObjViewRecord::SizeForNewWindows(210 + 160, 128, true, 2);
  EXPECT_EQ(s.zoom, 2);
  EXPECT_EQ(s.width, 10);
  EXPECT_EQ(s.height, 8);
  // A zoom of 0 comes back as 5. The width and height from these inputs, one of them negative,
  // also come out as 5.
  s = CObjViewRecord::SizeForNewWindows(100, -50, true, 0);
  EXPECT_EQ(s.zoom, 5);
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.height, 5);
}

TEST(ObjCharChange, MovesCharactersIntoABankAndEntriesByAnOffset) {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CObjDoc doc{link.Services()};
  FillSequences(doc, 3);
  doc.Sequence(1)[0].charNo = 0x1A5;
  CObjCharChangeDlg dlg({&doc}, &doc);
  EXPECT_EQ(dlg.Caption(), "CHARACTER CHANGE");
  dlg.objNumberOn = true;
  dlg.firstText = "2";
  dlg.lastText = "1";
  platform->QueueAnswer(IDOK);
  // A first number above the last is refused with a message.
  EXPECT_FALSE(dlg.Convert());
  EXPECT_EQ(platform->LastMessage(), "The value for object number is illegal.");
  // Hex prefixes are read, and 0x100 as the last number is refused as well.
  dlg.lastText = "0x100";
  platform->QueueAnswer(IDOK);
  EXPECT_FALSE(dlg.Convert());

  dlg.firstText = "1";
  dlg.lastText = "0x1";
  dlg.bankOn = true;
  dlg.bank = 0;
  dlg.moveOn = true;
  dlg.xText = "-8";
  dlg.yText = "4";
  platform->QueueAnswer(IDOK);
  // The range 1..1 touches only sequence 1. Bank 0 turns 0x1A5 into 0xA5, and the move adds (-8,
  // 4) to the entry's position.
  ASSERT_TRUE(dlg.Convert());
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 0xA5);
  EXPECT_EQ(doc.Sequence(1)[0].x, -8);
  EXPECT_EQ(doc.Sequence(1)[0].y, 4);
  EXPECT_EQ(doc.Sequence(2)[0].x, 0);  // outside the range
  EXPECT_TRUE(doc.CanUndo());

  // Cancelling the confirmation makes Convert return false and change nothing.
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(dlg.Convert());
  EXPECT_EQ(doc.Sequence(1)[0].x, -8);
}
