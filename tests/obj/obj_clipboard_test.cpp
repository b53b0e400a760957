// Clipboard and drag data of OBJs and animation frames, and placing blocks into a sequence.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"
#include "obj/CObjClipboard.h"

using namespace zq;
using namespace zq::test;

namespace {

// Fixture for placing blocks: the document is built from the fake link's services, and the
// selection is rebuilt by each test.
struct PlaceTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CObjDoc doc{link.Services()};
  CObjSelection sel;
};

// A "ZQ.CADscrdata" block of w x h cells from `path`, characters numbered from `first`.
Bytes ScreenCells(int w, int h, const std::string& path, int first) {
  // The 528-byte head holds width, height and, from offset 8, the character path. One spare
  // 24-byte record follows the w*h cells.
  Bytes b(528 + size_t(w * h + 1) * 24, 0);
  PutLE32(&b[0], uint32_t(w));
  PutLE32(&b[4], uint32_t(h));
  std::memcpy(&b[8], path.data(), path.size());
  for (int i = 0; i < w * h; ++i) {
    uint8_t* r = &b[528 + size_t(i) * 24];
    PutLE16(r, uint16_t(first + i));
    PutLE16(r + 2, 2);
    // Cells are laid out row by row on an 8-pixel grid; with w = 2, cell 3 sits at (8, 8).
    PutLE32(r + 4, uint32_t((i % w) * 8));
    PutLE32(r + 8, uint32_t((i / w) * 8));
    // Byte 18 becomes the pasted entry's palette, as the screen-cell paste test checks with 6.
    r[18] = 6;
    r[23] = i == 0 ? 1 : 0;  // the clear flag lands in the selected byte
  }
  return b;
}

ObjBlock BlockOf(std::vector<ObjEntry> entries, std::string bank0 = std::string()) {
  ObjBlock b;
  b.entries = std::move(entries);
  b.bank0 = std::move(bank0);
  return b;
}

}  // namespace

TEST(ObjClipboardFormat, ObjDataRecordsAreTwentyFourBytesAfterTwoPaths) {
  ObjEntry e = Entry(0x3FF, -5, 300, 3, 2);
  e.colorMode = 3;
  e.priority = 2;
  e.group = -3;
  e.attrFlags = kObjMosaic | kObjRotation;
  e.palette = 14;
  e.hFlip = 1;
  e.affineIndex = 9;
  e.selected = 1;
  Bytes b = CObjClipboard::EncodeObjData({e}, "/a/b.acg", "/c.acg");
  // The block is 572 bytes: a 4-byte count, two 260-byte path fields at 4 and 264, records from
  // 524, and room for one 24-byte record beyond the count.
  ASSERT_EQ(b.size(), 24u + 548u);
  EXPECT_EQ(GetLE32(&b[0]), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[4])), "/a/b.acg");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[264])), "/c.acg");
  const uint8_t* r = &b[524];
  const Bytes record(r, r + 24);
  // The expected record is compared byte for byte. Decoding must then give back the same entry and
  // both paths.
  const Bytes want = {0xFF, 0x03, 3,    0,    0xFB, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0,
                      2,    0,    0xFD, 0xFF, 0x20, 0x02, 14,   0x23, 1,    0, 9, 1};
  EXPECT_EQ(record, want);
  ObjBlock back;
  ASSERT_TRUE(CObjClipboard::DecodeObjData(b, back));
  ASSERT_EQ(back.entries.size(), 1u);
  EXPECT_EQ(back.entries[0], e);
  EXPECT_EQ(back.bank0, "/a/b.acg");
  EXPECT_EQ(back.bank1, "/c.acg");
}

