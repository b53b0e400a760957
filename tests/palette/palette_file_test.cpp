/*
 * Covers reading and writing palette files through the bar. A file of at least 512 bytes gives 256
 * little-endian hardware words, and a shorter palette file gives the default palette. A .col file
 * is imported word by word over the defaults, and opened files are renamed to an acl extension.
 * Writes are checked for exact bytes, for keeping the old file and the modified mark on failure,
 * and for the extension rule.
 */
#include <sys/stat.h>

#include "PaletteFixture.h"
#include "common/PathRules.h"

using namespace zq;
using namespace zq::test;

namespace {

PaletteSet Defaults() {
  PaletteSet s;
  FillDefaultPalette(s);
  return s;
}

class PaletteFiles : public PaletteFixture {};

TEST_F(PaletteFiles, A512ByteDclOpensUnderTheAclName) {
  // Word i is i × 0x101, so both bytes of the word hold i.
  std::string src = WriteWords("old.dcl", 256, [](size_t i) { return i * 0x101; });
  CDclTypeDoc* doc = Open(src);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetPathName(), Path("old.ACL"));
  EXPECT_EQ(doc->GetTitle(), "old.ACL");
  EXPECT_FALSE(doc->IsModified());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(doc->Color(i), ExpandColor(HardwareColor(i * 0x101))) << i;
  EXPECT_EQ(doc->ColorTable()[1], ColorTableEntry(ExpandColor(0x101)));
  EXPECT_EQ(PaletteTableEntry(doc, 1), ColorTableEntry(ExpandColor(0x101)));
  // An out-of-range index or a null document gives 0.
  EXPECT_EQ(PaletteTableEntry(doc, 256), 0u);
  EXPECT_EQ(PaletteTableEntry(nullptr, 1), 0u);
  // Lookup ignores case and uses the renamed path.
  EXPECT_EQ(FindPaletteByPath(Path("OLD.acl")), doc);
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(PaletteFiles, ShortAndOverLongFiles) {
  // 511 bytes: the default palette, and success.
  std::string shortFile = WriteWords(
      "short.acl", 255, [](size_t) { return 0x001F; }, 1);
  // Even with 255 whole words present, the short file is not read in part.
  CDclTypeDoc* s = Open(shortFile);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Colors(), Defaults());
  EXPECT_EQ(s->GetPathName(), shortFile);
  // More than 512 bytes: the first 512 count.
  std::string longFile = WriteWords(
      "long.acl", 256, [](size_t) { return 0x7C00; }, 300);
  CDclTypeDoc* l = Open(longFile);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Color(255), MakePaletteColor(0, 0, 255));
  // An empty file is short too; a short file with a foreign extension still gets the palette
  // name, so a later save cannot write over it.
  ASSERT_TRUE(WriteFileAtomic(Path("notes.txt"), Bytes(5, 'x')));
  CDclTypeDoc* t = Open(Path("notes.txt"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetPathName(), Path("notes.ACL"));
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(PaletteFiles, MissingAndUnreadableFilesAreRefused) {
  EXPECT_EQ(Open(Path("none.acl")), nullptr);
  // The message depends on the extension: .acl mentions the registry, .col only says not found.
  EXPECT_EQ(platform->LastMessage(), Path("none.acl") + "\n\nPalette is not found in the file or the registry.");
  EXPECT_EQ(Open(Path("none.col")), nullptr);
  EXPECT_EQ(platform->LastMessage(), "[" + Path("none.col") + "] is not found.\n");
  ::mkdir(Path("folder.acl").c_str(), 0700);
  // A folder carrying a palette name exists but cannot be opened as a file.
  EXPECT_EQ(Open(Path("folder.acl")), nullptr);
  EXPECT_NE(platform->LastMessage().find("Cannot open the file"), std::string::npos);
  // The earlier edition's character files have no palette reader.
  ASSERT_TRUE(WriteFileAtomic(Path("x.dcg"), Bytes(4096, 0)));
  EXPECT_EQ(Open(Path("x.dcg")), nullptr);
  EXPECT_EQ(platform->LastMessage(), "[" + Path("x.dcg") + "] is not found.\n");
  EXPECT_EQ(bar.Count(), 0);
  EXPECT_TRUE(tpl.Documents().empty());
}

TEST_F(PaletteFiles, ColImport) {
  std::string col = WriteWords(
      "game.COL", 256, [](size_t i) { return i == 0 ? 0x001F : 0x03E0; }, 64);
  Bytes before;
  ASSERT_EQ(ReadWholeFile(col, before), ReadResult::Ok);
  CDclTypeDoc* doc = Open(col);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Color(0), MakePaletteColor(255, 0, 0));
  EXPECT_EQ(doc->Color(255), MakePaletteColor(0, 251, 0));
  // The import takes a lower-case .acl, unlike the .ACL given to .dcl and .txt files.
  EXPECT_EQ(doc->GetPathName(), Path("game.acl"));
  // The .acl does not exist yet: saving asks for a name, starting there (cancelled here).
  EXPECT_FALSE(doc->DoFileSave());
  ASSERT_EQ(platform->FileRequests().size(), 1u);
  EXPECT_EQ(platform->FileRequests()[0].initialPath, Path("game.acl"));
  EXPECT_EQ(platform->FileRequests()[0].filter, "ACL files (*.acl)|*.acl||");
}

