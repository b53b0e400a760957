// Screen blocks pasted or dropped with numbers outside what the map holds.
#include <gtest/gtest.h>

#include <climits>

#include "ScreenTestLink.h"
#include "screen/CScrDoc.h"
#include "screen/ScrClipboard.h"

using namespace zq;
using namespace zq::test;

namespace {

// Members are built in declaration order, so the link exists before the document takes its
// services; each test starts from a fresh document.
struct ScreenBlockBounds : ::testing::Test {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  CScrDoc doc{link.Services()};

  // A w x h block of 4-bit characters with the given "ZQ.CAD" rectangle.
  static CDataObject Block(int w, int h, CadRect rect) {
    ScrBlock b;
    b.width = w;
    b.height = h;
    // Every record is {3, 2}, and character 3 is what the map is checked for at the end; the size
    // is multiplied in size_t.
    b.records.resize(size_t(w) * size_t(h), ScrBlockRecord{3, 2});
    CDataObject data;
    data.SetData(kFormatScrData, EncodeScrBlock(b));
    data.SetData(kFormatCadRect, EncodeCadRect(rect));
    return data;
  }
};

}  // namespace

TEST_F(ScreenBlockBounds, WildRectanglesAreRefusedWithNothingChanged) {
  const CadRect rects[] = {
      {0, INT32_MAX, 15, 7, 1},
      {INT32_MIN, 0, 15, 7, 1},
      {0, 0, INT32_MAX, 7, 1},
      {0, 0, 15, -2, 1},
  };
  for (const CadRect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.height);
    CadRect out{9, 9, 9, 9, 9};
    // A rectangle with a coordinate or size out of range fails to decode and leaves the output
    // untouched, so x is still 9.
    EXPECT_FALSE(DecodeCadRect(EncodeCadRect(r), out));
    EXPECT_EQ(out.x, 9);
    // The same rectangle inside a drop makes the whole drop fail before anything is lifted or
    // recorded.
    EXPECT_FALSE(doc.DropBlock(Block(2, 1, r), CPoint(8, 8), false));
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_FALSE(doc.CanUndo());
  }
}

TEST_F(ScreenBlockBounds, FarDropsAndPastesLandOnTheMapEdge) {
  ASSERT_TRUE(doc.SetModes(32, 32, false, 2));
  // 31 is the last column and row of the 32 x 32 map.
  const int w = 3, h = 2, last = 31;
  struct Case {
    const char* name;
    bool drop;
    CPoint at;  // map pixel for a drop, cell for a paste
    CadRect rect;
    PixelRect want;
  };
  // Far targets are pulled in until one corner cell stays on the map: the top-left at (31, 31), or
  // the bottom-right at (0, 0), which puts the left edge at 1 - w = -2.
  const Case cases[] = {
      {"drop far right and down",
       true,
       CPoint(INT32_MAX, INT32_MAX),
       {1 << 20, 1 << 20, 23, 15, 1},
       PixelRect(last, last, last + w - 1, last + h - 1)},
      {"drop far left and up",
       true,
       CPoint(INT32_MIN, INT32_MIN),
       {-(1 << 20), -(1 << 20), 23, 15, 1},
       PixelRect(1 - w, 1 - h, 0, 0)},
      {"paste at a huge cell",
       false,
       CPoint(INT32_MAX, -INT32_MAX),
       {0, 0, 23, 15, 1},
       PixelRect(last, 1 - h, last + w - 1, 0)},
      {"an ordinary drop keeps its place", true, CPoint(83, 45), {-3, -5, 23, 15, 1}, PixelRect(10, 5, 12, 6)},
  };
  // In the ordinary case the rectangle's -3, -5 is the grab offset: pixel (83 - 3, 45 - 5) = (80,
  // 40), which is cell (10, 5).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDataObject data = Block(w, h, c.rect);
    ASSERT_TRUE(c.drop ? doc.DropBlock(data, c.at, false) : doc.PasteBlock(data, c.at));
    ASSERT_TRUE(doc.Floating());
    EXPECT_EQ(doc.Floating()->target, c.want);
    // Committing here means the next case's paste or drop finds no floating block to commit
    // itself.
    doc.CommitFloating();
  }
  // What reached the map is the part on it.
  EXPECT_EQ(doc.Cell(last, last).character, 3);
  // Cell (0, 0) comes from the far left-up drop, whose bottom-right cell is the only one on the
  // map.
  EXPECT_EQ(doc.Cell(0, 0).character, 3);
}