TEST(ObjClipboardFormat, BlocksWhoseCountsDoNotFitTheirLengthAreRefused) {
  ObjBlock block;
  Bytes objs = CObjClipboard::EncodeObjData({Entry(1, 0, 0), Entry(2, 0, 0)}, "", "");
  // Two entries leave three record slots, so a count of 3 still decodes and 4 does not. A count of
  // 0xFFFFFFFF must not get past the length check, and 100 bytes is shorter than the path fields.
  PutLE32(&objs[0], 3);
  EXPECT_TRUE(CObjClipboard::DecodeObjData(objs, block));  // the spare record is still data
  PutLE32(&objs[0], 4);
  EXPECT_FALSE(CObjClipboard::DecodeObjData(objs, block));
  PutLE32(&objs[0], 0xFFFFFFFF);
  EXPECT_FALSE(CObjClipboard::DecodeObjData(objs, block));
  EXPECT_FALSE(CObjClipboard::DecodeObjData(Bytes(100), block));

  Bytes cells = ScreenCells(2, 2, "/x.acg", 0);
  EXPECT_TRUE(CObjClipboard::DecodeScreenCells(cells, block));
  PutLE32(&cells[0], 0x10000);
  PutLE32(&cells[4], 0x10000);  // 2^32 cells: must not wrap round to a small number
  EXPECT_FALSE(CObjClipboard::DecodeScreenCells(cells, block));
  // A width of uint32_t(-2) is refused as well.
  PutLE32(&cells[0], uint32_t(-2));
  EXPECT_FALSE(CObjClipboard::DecodeScreenCells(cells, block));

  std::vector<AnimeFrame> frames;
  Bytes anime = CObjClipboard::EncodeAnimeData({{1, 2}, {3, 4}});
  EXPECT_TRUE(CObjClipboard::DecodeAnimeData(anime, frames));
  PutLE32(&anime[0], 3);
  EXPECT_TRUE(CObjClipboard::DecodeAnimeData(anime, frames));  // the spare 8 bytes
  PutLE32(&anime[0], 4);
  EXPECT_FALSE(CObjClipboard::DecodeAnimeData(anime, frames));
  // 300 frames exactly fill their 2404 bytes and are still refused, so the frame count is limited
  // apart from the length check.
  Bytes many(4 + 8 * 300, 0);
  PutLE32(&many[0], 300);
  EXPECT_FALSE(CObjClipboard::DecodeAnimeData(many, frames));
  CObjClipboard::Marker m;
  // A 19-byte buffer is refused as a marker.
  EXPECT_FALSE(CObjClipboard::DecodeMarker(Bytes(19), m));
}

TEST(ObjClipboardFormat, AnimeDataHoldsSequenceAndDurationPairs) {
  Bytes b = CObjClipboard::EncodeAnimeData({{5, 20}, {-1, 127}});
  // The block is 28 bytes: a 4-byte count, two 8-byte sequence and duration pairs, and 8 spare
  // bytes. The spare bytes are why a count of 3 decoded in the test above.
  ASSERT_EQ(b.size(), 8u * 2 + 12);
  EXPECT_EQ(GetLE32(&b[0]), 2u);
  EXPECT_EQ(GetLE32(&b[4]), 5u);
  EXPECT_EQ(GetLE32(&b[8]), 20u);
  EXPECT_EQ(int32_t(GetLE32(&b[12])), -1);
  std::vector<AnimeFrame> back;
  ASSERT_TRUE(CObjClipboard::DecodeAnimeData(b, back));
  EXPECT_EQ(back, (std::vector<AnimeFrame>{{5, 20}, {-1, 127}}));
}

TEST_F(PlaceTest, FramesTravelWithAKindThreeMarker) {
  doc.Animes()[0].frames = {{0, 1}, {1, 2}, {2, 3}};
  CDataObject data;
  // The frames with sequences 1 and 2 are copied, as the pasted order shows. Their marker has kind
  // 3 with zero position and width.
  ASSERT_TRUE(doc.CopyFrames(0, 2, 1, data));
  CObjClipboard::Marker m;
  ASSERT_TRUE(CObjClipboard::DecodeMarker(*data.GetData("ZQ.CAD"), m));
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.widthMinus1, 0);
  EXPECT_EQ(m.kind, 3);
  // PasteFrames returns how many frames it inserted and puts them before frame 0, giving 1, 2, 0,
  // 1, 2.
  EXPECT_EQ(doc.PasteFrames(0, 0, data), 2);
  std::vector<int> order;
  for (const AnimeFrame& f : doc.Animes()[0].frames) order.push_back(f.sequence);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));
  // A range past the three frames copies nothing, and data holding no frames pastes none.
  EXPECT_FALSE(doc.CopyFrames(0, 7, 9, data));
  EXPECT_EQ(doc.PasteFrames(0, 0, CDataObject()), 0);
}

