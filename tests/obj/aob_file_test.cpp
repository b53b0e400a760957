// ".aob" files: the exact bytes written, the two versions, size normalisation, the round trip
// and the refusals.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"
#include "common/AtomicFile.h"
#include "common/Chunk.h"
#include "common/VarInt.h"
#include "obj/CAobFile.h"
#include "obj/ObjAttrWords.h"

using namespace zq;
using namespace zq::test;

namespace {

struct AobTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  TempFolder temp;
  std::string dir = temp.Dir().string();

  Bytes Saved(CObjDoc& doc, const std::string& name = "s.aob") {
    EXPECT_TRUE(doc.OnSaveDocument(dir + "/" + name));
    Bytes b;
    ReadWholeFile(dir + "/" + name, b);
    return b;
  }
  bool OpenBytes(CObjDoc& doc, const Bytes& b, const std::string& name = "in.aob") {
    EXPECT_TRUE(WriteFileAtomic(dir + "/" + name, b));
    return doc.OnOpenDocument(dir + "/" + name);
  }
};

// A file built chunk by chunk, for the reader's refusals.
struct FileBuilder {
  Bytes out;
  ChunkWriter w{out};
  void Add(const char* tag, const Bytes& content) { w.Write(tag, content); }
  // One sequence of `records` (attr0, attr1, attr2 triples).
  static Bytes Ztr(const std::vector<std::array<uint16_t, 3>>& records, int countByte = -1) {
    Bytes b;
    ByteWriter bw(b);
    WriteVarInt(bw, 1);
    bw.U8(uint8_t(countByte < 0 ? records.size() : size_t(countByte)));
    for (auto& r : records) {
      bw.U16(r[0]);
      bw.U16(r[1]);
      bw.U16(r[2]);
    }
    return b;
  }
  // GRP gets one zero byte per entry of the single sequence unless told otherwise.
  void Standard(const Bytes& ztr, const char* version = "ZQ-AOB02", int groups = -1) {
    if (groups < 0) groups = ztr.size() >= 2 && ztr[0] == 1 ? ztr[1] : 0;
    Add("ZTR ", ztr);
    Add("ANIM", Bytes{1, 64, 0, 64, 0, 1, 0, 0, 4, 0});
    Bytes grp{1, uint8_t(groups)};
    grp.resize(2 + size_t(groups), 0);
    Add("GRP ", grp);
    Add("LINK", Bytes{1, 0});
    w.WriteText("VER ", version);
    Add("END ", Bytes{});
  }
};

}  // namespace

TEST_F(AobTest, NewDocumentIsWrittenByteForByte) {
  CObjDoc doc{link.Services()};
  ASSERT_TRUE(doc.OnNewDocument());
  Bytes b = Saved(doc);
  // Each chunk is a four-letter tag, a 32-bit little-endian length and its content; END closes the
  // file with length 0.
  const Bytes expected = {'Z', 'T', 'R', ' ', 2,  0, 0, 0, 1,   0,  // one sequence, no entries
                          'A', 'N', 'I', 'M', 10, 0, 0, 0, 1,   64,  0,   64,  0,   1,   0,   0,
                          4,   0,                                   // (64, 64), frame 0 for 4
                          'G', 'R', 'P', ' ', 2,  0, 0, 0, 1,   0,  //
                          '2', 'D', 'M', ' ', 1,  0, 0, 0, 1,       // 2-D mapping
                          'L', 'I', 'N', 'K', 2,  0, 0, 0, 1,   0,  // no link
                          'V', 'E', 'R', ' ', 8,  0, 0, 0, 'Z', 'Q', '-', 'A', 'O', 'B', '0', '2',  // version text
                          'E', 'N', 'D', ' ', 0,  0, 0, 0};
  EXPECT_EQ(b, expected);
  // The save clears the modified mark and gives the document its new path.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.IsSaved());
  EXPECT_EQ(doc.GetPathName(), dir + "/s.aob");
  // The fake link records each rename as the old name, '>', then the new path; a new document
  // starts under the fixed name shown.
  EXPECT_EQ(link.renamed, std::vector<std::string>{"ZQ-ZTR-CAD1.AOB>" + dir + "/s.aob"});
}

