// Blocks from the clipboard or a drop whose numbers lie outside what a sequence holds.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "ObjTestSupport.h"
#include "obj/CObjClipboard.h"

using namespace zq;
using namespace zq::test;

namespace {

// Each test gets its own scripted platform and fake link, and the document is built from the
// link's services, so the link must be declared before the document.
struct BlockBounds : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CObjDoc doc{link.Services()};
  CObjSelection sel;
};

// A one-cell "ZQ.CADscrdata" block whose record sits at (x, y).
Bytes OneCell(int32_t x, int32_t y) {
  // The block has a 528-byte head with the cell count as width at 0 and height at 4, then 24-byte
  // records; room is left for one record past the single cell, as ScreenCells also allocates.
  Bytes b(528 + 2 * 24, 0);
  PutLE32(&b[0], 1);
  PutLE32(&b[4], 1);
  uint8_t* r = &b[528];
  // Character 5 sits at offset 0, and x and y at offsets 4 and 8 are what the tests read back. The
  // 2 at offset 2 matches what ScreenCells writes.
  PutLE16(r, 5);
  PutLE16(r + 2, 2);
  PutLE32(r + 4, uint32_t(x));
  PutLE32(r + 8, uint32_t(y));
  return b;
}

CDataObject DropData(const char* format, Bytes block) {
  CDataObject data;
  data.SetData(format, std::move(block));
  // Every drop carries a default marker and an empty picture beside the block, the same set that
  // AcceptsDrop is shown to accept in the clipboard tests.
  data.SetData(CObjClipboard::kFormatMarker, CObjClipboard::EncodeMarker(CObjClipboard::Marker{}));
  data.SetData(CObjClipboard::kFormatDibBitmap, Bytes{});
  return data;
}

}  // namespace