TEST_F(PlaceTest, CopyWritesTheMarkerPictureAndAbsoluteEntries) {
  link.AddCharacters("/c/chars.acg");
  doc.SetBankPath(0, "/c/chars.acg");
  // Entry's last two arguments set the size, as the inline comments show. Entry 1 is then
  // deselected, so only entries 0 and 2 count.
  doc.AppendEntry(0, Entry(1, -10, 4, 1, 0), 0, 0);  // 16 x 8
  doc.AppendEntry(0, Entry(2, 30, 30), 0, 0);
  doc.AppendEntry(0, Entry(3, 0, -20, 0, 1), 0, 0);  // 8 x 16
  doc.Sequence(0)[1].selected = 0;
  sel.RebuildFrom(doc.Sequence(0));
  ASSERT_EQ(sel.Indices(), (std::vector<int>{0, 2}));

  CDataObject data;
  ASSERT_TRUE(doc.CopySelection(0, sel, data, CPoint(0, 0), false));
  CObjClipboard::Marker m;
  ASSERT_TRUE(CObjClipboard::DecodeMarker(*data.GetData("ZQ.CAD"), m));
  // The bounds are a union. Entry 0 spans x -10..6 and y 4..12, and entry 2 spans x 0..8 and y
  // -20..-4, so the marker is (-10, -20) with the size less one.
  EXPECT_EQ(m.x, -10);
  EXPECT_EQ(m.y, -20);
  EXPECT_EQ(m.widthMinus1, 17);   // -10 .. 8
  EXPECT_EQ(m.heightMinus1, 31);  // -20 .. 12
  EXPECT_EQ(m.kind, 2);
  ObjBlock block;
  ASSERT_TRUE(CObjClipboard::DecodeObjData(*data.GetData("ZQ.CADobjdata"), block));
  ASSERT_EQ(block.entries.size(), 2u);
  EXPECT_EQ(block.entries[1].x, 0);
  EXPECT_EQ(block.entries[1].y, -20);
  EXPECT_EQ(block.bank0, "/c/chars.acg");
  // The packed bitmap starts with a bitmap information header. Its width and height at offsets 4
  // and 8 match the 18 by 32 bounds.
  const Bytes* picture = data.GetData(kFormatPackedBitmap);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(int32_t(GetLE32(picture->data() + 4)), 18);  // information header: width, height
  EXPECT_EQ(int32_t(GetLE32(picture->data() + 8)), 32);

  // A drag: positions relative to the bounds, the marker relative to the grab point.
  CDataObject drag;
  ASSERT_TRUE(doc.CopySelection(0, sel, drag, CPoint(-4, 0), true));
  ASSERT_TRUE(CObjClipboard::DecodeMarker(*drag.GetData("ZQ.CAD"), m));
  // The marker is the corner minus the grab point: -10 - (-4) = -6 and -20 - 0 = -20. Entries are
  // made relative to the corner, so (-10, 4) becomes (0, 24) and (0, -20) becomes (10, 0).
  EXPECT_EQ(m.x, -6);
  EXPECT_EQ(m.y, -20);
  ASSERT_TRUE(CObjClipboard::DecodeObjData(*drag.GetData("ZQ.CADobjdata"), block));
  EXPECT_EQ(block.entries[0].x, 0);
  EXPECT_EQ(block.entries[0].y, 24);
  EXPECT_EQ(block.entries[1].x, 10);
  EXPECT_EQ(block.entries[1].y, 0);
}

TEST_F(PlaceTest, CopyThenPasteAddsSelectedDuplicates) {
  doc.AppendEntry(0, Entry(1, 5, 6), 0, 0);
  doc.AppendEntry(0, Entry(2, 7, 8), 0, 0);
  sel.RebuildFrom(doc.Sequence(0));
  // Undo history is reset first, so a single Undo afterwards must take back the whole paste.
  doc.ResetUndo();
  CDataObject data;
  ASSERT_TRUE(doc.CopySelection(0, sel, data, CPoint(0, 0), false));
  // Paste appends copies at the same positions, selects only the new ones and clears the old ones'
  // selected flags.
  ASSERT_TRUE(doc.Paste(0, data, sel));
  ASSERT_EQ(doc.Sequence(0).count, 4);
  EXPECT_EQ(doc.Sequence(0)[2].x, 5);
  EXPECT_EQ(doc.Sequence(0)[3].y, 8);
  EXPECT_EQ(sel.Indices(), (std::vector<int>{2, 3}));
  EXPECT_EQ(doc.Sequence(0)[0].selected, 0);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Sequence(0).count, 2);

  CDataObject nothing;
  EXPECT_FALSE(doc.Paste(0, nothing, sel));
}