TEST_F(AobTest, AttributeWordsCarryEveryField) {
  CObjDoc doc{link.Services()};
  ObjEntry e = Entry(0x2AB, -1, -1, 2, 3);  // 32 x 64
  e.colorMode = 3;
  e.priority = 3;
  e.palette = 9;
  e.hFlip = 1;
  e.attrFlags = kObjRotation | kObjSemiTransparent | kObjMosaic;
  e.affineIndex = 17;  // lost: the double-size flag is clear
  e.group = -5;
  doc.AppendEntry(0, e, 0, 0);
  ObjEntry d = Entry(1, 127, -128, 1, 1);
  d.attrFlags = kObjDoubleSize | kObjWindow;
  d.affineIndex = 31;
  d.vFlip = 1;  // lost: the double-size flag is set
  doc.AppendEntry(0, d, 0, 0);

  Bytes b = Saved(doc);
  // ZTR: tag, length 14, S = 1, n = 2, then the records.
  ASSERT_EQ(GetLE32(&b[4]), 14u);
  // Records start at byte 10, after the 8-byte header and the S and n bytes. The first entry's
  // words are at 10, 12 and 14 and the second's at 16, 18 and 20, which is why the length is 1 + 1
  // + 2 × 6 = 14.
  EXPECT_EQ(GetLE16(&b[10]), 0xFF | 0x15 << 8 | 1 << 13 | 3 << 14);  // y, rot + semi + mosaic, 256, height
  EXPECT_EQ(GetLE16(&b[12]), 0x1FF | 1 << 12 | 2 << 14);             // x = -1, h-flip, width
  EXPECT_EQ(GetLE16(&b[14]), 0x2AB | 3 << 10 | 9 << 12);
  // y = -128 keeps its low byte 0x80, 0x0A sets the double-size and window flags, and 1 << 14 is
  // the height code 1.
  EXPECT_EQ(GetLE16(&b[16]), 0x80 | 0x0A << 8 | 1 << 14);
  EXPECT_EQ(GetLE16(&b[18]), 0x7F | 31 << 9 | 1 << 14);  // the affine number in place of the flips

  CObjDoc back{link.Services()};
  ASSERT_TRUE(back.OnOpenDocument(dir + "/s.aob"));
  const ObjEntry& r = back.Sequence(0)[0];
  // x and y come back signed, so the all-ones fields read as -1.
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, -1);
  EXPECT_EQ(r.charNo, 0x2AB);
  EXPECT_EQ(r.colorMode, 3);
  // The width code 2 from attr1 becomes the high digit and the height code 3 from attr0 the low
  // one.
  EXPECT_EQ(r.sizeCode, 0x32);
  EXPECT_EQ(r.hFlip, 1);
  // With double size clear the affine number was never written, so it reads as 0.
  EXPECT_EQ(r.affineIndex, 0);
  // The group has no place in the three words and comes back through the GRP chunk.
  EXPECT_EQ(r.group, -5);
  EXPECT_EQ(r.attrFlags, e.attrFlags);
  const ObjEntry& q = back.Sequence(0)[1];
  EXPECT_EQ(q.x, 127);
  EXPECT_EQ(q.y, -128);
  EXPECT_EQ(q.affineIndex, 31);
  // The affine number took the flip bits in attr1, so vFlip reads as clear.
  EXPECT_EQ(q.vFlip, 0);
  // Selection does not survive the round trip.
  EXPECT_EQ(q.selected, 0);
}

TEST_F(AobTest, OnlyTheLowByteOfXSurvives) {
  ObjEntry e = Entry(0, 200, 0);
  ObjAttrWords w = ObjAttrWords::Encode(e);
  // 200 is 0xC8; only that byte is kept, and read back as signed it is 200 − 256 = −56.
  EXPECT_EQ(ObjAttrWords::Decode(w.attr0, w.attr1, w.attr2, 2).x, -56);
}

