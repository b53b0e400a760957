// Importing the older tool's OBJ files of 9232 and 13568/13600 bytes.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"
#include "common/AtomicFile.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CLegacyObjFile.h"
#include "obj/CObjImportDlg.h"

using namespace zq;
using namespace zq::test;

namespace {

// Each test has its own scripted platform, fake link service and temporary folder; Write puts a
// file there and returns its full path.
struct LegacyTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  TempFolder temp;
  std::string dir = temp.Dir().string();

  std::string Write(const std::string& name, const Bytes& b) {
    EXPECT_TRUE(WriteFileAtomic(dir + "/" + name, b));
    return dir + "/" + name;
  }
};

// Small layout: 256 bytes per sequence, made of 4-byte cells; for example, sequence 2, cell 0 is
// at 512.
uint8_t* SmallCell(Bytes& b, int s, int c) { return &b[size_t(256 * s + 4 * c)]; }
// Large layout: 384 bytes per sequence, made of 6-byte cells; for example, sequence 4, cell 63 is
// at 384 × 4 + 6 × 63 = 1914.
uint8_t* LargeCell(Bytes& b, int s, int c) { return &b[size_t(384 * s + 6 * c)]; }

}  // namespace

TEST_F(LegacyTest, SmallFilesCompactTheirSequencesAndDecodeCells) {
  Bytes b(9232, 0);
  // Byte 0 is the character; byte 1 holds the used bit 7, the flips and the palette; byte 2 is y
  // and byte 3 is x, both signed.
  uint8_t* a = SmallCell(b, 0, 3);
  a[0] = 0x42;
  a[1] = 0xE1;  // used, palette 1, both flips
  a[2] = 0xF8;  // y = -8
  a[3] = 0x10;
  uint8_t* c = SmallCell(b, 2, 0);
  c[0] = 0xFF;
  c[1] = 0x82;
  SmallCell(b, 1, 5)[0] = 0x33;  // not used: bit 7 of byte 1 clear
  // Animation: (duration 5, legacy sequence 2), (3, 0), then the end.
  b[8192] = 5;
  b[8193] = 2;
  b[8194] = 3;
  b[8195] = 0;
  b[9216] = 1;  // 8x16 characters

  CObjDoc doc{link.Services()};
  ASSERT_TRUE(doc.Import(Write("data.obj", b)));
  // Sequence 1 has no used cell and is dropped, so the file's sequences 0 and 2 become 0 and 1.
  ASSERT_EQ(doc.SequenceCount(), 2);
  ASSERT_EQ(doc.Sequence(0).count, 1);
  const ObjEntry& e = doc.Sequence(0)[0];
  EXPECT_EQ(e.charNo, 0x42);
  EXPECT_EQ(e.palette, 1);
  EXPECT_EQ(e.hFlip, 1);
  EXPECT_EQ(e.vFlip, 1);
  EXPECT_EQ(e.x, 16);
  EXPECT_EQ(e.y, -8);
  // This entry comes in with colour mode 2 and size code 0.
  EXPECT_EQ(e.colorMode, 2);
  EXPECT_EQ(e.sizeCode, 0);
  EXPECT_EQ(e.selected, 0);
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 0xFF);  // legacy sequence 2 moved down to 1
  EXPECT_EQ(doc.Sequence(1)[0].palette, 2);
  EXPECT_EQ(doc.Animes()[0].frames, (std::vector<AnimeFrame>{{2, 5}, {0, 3}}));  // numbers as stored
  EXPECT_EQ(doc.CharMode(), 2);
  // The document takes the imported file's name with the .aob extension and starts modified, since
  // nothing is saved yet.
  EXPECT_EQ(doc.GetPathName(), dir + "/data.aob");
  EXPECT_TRUE(doc.IsModified());

  // Undo after the first edit comes back to the imported data.
  doc.DeleteEntry(0, 0);
  doc.Record(0);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Sequence(0).count, 1);
  // Undo returns to the imported data, which was never saved, so the mark stays.
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(LegacyTest, LargeFilesOfBothSizesImportAlike) {
  Bytes b(13568, 0);
  // Byte 0 bit 7 marks the cell as used, byte 1 is the signed group, bytes 2 and 3 are y and x,
  // byte 4 is the character's low byte, and byte 5 carries its bit 8, the palette and the flips.
  uint8_t* a = LargeCell(b, 4, 63);
  a[0] = 0x80;
  a[1] = 0xFE;  // group -2
  a[2] = 0x7F;
  a[3] = 0x80;  // x = -128
  a[4] = 0x10;
  a[5] = 0x0F;  // character bit 8, palette 7
  uint8_t* f = LargeCell(b, 4, 0);
  f[0] = 0x80;
  f[5] = 0xC0;  // both flips
  // Thirty-two two-byte frames starting at 12544, the most this layout reads.
  for (int k = 0; k < 32; ++k) {
    b[12544 + 2 * size_t(k)] = uint8_t(k + 1);
    b[12545 + 2 * size_t(k)] = uint8_t(k);
  }
  b[9216] = 1;  // not a mode byte in this layout
  Bytes longer = b;
  // The 13600-byte form is the same data followed by 32 more bytes, filled here with 0xAA, which
  // the import ignores.
  longer.resize(13600, 0xAA);

  CObjDoc one{link.Services()}, two{link.Services()};
  ASSERT_TRUE(one.Import(Write("a.obj", b)));
  ASSERT_TRUE(two.Import(Write("b.obj", longer)));
  for (CObjDoc* d : {&one, &two}) {
    // Only sequence 4 has used cells, so it becomes the single sequence 0.
    ASSERT_EQ(d->SequenceCount(), 1);
    ASSERT_EQ(d->Sequence(0).count, 2);
    EXPECT_EQ(d->Sequence(0)[0].hFlip, 1);
    EXPECT_EQ(d->Sequence(0)[0].vFlip, 1);
    const ObjEntry& e = d->Sequence(0)[1];
    EXPECT_EQ(e.charNo, 0x110);
    EXPECT_EQ(e.palette, 7);
    EXPECT_EQ(e.group, -2);
    EXPECT_EQ(e.x, -128);
    EXPECT_EQ(e.y, 127);
    EXPECT_EQ(d->Animes()[0].FrameCount(), 32);  // at most 32 frames
    EXPECT_EQ(d->CharMode(), 1);
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(one.Sequence(0)[i], two.Sequence(0)[i]);
}

TEST_F(LegacyTest, OtherSizesEmptyFilesAndMissingFilesFail) {
  CObjDoc doc{link.Services()};
  // Each refusal names the file it refused.
  const std::pair<const char*, Bytes> refused[] = {{"odd.obj", Bytes(9233, 0xFF)},
                                                   {"unused.obj", Bytes(9232, 0)},
                                                   {"nothing.obj", Bytes{}}};
  for (const auto& [name, bytes] : refused) {
    platform->ClearMessages();
    const std::string path = Write(name, bytes);
    EXPECT_FALSE(doc.Import(path)) << name;
    ASSERT_EQ(platform->Messages().size(), 1u) << name;
    EXPECT_EQ(platform->LastMessage(), path + "\n\n" + kMsgUnknownFormat) << name;
  }
  EXPECT_FALSE(doc.Import(dir + "/none.obj"));
  // A missing file gets the bracketed not-found text instead.
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/none.obj] is not found.\n");
}