TEST_F(PlaceTest, GroupsOfAPastedBlockTakeFreeNumbers) {
  ObjEntry g1 = Entry(0, 0, 0), g3 = Entry(0, 0, 0);
  g1.group = 1;
  g3.group = 3;
  doc.AppendEntry(0, g1, 0, 0);
  doc.AppendEntry(0, g3, 0, 0);
  ObjEntry a = Entry(1, 0, 0), b = Entry(2, 0, 0), c = Entry(3, 0, 0), d = Entry(4, 0, 0);
  a.group = 1;
  b.group = 1;
  c.group = 2;
  // Groups 1 and 3 are already taken. The block's group 1 maps to the first free number, 2, and
  // its group 2 maps to 4. Entries sharing a group still share one, and group 0 stays 0.
  doc.PlaceBlock(0, BlockOf({a, b, c, d}), 0, 0, sel);
  ASSERT_EQ(doc.Sequence(0).count, 6);
  EXPECT_EQ(doc.Sequence(0)[2].group, 2);
  EXPECT_EQ(doc.Sequence(0)[3].group, 2);
  EXPECT_EQ(doc.Sequence(0)[4].group, 4);
  EXPECT_EQ(doc.Sequence(0)[5].group, 0);
}

TEST_F(PlaceTest, PlacingStopsAtOneHundredTwentyEightAndSkipsLargeCharacters) {
  // 126 entries leave room for exactly two more.
  for (int i = 0; i < 126; ++i) doc.AppendEntry(0, Entry(i, 0, 0), 0, 0);
  std::vector<ObjEntry> records = {Entry(1024, 0, 0), Entry(1, 0, 0), Entry(2000, 0, 0),
                                   Entry(2, 0, 0),    Entry(3, 0, 0), Entry(4, 0, 0)};
  // Characters 1024 and 2000 are skipped as out of range. Characters 1 and 2 fill the sequence to
  // 128, and 3 and 4 are dropped; each message is shown once. The (8, 8) offset is added to each
  // position.
  doc.PlaceBlock(0, BlockOf(records), 8, 8, sel);
  ASSERT_EQ(doc.Sequence(0).count, 128);
  EXPECT_EQ(doc.Sequence(0)[126].charNo, 1);
  EXPECT_EQ(doc.Sequence(0)[127].charNo, 2);
  EXPECT_EQ(doc.Sequence(0)[127].x, 8);
  ASSERT_EQ(platform->Messages().size(), 2u);
  EXPECT_EQ(platform->Messages()[0].text, CObjDoc::kMsgCharacterRange);
  EXPECT_EQ(platform->Messages()[1].text, CObjDoc::kMsgPlaceLimit);
  EXPECT_EQ(sel.Indices(), (std::vector<int>{126, 127}));
  EXPECT_TRUE(doc.IsModified());

  platform->ClearMessages();
  int snapshots = doc.SnapshotCount();
  // A full sequence places nothing and records no undo snapshot.
  doc.PlaceBlock(0, BlockOf({Entry(5, 0, 0)}), 0, 0, sel);
  EXPECT_EQ(platform->LastMessage(), CObjDoc::kMsgSequenceFull);
  EXPECT_EQ(doc.SnapshotCount(), snapshots);  // nothing placed, nothing recorded
}

TEST_F(PlaceTest, ScreenCellsBecomeEightByEightObjsAndBringTheirLink) {
  doc.SetBankPath(0, "/old.acg");
  CDataObject data;
  data.SetData("ZQ.CADscrdata", ScreenCells(2, 2, "/new/chars.acg", 0x20));
  data.SetData("ZQ.CADobjdata", CObjClipboard::EncodeObjData({Entry(9, 0, 0)}, "", ""));
  ASSERT_TRUE(doc.Paste(0, data, sel));
  // When both formats are present, only the screen cells are placed.
  ASSERT_EQ(doc.Sequence(0).count, 4);  // screen cells win over OBJ entries
  for (int i = 0; i < 4; ++i) {
    const ObjEntry& e = doc.Sequence(0)[i];
    EXPECT_EQ(e.charNo, 0x20 + i);
    EXPECT_EQ(e.x, (i % 2) * 8);
    EXPECT_EQ(e.y, (i / 2) * 8);
    EXPECT_EQ(e.palette, 6);
    // Screen cells become the smallest size and arrive selected. The block's path replaces the
    // document's character link.
    EXPECT_EQ(e.Size(), SizeCode::Make(0, 0));
    EXPECT_EQ(e.selected, 1);
  }
  EXPECT_EQ(doc.GetCharacterPath(), "/new/chars.acg");

  // A block without a character file keeps the link.
  doc.PlaceBlock(0, BlockOf({Entry(1, 0, 0)}), 0, 0, sel);
  EXPECT_EQ(doc.GetCharacterPath(), "/new/chars.acg");
}