TEST_F(AobTest, VersionOneFilesSwapTheFlipBitsAndAreSavedAsVersionTwo) {
  FileBuilder f;
  // In version 1, bit 13 of attr1 is the horizontal flip and bit 12 the vertical one, the reverse
  // of version 2.
  f.Standard(FileBuilder::Ztr({{0, 1 << 13, 5}, {0, 1 << 12, 6}}), "ZQ-AOB01", 2);
  CObjDoc doc{link.Services()};
  ASSERT_TRUE(OpenBytes(doc, f.out));
  EXPECT_EQ(doc.Sequence(0)[0].hFlip, 1);
  EXPECT_EQ(doc.Sequence(0)[0].vFlip, 0);
  EXPECT_EQ(doc.Sequence(0)[1].hFlip, 0);
  EXPECT_EQ(doc.Sequence(0)[1].vFlip, 1);
  EXPECT_EQ(doc.Mapping2D(), 1);  // no "2DM ": 2-D

  Bytes b = Saved(doc);
  // The version text sits 16 bytes from the end: its own 8 bytes, then the 8-byte END header.
  EXPECT_EQ(std::string(b.end() - 16, b.end() - 8), "ZQ-AOB02");
  // The first entry's attr1 is at byte 12 and the second's at byte 18.
  EXPECT_EQ(GetLE16(&b[12]), 1 << 12);  // horizontal flip now in bit 12
  EXPECT_EQ(GetLE16(&b[18]), 1 << 13);
}

TEST_F(AobTest, OneHundredTwentyEightEntriesRoundTrip) {
  CObjDoc doc{link.Services()};
  // x runs from -64 to 63 and y from 63 to -64, all within a signed byte, so every entry must come
  // back unchanged.
  for (int i = 0; i < 128; ++i) doc.AppendEntry(0, Entry(i, i - 64, 63 - i), 0, 0);
  doc.Sequence(0)[127].group = 7;
  doc.SetMapping2D(0);
  // 300 does not fit a byte, so the offset must be kept in the 16-bit field of ANIM.
  doc.Animes()[0].offsetX = 300;
  // Durations 1 and 127 are the two ends of the range the reader keeps.
  doc.Animes()[0].frames = {{0, 1}, {0, 127}};
  doc.AddAnime();
  // An animation with no frames must survive as well.
  doc.Animes()[1].frames.clear();
  Bytes b = Saved(doc);
  // The entry count byte: 128 is 0x80 and still takes one byte.
  EXPECT_EQ(b[9], 0x80);

  CObjDoc back{link.Services()};
  ASSERT_TRUE(back.OnOpenDocument(dir + "/s.aob"));
  ASSERT_EQ(back.Sequence(0).count, 128);
  for (int i = 0; i < 128; ++i) {
    ObjEntry want = doc.Sequence(0)[i];
    // The loaded copy has no entries selected, so the expected value drops the flag.
    want.selected = 0;
    EXPECT_EQ(back.Sequence(0)[i], want) << i;
  }
  EXPECT_EQ(back.Mapping2D(), 0);
  ASSERT_EQ(back.AnimeCount(), 2);
  EXPECT_EQ(back.Animes()[0].offsetX, 300);
  EXPECT_EQ(back.Animes()[0].frames, doc.Animes()[0].frames);
  EXPECT_EQ(back.Animes()[1].FrameCount(), 0);
  // Saving again gives the same bytes.
  EXPECT_EQ(Saved(back, "again.aob"), b);
}

TEST_F(AobTest, SizesAreNormalisedOnReading) {
  struct Case {
    int width, height, wantWidth, wantHeight;
  };
  // When one size code is 0 and the other is 2 or 3, the other becomes 1; pairs with no 0, or a 0
  // with a 1, stay as they are.
  const Case cases[] = {{0, 2, 0, 1}, {0, 3, 0, 1}, {3, 0, 1, 0}, {2, 0, 1, 0},
                        {2, 3, 2, 3}, {0, 1, 0, 1}, {1, 3, 1, 3}};
  for (const Case& c : cases) {
    FileBuilder f;
    // The height code goes in the top two bits of attr0 and the width code in the top two bits of
    // attr1.
    f.Standard(FileBuilder::Ztr({{uint16_t(c.height << 14), uint16_t(c.width << 14), 0}}), "ZQ-AOB02", 1);
    CObjDoc doc{link.Services()};
    ASSERT_TRUE(OpenBytes(doc, f.out));
    EXPECT_EQ(doc.Sequence(0)[0].Size(), SizeCode::Make(c.wantWidth, c.wantHeight)) << c.width << "x" << c.height;
  }
}