TEST_F(PaletteFiles, ColImportSavesBesideTheSource) {
  std::string col = WriteWords("game.col", 256, [](size_t i) { return i; });
  Bytes before;
  ASSERT_EQ(ReadWholeFile(col, before), ReadResult::Ok);
  CDclTypeDoc* doc = Open(col);
  ASSERT_NE(doc, nullptr);
  platform->QueueFile(doc->GetPathName());
  ASSERT_TRUE(doc->DoFileSave());
  Bytes acl, after;
  ASSERT_EQ(ReadWholeFile(Path("game.acl"), acl), ReadResult::Ok);
  ASSERT_EQ(ReadWholeFile(col, after), ReadResult::Ok);
  // Words 0..255 pack back unchanged, so the .acl bytes equal the source's and the .col is left as
  // it was.
  EXPECT_EQ(acl, before);
  EXPECT_EQ(after, before);
}

TEST_F(PaletteFiles, ShortColKeepsTheDefaultsAfterItsWords) {
  // 5 bytes: two whole words and half of a third.
  Bytes b = {0x1F, 0x00, 0x00, 0x7C, 0xFF};
  ASSERT_TRUE(WriteFileAtomic(Path("tiny.col"), b));
  CDclTypeDoc* doc = Open(Path("tiny.col"));
  ASSERT_NE(doc, nullptr);
  // Only the two whole words replace entries; the fifth byte is dropped and the rest stay default.
  PaletteSet want = Defaults();
  want[0] = MakePaletteColor(255, 0, 0);
  want[1] = MakePaletteColor(0, 0, 255);
  EXPECT_EQ(doc->Colors(), want);
}

TEST_F(PaletteFiles, SaveAndReadBackKeepsEveryBit) {
  CDclTypeDoc* doc = bar.NewPalette();
  PaletteSet set;
  // Cell i holds the word i × 257 + 3 expanded, so cell 1 packs to 260.
  for (int i = 0; i < 256; ++i) set[size_t(i)] = ExpandColor(HardwareColor(i * 257 + 3));
  doc->ApplyEdit(set);
  ASSERT_TRUE(doc->WritePaletteFile(Path("rt.acl")));
  EXPECT_FALSE(doc->IsModified());
  Bytes file;
  ASSERT_EQ(ReadWholeFile(Path("rt.acl"), file), ReadResult::Ok);
  ASSERT_EQ(file.size(), 512u);
  // Word 1 sits at byte offset 2, little-endian.
  EXPECT_EQ(GetLE16(file.data() + 2), HardwareColor(257 + 3));
  CDclTypeDoc* back = Open(Path("rt.acl"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Colors(), set);
}

TEST_F(PaletteFiles, AFailedWriteKeepsTheOldFileAndTheModifiedMark) {
  CDclTypeDoc* doc = bar.NewPalette();
  ASSERT_TRUE(doc->WritePaletteFile(Path("keep.acl")));
  PaletteSet set = doc->Colors();
  set[0] = 0x123456;
  doc->ApplyEdit(set);
  ASSERT_TRUE(doc->IsModified());
  // A missing folder fails the write, shows a message and leaves the modified mark.
  EXPECT_FALSE(doc->WritePaletteFile(Path("missing-folder/keep.acl")));
  EXPECT_NE(platform->LastMessage().find("Cannot save the file"), std::string::npos);
  EXPECT_TRUE(doc->IsModified());
  ::chmod(dir.c_str(), 0500);
  // A read-only folder makes the write fail for an ordinary user; the checks below run only when
  // it did.
  bool wrote = doc->WritePaletteFile(Path("keep.acl"));
  ::chmod(dir.c_str(), 0700);
  if (!wrote) {  // (root can write anyway)
    EXPECT_TRUE(doc->IsModified());
    Bytes file;
    ASSERT_EQ(ReadWholeFile(Path("keep.acl"), file), ReadResult::Ok);
    // The file still holds the defaults' first colour, compared in packed form.
    EXPECT_EQ(PackColor(ExpandColor(GetLE16(file.data()))), PackColor(Defaults()[0]));
  }
}

TEST_F(PaletteFiles, ExtensionRule) {
  // Only the last extension of the final name is replaced. An extension equal to the new one
  // ignoring case is kept, a dot in a folder name does not count, and a name starting with a dot
  // gets the extension added.
  EXPECT_EQ(WithExtension("/a/b.dcl", ".ACL"), "/a/b.ACL");
  EXPECT_EQ(WithExtension("/a/b.AcL", ".ACL"), "/a/b.AcL");
  EXPECT_EQ(WithExtension("/a.v2/b", ".ACL"), "/a.v2/b.ACL");
  EXPECT_EQ(WithExtension("/a/.hidden", ".acl"), "/a/.hidden.acl");
  EXPECT_EQ(WithExtension("/a/b.x.col", ".acl"), "/a/b.x.acl");
}

}  // namespace