TEST_F(LegacyTest, ImportDialogListsShortenedCharacterPaths) {
  std::string longPath = "/projects/very/deeply/nested/folder/of/characters/main.acg";
  // The list starts with the first path selected.
  CObjImportDlg dlg({longPath, "/c/short.acg"});
  ASSERT_EQ(dlg.Characters().size(), 2u);
  // Paths longer than 40 characters are shown as "..." and their last 37; this one has 58.
  EXPECT_EQ(dlg.Characters()[0].shown.size(), 40u);
  EXPECT_EQ(dlg.Characters()[0].shown, "..." + longPath.substr(longPath.size() - 37));
  EXPECT_EQ(dlg.Characters()[1].shown, "/c/short.acg");
  EXPECT_EQ(dlg.SelectedCharacter(), longPath);

  // The scripted platform answers the next file dialog with this path.
  platform->QueueFile("/x/in.obj");
  ASSERT_TRUE(dlg.BrowseObj());
  EXPECT_EQ(dlg.objPath, "/x/in.obj");
  EXPECT_EQ(platform->FileRequests().back().filter, "OBJ files (*.obj)|*.obj||");
  EXPECT_EQ(platform->FileRequests().back().defaultExt, "obj");
  platform->QueueFile("/x/other.dcg");
  ASSERT_TRUE(dlg.BrowseCharacter());
  EXPECT_EQ(dlg.SelectedCharacter(), "/x/other.dcg");
  EXPECT_EQ(platform->FileRequests().back().filter, "DCG files (*.dcg)|*.dcg||");
  EXPECT_EQ(dlg.Caption(), "OBJ Import");

  // With no character files, the selection is empty.
  CObjImportDlg none({});
  EXPECT_EQ(none.SelectedCharacter(), "");
}