TEST_F(BlockBounds, PositionsFarOutsideLandOnTheSequenceEdge) {
  struct Case {
    const char* name;
    const char* format;
    int32_t x, y;  // the record's position
    CPoint point;  // where it is dropped
    int32_t wantX, wantY;
  };
  // Positions are added to the drop point and clamped to -128..127 without wrapping. For example,
  // INT32_MAX plus 20 gives 127, and INT32_MIN minus 5 gives -128. An ordinary cell at (8, 16)
  // dropped at (4, 4) lands at (12, 20).
  const Case cases[] = {
      {"screen cell at y = INT32_MAX", CObjClipboard::kFormatScreenData, 0, INT32_MAX, CPoint(10, 20), 10, 127},
      {"screen cell at x = INT32_MIN", CObjClipboard::kFormatScreenData, INT32_MIN, 0, CPoint(-5, 0), -128, 0},
      {"both ends at once", CObjClipboard::kFormatScreenData, INT32_MAX, INT32_MIN, CPoint(INT32_MAX, INT32_MIN), 127,
       -128},
      {"an ordinary cell keeps its place", CObjClipboard::kFormatScreenData, 8, 16, CPoint(4, 4), 12, 20},
      {"OBJ entry beyond the right", CObjClipboard::kFormatObjData, 1000, -1000, CPoint(0, 0), 127, -128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document is used for each case, so sequence 0 starts empty and a count of 1 means
    // only this block's entry is there.
    CObjDoc fresh{link.Services()};
    Bytes block = std::strcmp(c.format, CObjClipboard::kFormatScreenData) == 0
                      ? OneCell(c.x, c.y)
                      : CObjClipboard::EncodeObjData({Entry(5, c.x, c.y)}, "", "");
    ASSERT_TRUE(fresh.Drop(0, DropData(c.format, block), false, c.point, sel));
    ASSERT_EQ(fresh.Sequence(0).count, 1);
    EXPECT_EQ(fresh.Sequence(0)[0].x, c.wantX);
    EXPECT_EQ(fresh.Sequence(0)[0].y, c.wantY);
  }
}

TEST_F(BlockBounds, AnOwnMoveFarOutsideStaysOnTheEdge) {
  // The appended entry is selected, so the drag below counts as a move of it. The count stays 1,
  // and the far position still clamps to (127, -128).
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  sel.RebuildFrom(doc.Sequence(0));
  CDataObject drag = DropData(CObjClipboard::kFormatObjData,
                              CObjClipboard::EncodeObjData({Entry(1, INT32_MAX, INT32_MIN)}, "", ""));
  ASSERT_TRUE(doc.Drop(0, drag, true, CPoint(100, -100), sel));
  ASSERT_EQ(doc.Sequence(0).count, 1);
  EXPECT_EQ(doc.Sequence(0)[0].x, 127);
  EXPECT_EQ(doc.Sequence(0)[0].y, -128);
}

TEST_F(BlockBounds, PastedFieldsStayWithinTheirRanges) {
  ObjEntry e = Entry(7, 0, 0);
  e.palette = 0xF3;
  e.affineIndex = 0xE5;
  e.priority = -4;
  e.colorMode = 77;
  e.attrFlags = 0xFFFF;
  CDataObject data;
  data.SetData(CObjClipboard::kFormatObjData, CObjClipboard::EncodeObjData({e}, "", ""));
  // Paste narrows each field. Palette 0xF3 keeps its low bits as 3 and affine index 0xE5 becomes
  // 5. A negative priority becomes 0, colour mode 77 becomes 2, and the flags are masked.
  ASSERT_TRUE(doc.Paste(0, data, sel));
  const ObjEntry& placed = doc.Sequence(0)[0];
  EXPECT_EQ(placed.palette, 3);
  EXPECT_EQ(placed.affineIndex, 5);
  EXPECT_EQ(placed.priority, 0);
  EXPECT_EQ(placed.colorMode, 2);
  EXPECT_EQ(placed.attrFlags, kObjAttrFlagMask);
}

TEST_F(BlockBounds, DropPointsFromWildMarkersDoNotOverflow) {
  // Client point and marker are both at the int32 ends with zoom 1. The result must pass the
  // sequence edges in the right direction instead of wrapping to the other sign; clamping is left
  // to Drop.
  const CPoint far = CObjDoc::DropPoint(CPoint(INT32_MAX, INT32_MIN), CPoint(INT32_MAX, INT32_MIN), 1, INT32_MAX,
                                        INT32_MIN);
  EXPECT_GT(far.x, 127);
  EXPECT_LT(far.y, -128);
  // Ordinary numbers follow the usual rule.
  EXPECT_EQ(CObjDoc::DropPoint(CPoint(300, 300), CPoint(0, 0), 2, -2, -2), CPoint(20, 20));
}

TEST_F(BlockBounds, MarkersNoWindowWritesAreRefused) {
  struct Case {
    const char* name;
    CObjClipboard::Marker marker;
    bool ok;
  };
  // An OBJ drag and an empty animation marker decode. A position at either int32 end, a negative
  // width or an INT32_MAX height is refused.
  const Case cases[] = {
      {"an OBJ drag", {-3, -4, 15, 7, CObjClipboard::kMarkerObj}, true},
      {"an empty animation marker", {0, 0, 0, 0, CObjClipboard::kMarkerAnime}, true},
      {"x = INT32_MAX", {INT32_MAX, 0, 7, 7, 2}, false},
      {"y = INT32_MIN", {0, INT32_MIN, 7, 7, 2}, false},
      {"negative width", {0, 0, -9, 7, 2}, false},
      {"huge height", {0, 0, 7, INT32_MAX, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field starts at 1, so a refused decode can be seen to leave the marker untouched.
    CObjClipboard::Marker m{1, 1, 1, 1, 1};
    EXPECT_EQ(CObjClipboard::DecodeMarker(CObjClipboard::EncodeMarker(c.marker), m), c.ok);
    if (c.ok)
      EXPECT_EQ(m.x, c.marker.x);
    else
      EXPECT_EQ(m.x, 1);  // left alone
  }
}