TEST_F(PlaceTest, DropsMoveTheirOwnSelectionAndCopyAnythingElse) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  doc.AppendEntry(0, Entry(2, 20, 0), 0, 0);
  doc.AppendEntry(0, Entry(3, 40, 40), 0, 0);
  doc.Sequence(0)[1].selected = 0;
  sel.RebuildFrom(doc.Sequence(0));
  CDataObject drag;
  // Entries 0 and 2 are selected, and the grab point (2, 2) makes the marker (-2, -2).
  ASSERT_TRUE(doc.CopySelection(0, sel, drag, CPoint(2, 2), true));
  EXPECT_TRUE(CObjDoc::AcceptsDrop(drag));

  // Dropped with the cursor at client (300, 300), zoom 2, scroll 0: the block's top-left is
  // (150 - 2 - 128, 150 - 2 - 128).
  CObjClipboard::Marker m;
  CObjClipboard::DecodeMarker(*drag.GetData("ZQ.CAD"), m);
  CPoint at = CObjDoc::DropPoint(CPoint(300, 300), CPoint(0, 0), 2, m.x, m.y);
  EXPECT_EQ(at, CPoint(20, 20));
  // A move drop of the document's own selection shifts the selected entries so their corner lands
  // at (20, 20). (40, 40) moves to (60, 60), and the count stays 3.
  ASSERT_TRUE(doc.Drop(0, drag, true, at, sel));
  ASSERT_EQ(doc.Sequence(0).count, 3);
  EXPECT_EQ(doc.Sequence(0)[0].x, 20);
  EXPECT_EQ(doc.Sequence(0)[2].x, 60);
  EXPECT_EQ(doc.Sequence(0)[2].y, 60);
  EXPECT_EQ(doc.Sequence(0)[1].x, 20);  // unselected: untouched
  EXPECT_EQ(sel.Indices(), (std::vector<int>{0, 2}));

  // A copy drop at (-8, -8) appends two entries, at (-8, -8) and (32, 32). It selects them and
  // deselects the rest.
  ASSERT_TRUE(doc.Drop(0, drag, false, CPoint(-8, -8), sel));
  ASSERT_EQ(doc.Sequence(0).count, 5);
  EXPECT_EQ(doc.Sequence(0)[3].x, -8);
  EXPECT_EQ(doc.Sequence(0)[4].x, 32);
  EXPECT_EQ(sel.Indices(), (std::vector<int>{3, 4}));
  EXPECT_EQ(doc.Sequence(0)[0].selected, 0);

  CDataObject bare;
  bare.SetData("ZQ.CADobjdata", *drag.GetData("ZQ.CADobjdata"));
  // Block data alone is refused. Once the marker and picture formats are added, the same block is
  // accepted.
  EXPECT_FALSE(CObjDoc::AcceptsDrop(bare));
  bare.SetData("ZQ.CAD", *drag.GetData("ZQ.CAD"));
  bare.SetData("ZQ.CDibBitmap", Bytes{});
  EXPECT_TRUE(CObjDoc::AcceptsDrop(bare));
}

TEST_F(PlaceTest, CutCopiesThenDeletesTheSelection) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  doc.AppendEntry(0, Entry(2, 0, 0), 0, 0);
  doc.Sequence(0)[0].selected = 0;
  sel.RebuildFrom(doc.Sequence(0));
  CDataObject data;
  // Cut leaves entry 0, which was not selected, and empties the selection. The removed entry goes
  // into the clipboard data.
  ASSERT_TRUE(doc.CutSelection(0, sel, data));
  ASSERT_EQ(doc.Sequence(0).count, 1);
  EXPECT_EQ(doc.Sequence(0)[0].charNo, 1);
  EXPECT_TRUE(sel.Empty());
  ObjBlock block;
  ASSERT_TRUE(CObjClipboard::DecodeObjData(*data.GetData("ZQ.CADobjdata"), block));
  EXPECT_EQ(block.entries[0].charNo, 2);
}