TEST_F(AobTest, LinkIsStoredRelativeAndOpenedAfterLoading) {
  CObjDoc doc{link.Services()};
  doc.SetBankPath(0, dir + "/chars/main.acg");
  Bytes b = Saved(doc, "sub.aob");
  // The link is written relative to the saved file, with a backslash, from dir/chars/main.acg.
  const std::string rel = "chars\\main.acg";
  std::string text(b.begin(), b.end());
  // Looks for the whole LINK chunk: length 2 + 14 = 16 in the low byte, three zero length bytes, a
  // count of 1, the path length, then the path.
  EXPECT_NE(text.find(std::string("LINK") + char(2 + rel.size()) + std::string(3, '\0') + '\x01' + char(rel.size()) +
                      rel),
            std::string::npos);

  CObjDoc back{link.Services()};
  ASSERT_TRUE(back.OnOpenDocument(dir + "/sub.aob"));
  // On reading, the relative path is resolved against the document's folder into a full one.
  EXPECT_EQ(back.GetCharacterPath(), dir + "/chars/main.acg");
  EXPECT_EQ(back.SavedLink(), dir + "/chars/main.acg");
  // Opening the document opened the linked file once and reported one content change.
  EXPECT_EQ(link.opened, std::vector<std::string>{dir + "/chars/main.acg"});
  EXPECT_EQ(link.contentsChanged, 1);
  EXPECT_EQ(back.GetPathName(), dir + "/sub.aob");

  // While the preview project is active the linked file is not opened.
  link.previewActive = true;
  CObjDoc third{link.Services()};
  ASSERT_TRUE(third.OnOpenDocument(dir + "/sub.aob"));
  // Still one open: this load did not open the link, though the document keeps it.
  EXPECT_EQ(link.opened.size(), 1u);
  EXPECT_EQ(third.Link(), dir + "/chars/main.acg");
}

TEST_F(AobTest, UndoAfterLoadingDoesNothingAndOneEditUndoesToTheLoadedState) {
  CObjDoc doc{link.Services()};
  doc.AppendEntry(0, Entry(3, 1, 2), 0, 0);
  Saved(doc);
  CObjDoc back{link.Services()};
  ASSERT_TRUE(back.OnOpenDocument(dir + "/s.aob"));
  // Loading leaves nothing to undo, so Undo returns false and changes nothing.
  EXPECT_FALSE(back.CanUndo());
  EXPECT_FALSE(back.Undo());
  EXPECT_EQ(back.Sequence(0).count, 1);
  EXPECT_FALSE(back.IsModified());

  back.DeleteEntry(0, 0);
  // Record makes the delete one undo step.
  back.Record(0);
  ASSERT_TRUE(back.Undo());
  EXPECT_EQ(back.Sequence(0).count, 1);
  EXPECT_EQ(back.Sequence(0)[0].charNo, 3);
  // Back at the loaded data, the modified mark is cleared again.
  EXPECT_FALSE(back.IsModified());
}

TEST_F(AobTest, ReloadFromDiskDiscardsChanges) {
  CObjDoc doc{link.Services()};
  doc.AppendEntry(0, Entry(3, 1, 2), 0, 0);
  Saved(doc);
  doc.AddSequence();
  // The added sequence and its undo step exist only in memory; the reload reads the saved file
  // back with one sequence and no undo history.
  doc.Record();
  ASSERT_TRUE(doc.ReloadFromDisk());
  EXPECT_EQ(doc.SequenceCount(), 1);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(AobTest, RefusedFilesGetTheFixedMessages) {
  const std::string unknown = CAobFile::kMsgUnknownFormat;
  const std::string newer = CAobFile::kMsgNewerVersion;
  struct Case {
    const char* name;
    Bytes file;
    std::string message;  // the fixed text, after the file's path and a blank line
  };
  std::vector<Case> cases;
  auto ztr = FileBuilder::Ztr({{0, 0, 1}});
  // Well-formed version texts numbered above 02 are refused as newer.
  for (const char* later : {"ZQ-AOB03", "ZQ-AOB07", "ZQ-AOB10", "ZQ-AOB99"}) {
    // A later edition's file: refused for its version before its chunks are looked at.
    FileBuilder f;
    f.Standard(ztr, later);
    cases.push_back({later, f.out, newer});
  }
  // Texts that do not read as an .aob version number: zero, a non-digit, another kind of file, a
  // sign, and question marks.
  for (const char* other : {"ZQ-AOB00", "ZQ-AOB0x", "ZQ-ACG02", "ZQ-AOB-3", "????????"}) {
    FileBuilder f;
    f.Standard(ztr, other);
    cases.push_back({other, f.out, unknown});
  }
  {
    FileBuilder f;
    f.Standard(ztr);
    // Dropping the last 8 bytes removes the empty END chunk; the version text is then appended so
    // it still ends the file.
    f.out.resize(f.out.size() - 8);  // no "END "
    f.out.insert(f.out.end(), {'Z', 'Q', '-', 'A', 'O', 'B', '0', '2'});
    cases.push_back({"no END", f.out, unknown});
  }
  {
    // "END " missing but the version text still 16 bytes from the end.
    FileBuilder f;
    f.Add("ZTR ", ztr);
    f.Add("ANIM", Bytes{0});
    f.Add("GRP ", Bytes{1, 1, 0});
    f.Add("LINK", Bytes{1, 0});
    f.w.WriteText("VER ", "ZQ-AOB02");
    // An empty chunk with another tag keeps the version text 16 bytes from the end, where END
    // would be.
    f.Add("PAD ", Bytes{});
    cases.push_back({"unknown tag instead of END", f.out, unknown});
  }
  {
    FileBuilder f;
    // An unknown chunk before ZTR is refused as well.
    f.Add("XTRA", Bytes{1, 2, 3});
    f.Standard(ztr);
    cases.push_back({"unknown tag first", f.out, unknown});
  }
  {
    // Every other chunk is present and in order; only GRP is left out.
    FileBuilder f;
    f.Add("ZTR ", ztr);
    f.Add("ANIM", Bytes{0});
    f.Add("LINK", Bytes{1, 0});
    f.w.WriteText("VER ", "ZQ-AOB02");
    f.Add("END ", Bytes{});
    cases.push_back({"no GRP", f.out, unknown});
  }
  {
    FileBuilder f;
    // A ZTR with zero sequences; the default group count is then 0.
    f.Standard(Bytes{0});
    cases.push_back({"no sequences", f.out, unknown});
  }
  {
    FileBuilder f;
    // Five entries are announced, but only one six-byte record is present.
    f.Standard(FileBuilder::Ztr({{0, 0, 1}}, 5));
    cases.push_back({"entry count larger than the chunk", f.out, unknown});
  }
  {
    FileBuilder f;
    // The var-int takes seven bits per byte, low group first: 1 + 2 × 128 = 257.
    f.Standard(Bytes{0x81, 0x02});  // 257 sequences
    cases.push_back({"more than 256 sequences", f.out, unknown});
  }
  {
    FileBuilder f;
    f.Add("ZTR ", ztr);
    // By the same rule these bytes give 0xFFFFFFFF animations in a five-byte chunk.
    f.Add("ANIM", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    f.Add("GRP ", Bytes{1, 1, 0});
    f.Add("LINK", Bytes{1, 0});
    f.w.WriteText("VER ", "ZQ-AOB02");
    f.Add("END ", Bytes{});
    cases.push_back({"impossible animation count", f.out, unknown});
  }
  {
    FileBuilder f;
    f.Add("ZTR ", ztr);
    // One animation with offsets 0 and 0, then a frame count of 0x10 + 0x4E × 128 = 10000 with no
    // frame bytes after it.
    f.Add("ANIM", Bytes{1, 0, 0, 0, 0, 0x90, 0x4E});  // 10000 frames announced, none there
    f.Add("GRP ", Bytes{1, 1, 0});
    f.Add("LINK", Bytes{1, 0});
    f.w.WriteText("VER ", "ZQ-AOB02");
    f.Add("END ", Bytes{});
    cases.push_back({"impossible frame count", f.out, unknown});
  }
  {
    FileBuilder f;
    f.Standard(ztr);
    // Bytes 4 to 7 are the first chunk's length.
    PutLE32(&f.out[4], 0x7FFFFFFF);  // ZTR length past the end
    cases.push_back({"chunk length past the data", f.out, unknown});
  }
  {
    FileBuilder f;
    f.Add("ZTR ", ztr);
    f.Add("ANIM", Bytes{0});
    f.Add("GRP ", Bytes{1, 1, 0});
    // One path is announced with length 50, but only one byte follows.
    f.Add("LINK", Bytes{1, 50, 'a'});  // path length beyond the chunk
    f.w.WriteText("VER ", "ZQ-AOB02");
    f.Add("END ", Bytes{});
    cases.push_back({"link longer than its chunk", f.out, unknown});
  }
  {
    // Version 3 in "VER ", with bytes after "END " that end in a known version text.
    FileBuilder f;
    // Standard already ends with END, so the extra VER and END come after it, and the file's last
    // 16 bytes read as version 02.
    f.Standard(ztr, "ZQ-AOB03");
    f.w.WriteText("VER ", "ZQ-AOB02");
    f.Add("END ", Bytes{});
    cases.push_back({"newer version", f.out, newer});
  }
  // Files too short or too meaningless for any chunk are refused as unknown too.
  cases.push_back({"tiny", Bytes{1, 2, 3}, unknown});
  cases.push_back({"empty", Bytes{}, unknown});
  cases.push_back({"garbage", Bytes(300, 0x5A), unknown});

  for (const Case& c : cases) {
    platform->ClearMessages();
    CObjDoc doc{link.Services()};
    EXPECT_FALSE(OpenBytes(doc, c.file)) << c.name;
    // Each refusal shows exactly one message: the path, a blank line, then the fixed text.
    ASSERT_EQ(platform->Messages().size(), 1u) << c.name;
    EXPECT_EQ(platform->LastMessage(), dir + "/in.aob\n\n" + c.message) << c.name;
  }

  platform->ClearMessages();
  CObjDoc missing{link.Services()};
  EXPECT_FALSE(missing.OnOpenDocument(dir + "/none.aob"));
  // A file that does not exist gets the bracketed not-found text instead of the fixed messages.
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/none.aob] is not found.\n");
}

TEST_F(AobTest, OverlongCountsAreClampedAndExtraFramesDropped) {
  // 130 entries in the file: the first 128 are kept, with their groups.
  std::vector<std::array<uint16_t, 3>> records;
  // attr2 holds the character number, so entry i has charNo i.
  for (int i = 0; i < 130; ++i) records.push_back({0, 0, uint16_t(i)});
  FileBuilder f;
  f.Add("ZTR ", FileBuilder::Ztr(records));
  Bytes anim;
  ByteWriter aw(anim);
  // One animation with offsets 1 and 2, then 300 frames of sequence i % 7, each lasting 3.
  WriteVarInt(aw, 1);
  aw.U16(1);
  aw.U16(2);
  WriteVarInt(aw, 300);
  for (int i = 0; i < 300; ++i) {
    aw.U16(uint16_t(i % 7));
    aw.U16(3);
  }
  f.Add("ANIM", anim);
  // GRP announces 130 groups to match the 130 records, each set to i % 5.
  Bytes grp{1, 130};
  for (int i = 0; i < 130; ++i) grp.push_back(uint8_t(i % 5));
  f.Add("GRP ", grp);
  f.Add("LINK", Bytes{1, 0});
  f.w.WriteText("VER ", "ZQ-AOB02");
  f.Add("END ", Bytes{});
  CObjDoc doc{link.Services()};
  ASSERT_TRUE(OpenBytes(doc, f.out));
  ASSERT_EQ(doc.Sequence(0).count, 128);
  // Entry 127 keeps its own group, 127 % 5 = 2, so the groups line up with the entries that were
  // kept.
  EXPECT_EQ(doc.Sequence(0)[127].charNo, 127);
  EXPECT_EQ(doc.Sequence(0)[127].group, 127 % 5);
  // Of the 300 frames, 255 are kept.
  EXPECT_EQ(doc.Animes()[0].FrameCount(), 255);
  EXPECT_EQ(doc.Animes()[0].offsetY, 2);
}

TEST_F(AobTest, AFailedSaveKeepsTheOldFileAndTheModifiedMark) {
  CObjDoc doc{link.Services()};
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  doc.Record();
  // Saving into a folder that does not exist fails, and the document stays modified.
  EXPECT_FALSE(doc.OnSaveDocument(dir + "/missing-folder/x.aob"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(platform->LastMessage().find("Cannot save the file"), std::string::npos);

  // A link path of 1 + 245 + 1 + 8 + 4 = 259 characters.
  doc.SetBankPath(0, "/" + std::string(245, 'a') + "/" + std::string(8, 'b') + ".acg");
  EXPECT_FALSE(doc.OnSaveDocument(dir + "/long.aob"));
  // The refused save leaves no file behind.
  EXPECT_FALSE(FileExists(dir + "/long.aob"));
}
