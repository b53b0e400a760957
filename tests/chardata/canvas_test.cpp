/*
 * Tests the bitmap canvas, whose single buffer is laid out exactly like a BMP file (file header,
 * info header, colour table, then rows stored bottom-up), and the bounded point stack. The helper
 * Make creates an 8-bit canvas with a pen width, and Lit collects the non-zero pixels, so each
 * drawing test compares pixel sets and returned bounding rectangles. The tests cover pixel packing
 * at 1, 4, 8 and 24 bits, the drawing primitives, flood fill, copying and rotating, and the
 * packed-bitmap exchange through the clipboard. They also cover handing the buffer from one canvas
 * to another. The clipboard tests need a ScopedScriptedPlatform alive for the whole test.
 */
#include <gtest/gtest.h>

#include <array>

#include <set>
#include <utility>

#include "chardata/CCharCanvas.h"
#include "chardata/PointStack.h"
#include "framework/CScriptedPlatform.h"

namespace zq {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of an 8-bit canvas that is not 0.
Pixels Lit(const CCharCanvas& c) {
  // Scans every row and column, so an 8-bit canvas yields each position whose value is not 0.
  Pixels s;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.GetPixel(x, y) != 0) s.insert({x, y});
  return s;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a colour
// count of 0 gives the full 256-entry table.
CCharCanvas& Make(CCharCanvas& c, int w, int h, int pen = 1) {
  EXPECT_EQ(c.Create(w, h, 1, 8, 0), 1);
  c.SetPenWidth(pen);
  return c;
}

TEST(PointStack, CapacityIsBlockOverEightAndFullStackDrops) {
  // Capacity is the block size divided by eight: 0x10000 / 8 = 8192 and 4096 / 8 = 512.
  PointStack big(0x10000), small(4096);
  EXPECT_EQ(big.Capacity(), 8192u);
  EXPECT_EQ(small.Capacity(), 512u);
  // The 88 pushes past 512 are lost, and the last one kept, (511, 1511), comes back first.
  for (int i = 0; i < 600; ++i) small.Push(i, 1000 + i);
  EXPECT_EQ(small.Count(), 512u);
  int x, y;
  ASSERT_TRUE(small.Pop(x, y));
  EXPECT_EQ(x, 511);  // the pushes past capacity were dropped
  EXPECT_EQ(y, 1511);
  small.Clear();
  EXPECT_FALSE(small.Pop(x, y));
}

TEST(Canvas, BufferHasTheBitmapFileLayout) {
  CCharCanvas c;
  ASSERT_EQ(c.Create(10, 3, 1, 8, 0), 1);
  const uint8_t* b = c.Buffer();
  // Ten 8-bit pixels take 10 bytes, and rows are rounded up to a multiple of 4, giving 12.
  EXPECT_EQ(c.Stride(), 12);
  // 14-byte file header plus 40-byte info header, 256 entries of 4 bytes, and 3 rows of 12.
  EXPECT_EQ(c.BufferSize(), 54u + 1024u + 36u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(GetLE32(b + 2), c.BufferSize());
  // Offset 10 holds where the pixels start, just after the colour table.
  EXPECT_EQ(GetLE32(b + 10), 54u + 1024u);
  EXPECT_EQ(GetLE32(b + 14), 40u);
  EXPECT_EQ(GetLE32(b + 18), 10u);
  EXPECT_EQ(GetLE32(b + 22), 3u);
  EXPECT_EQ(GetLE16(b + 26), 1);
  EXPECT_EQ(GetLE16(b + 28), 8);
  EXPECT_EQ(c.GetColorCount(), 256);

  // Rows are stored bottom-up; colour entries are B, G, R, 0.
  c.SetPixel(2, 0, 0x7F);
  // Row y = 0 is stored last, so with 3 rows it sits 2 × 12 bytes into the pixel data.
  EXPECT_EQ(b[54 + 1024 + 2 * 12 + 2], 0x7F);
  c.SetColor(5, 0x00112233);
  EXPECT_EQ(b[54 + 20], 0x33);
  EXPECT_EQ(b[54 + 21], 0x22);
  EXPECT_EQ(b[54 + 22], 0x11);
  EXPECT_EQ(b[54 + 23], 0);
  EXPECT_EQ(c.GetColor(5), 0x00112233u);
  EXPECT_EQ(c.ColorTable(), b + 54);
  // Row 2, the bottom row, is the first in memory.
  EXPECT_EQ(c.Row(2), b + 54 + 1024);
}

TEST(Canvas, StrideAndPixelPackingPerDepth) {
  struct Case {
    int bits, width, stride, table;
  };
  // 33 one-bit pixels need 5 bytes, rounded to 8; 9 four-bit pixels need 5 bytes, rounded to 8; 5
  // 24-bit pixels need 15 bytes, rounded to 16. The tables hold 2, 16 and 256 entries of 4 bytes,
  // and 24 bits has none.
  for (Case k : {Case{1, 33, 8, 8}, Case{4, 9, 8, 64}, Case{8, 5, 8, 1024}, Case{24, 5, 16, 0}}) {
    CCharCanvas c;
    ASSERT_EQ(c.Create(k.width, 2, 1, k.bits, 0), 1) << k.bits;
    EXPECT_EQ(c.Stride(), k.stride) << k.bits;
    EXPECT_EQ(c.BufferSize(), size_t(54 + k.table + 2 * k.stride)) << k.bits;
  }
  CCharCanvas one;
  one.Create(16, 1, 1, 1, 0);
  one.SetPixel(1, 0, 1);
  EXPECT_EQ(one.Row(0)[0], 0x40);  // bit 7 - (x mod 8)
  CCharCanvas four;
  four.Create(4, 1, 1, 4, 0);
  four.SetPixel(0, 0, 0xA);
  four.SetPixel(1, 0, 0x13);  // low bits only
  // Pixel 0 fills the high nibble and pixel 1 the low one: 0xA then 3.
  EXPECT_EQ(four.Row(0)[0], 0xA3);
  EXPECT_EQ(four.GetPixel(1, 0), 3);
  CCharCanvas rgb;
  rgb.Create(2, 1, 1, 24, 0);
  rgb.SetPixel(1, 0, 0x112233);
  // Pixel 1 starts at byte 3, three bytes per pixel.
  EXPECT_EQ(rgb.Row(0)[3], 0x33);  // blue first
  EXPECT_EQ(rgb.Row(0)[5], 0x11);
  EXPECT_EQ(rgb.GetPixel(1, 0), 0x112233);
  // An explicit colour count gives a table of that many entries and says so in the header.
  CCharCanvas sixteen;
  sixteen.Create(4, 4, 1, 8, 16);
  EXPECT_EQ(sixteen.ColorTableEntries(), 16);
  EXPECT_EQ(sixteen.GetColorCount(), 16);
  // 16 entries of 4 bytes move the pixel offset to 54 + 64.
  EXPECT_EQ(GetLE32(sixteen.Buffer() + 10), 54u + 64u);
}

TEST(Canvas, OutsideAccessAndBadSizes) {
  CCharCanvas c;
  // An uncreated canvas reports -1 on reads and 0 on writes.
  EXPECT_EQ(c.GetPixel(0, 0), -1);  // nothing created yet
  EXPECT_EQ(c.SetPixel(0, 0, 1), 0);
  EXPECT_EQ(c.Create(0, 5, 1, 8, 0), 0);
  // A depth of 7 bits is refused.
  EXPECT_EQ(c.Create(5, 5, 1, 7, 0), 0);
  Make(c, 4, 4);
  EXPECT_EQ(c.GetPixel(-1, 0), -1);
  EXPECT_EQ(c.GetPixel(4, 0), -1);
  EXPECT_EQ(c.SetPixel(0, 4, 1), 0);
  // Each coordinate is clamped into 0..3 on its own: -3 becomes 0, 9 becomes 3, -1 becomes 0.
  EXPECT_EQ(c.ClipRect(-3, 9, 2, -1), PixelRect(0, 3, 2, 0));  // clamped, not reordered
}

TEST(Canvas, LineFollowsTheIntegerAlgorithm) {
  CCharCanvas c;
  Make(c, 16, 16);
  // The returned rectangle bounds the drawn pixels inclusively; with dx = 5 and dy = 2, x steps
  // every pixel and y twice.
  EXPECT_EQ(c.DrawLine(0, 0, 5, 2, 1), PixelRect(0, 0, 5, 2));
  EXPECT_EQ(Lit(c), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));

  CCharCanvas steep;
  Make(steep, 16, 16);
  steep.DrawLine(0, 0, 1, 3, 1);
  // With dy greater than dx, y steps every pixel and x once.
  EXPECT_EQ(Lit(steep), (Pixels{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));

  CCharCanvas dot;
  Make(dot, 16, 16);
  // A zero-length line lights one pixel; Lit counts value 9 like any non-zero value.
  EXPECT_EQ(dot.DrawLine(4, 4, 4, 4, 9), PixelRect(4, 4, 4, 4));
  EXPECT_EQ(Lit(dot), (Pixels{{4, 4}}));
}

TEST(Canvas, PenShapes) {
  struct Case {
    int width;
    Pixels pixels;
    PixelRect rect;
  };
  // Width 2 lights a 2 × 2 square toward the upper left of the point, and width 3 a plus shape;
  // both report the rectangle 4..6.
  const Case cases[] = {
      {1, {{5, 5}}, {5, 5, 5, 5}},
      {2, {{4, 4}, {5, 4}, {4, 5}, {5, 5}}, {4, 4, 6, 6}},
      {3, {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}, {4, 4, 6, 6}},
  };
  for (const Case& k : cases) {
    CCharCanvas c;
    Make(c, 12, 12, k.width);
    EXPECT_EQ(c.PenDot(5, 5, 1), k.rect) << k.width;
    EXPECT_EQ(Lit(c), k.pixels) << k.width;
  }
  CCharCanvas four;
  Make(four, 12, 12, 4);
  EXPECT_EQ(four.PenDot(5, 5, 1), PixelRect(3, 3, 6, 6));
  // Width 4 spans 3..6, so 16 cells less 4 corners leaves 12.
  EXPECT_EQ(Lit(four).size(), 12u);  // 4 x 4 without corners
  EXPECT_FALSE(Lit(four).count({3, 3}));
  CCharCanvas five;
  Make(five, 12, 12, 5);
  EXPECT_EQ(five.PenDot(5, 5, 1), PixelRect(3, 3, 7, 7));
  // Width 5 spans 3..7, so 25 cells less 4 corners leaves 21.
  EXPECT_EQ(Lit(five).size(), 21u);  // 5 x 5 without corners
  EXPECT_FALSE(Lit(five).count({7, 7}));

  CCharCanvas edge;
  Make(edge, 12, 12, 2);
  EXPECT_EQ(edge.PenDot(0, 0, 1), PixelRect(0, 0, 1, 1));
  // A 2-wide pen at (0, 0) reaches (-1, -1); only (0, 0) lies inside, and the rectangle is
  // clipped.
  EXPECT_EQ(Lit(edge), (Pixels{{0, 0}}));  // the others lie outside
}

TEST(Canvas, BoxesAndEllipses) {
  CCharCanvas box;
  Make(box, 10, 10);
  // The outline of the 5 × 4 box from (1, 1) to (5, 4) has 2 × 5 + 2 × 2 = 14 pixels, and its
  // inside stays 0.
  EXPECT_EQ(box.DrawBox(5, 4, 1, 1, 1), PixelRect(1, 1, 5, 4));  // corners in any order
  EXPECT_EQ(Lit(box).size(), 14u);
  EXPECT_EQ(box.GetPixel(3, 2), 0);

  CCharCanvas fill;
  Make(fill, 10, 10, 3);
  // A 3-wide pen reaches 1 beyond each side, so 2..3 becomes 1..4; 12 of its 16 cells are lit.
  EXPECT_EQ(fill.FillBox(2, 2, 3, 3, 1), PixelRect(1, 1, 4, 4));
  EXPECT_EQ(Lit(fill).size(), 12u);  // a wide pen grows the box by its reach

  CCharCanvas point;
  Make(point, 10, 10);
  EXPECT_EQ(point.DrawEllipse(0, 0, 0, 0, 1), PixelRect(0, 0, 0, 0));
  EXPECT_EQ(Lit(point), (Pixels{{0, 0}}));

  CCharCanvas ring, disc;
  Make(ring, 32, 32);
  Make(disc, 32, 32);
  // The centre is (11, 11) and the radii are 9 and 7, so the leftmost point is x = 2 and the
  // topmost y = 4.
  EXPECT_EQ(ring.DrawEllipse(20, 18, 2, 4, 1), PixelRect(2, 4, 20, 18));
  disc.FillEllipse(2, 4, 20, 18, 1);
  EXPECT_EQ(ring.GetPixel(11, 11), 0);
  EXPECT_EQ(disc.GetPixel(11, 11), 1);
  EXPECT_EQ(ring.GetPixel(2, 11), 1);  // leftmost point on the centre row
  EXPECT_EQ(ring.GetPixel(11, 4), 1);  // topmost point on the centre column
  EXPECT_EQ(disc.GetPixel(1, 11), 0);
  // Every outline pixel is also inside the filled ellipse.
  for (auto p : Lit(ring)) EXPECT_EQ(disc.GetPixel(p.first, p.second), 1);
}

TEST(Canvas, FloodFillIsFourWayAndStopsAtOtherValues) {
  CCharCanvas c;
  Make(c, 8, 8);
  // The outline at value 2 encloses the 0-valued interior 1..4.
  c.DrawBox(0, 0, 5, 5, 2);
  c.SetPixel(6, 6, 0);
  // Replaces the 4-connected region holding the start value and returns the bounds of what
  // changed.
  PixelRect r = c.FloodFill(2, 2, 7);
  EXPECT_EQ(r, PixelRect(1, 1, 4, 4));
  EXPECT_EQ(c.GetPixel(3, 3), 7);
  EXPECT_EQ(c.GetPixel(6, 6), 0);  // outside the box: not connected
  EXPECT_EQ(c.GetPixel(0, 0), 2);
  // Filling with the value already present, or from outside, returns an empty rectangle.
  EXPECT_TRUE(c.FloodFill(2, 2, 7).IsEmpty());  // already that value
  EXPECT_TRUE(c.FloodFill(-1, 2, 7).IsEmpty());
  // Values are compared as written: 0x107 writes 7, so nothing is left to fill.
  EXPECT_TRUE(c.FloodFill(2, 2, 0x107).IsEmpty());
}

TEST(Canvas, CopyMoveStretchAndFlip) {
  CCharCanvas src;
  Make(src, 4, 4);
  // Pixel (x, y) holds 1 + x + 4y, so (1, 2) is 10 and (2, 3) is 15.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.SetPixel(x, y, 1 + x + 4 * y);
  src.SetColor(3, 0x123456);

  CCharCanvas part;
  Make(part, 2, 2);
  // Copies the 2 × 2 block starting at (1, 2), together with the colour table.
  src.CopyOut(part, 1, 2);
  EXPECT_EQ(part.GetPixel(0, 0), 10);
  EXPECT_EQ(part.GetPixel(1, 1), 15);
  EXPECT_EQ(part.GetColor(3), 0x123456u);
  // MoveOut copies like CopyOut and then clears the moved source pixels to 0.
  src.MoveOut(part, 3, 3);  // only (3, 3) lies inside the source
  EXPECT_EQ(part.GetPixel(0, 0), 16);
  EXPECT_EQ(part.GetPixel(1, 1), 15);  // untouched
  EXPECT_EQ(src.GetPixel(3, 3), 0);
  EXPECT_EQ(src.GetPixel(2, 3), 15);

  CCharCanvas big;
  Make(big, 8, 8);
  // Each pixel of part covers 2 × 2 target pixels; (4, 3) takes part (1, 0), which is 11.
  big.StretchIn(part, CRect(2, 2, 6, 6));  // 2 x 2 doubled
  EXPECT_EQ(big.GetPixel(2, 2), 16);
  EXPECT_EQ(big.GetPixel(3, 3), 16);
  EXPECT_EQ(big.GetPixel(4, 3), 11);
  EXPECT_EQ(big.GetPixel(5, 5), 15);
  EXPECT_EQ(big.GetPixel(1, 1), 0);
  EXPECT_EQ(big.GetPixel(6, 6), 0);  // right and bottom exclusive

  CCharCanvas f;
  Make(f, 3, 2);
  f.SetPixel(0, 0, 1);
  // Modes 1, 2 and 3 mirror within the inclusive rectangle horizontally, vertically, and both
  // ways; each call moves the single lit pixel.
  f.Flip(0, 0, 2, 1, 1);
  EXPECT_EQ(f.GetPixel(2, 0), 1);
  f.Flip(0, 0, 2, 1, 2);
  EXPECT_EQ(f.GetPixel(2, 1), 1);
  f.Flip(2, 1, 0, 0, 3);
  EXPECT_EQ(f.GetPixel(0, 0), 1);
  EXPECT_EQ(Lit(f).size(), 1u);
}

TEST(Canvas, RotateIntoTurnsAboutTheCentre) {
  CCharCanvas src;
  Make(src, 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.SetPixel(x, y, 1 + x + 8 * y);
  src.SetColor(9, 0x010203);

  CCharCanvas same;
  // An uncreated target becomes a byte-for-byte copy at angle 0.
  src.RotateInto(same, 0);
  EXPECT_EQ(0, memcmp(same.Buffer(), src.Buffer(), src.BufferSize()));

  // 90 degrees: target (x, y) takes source (8 - y, x); the column x = 8 lies outside, so
  // the top row comes back as 0 there.
  CCharCanvas quarter;
  src.RotateInto(quarter, 90);
  EXPECT_EQ(quarter.GetColor(9), 0x010203u);
  for (int y = 1; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(quarter.GetPixel(x, y), src.GetPixel(8 - y, x)) << x << "," << y;
  EXPECT_EQ(quarter.GetPixel(3, 0), 0);

  // Corners of a wide image turned by 90 fall outside and come back as 0.
  CCharCanvas wide, turned;
  Make(wide, 8, 2);
  // A mask of 0 clears every pixel before the value is ORed in, so all pixels become 5.
  wide.MaskAll(0, 5);
  wide.RotateInto(turned, 90);
  // The target keeps the source size, so width stays 8 after turning.
  EXPECT_EQ(turned.Width(), 8);
  EXPECT_EQ(turned.GetPixel(0, 0), 0);
  EXPECT_EQ(turned.GetPixel(4, 1), 5);
}

TEST(Canvas, PixelBlocksAndValueOperations) {
  CCharCanvas c;
  Make(c, 4, 4);
  const uint8_t in[6] = {0x21, 0x22, 0x23, 0x31, 0x32, 0x3F};
  // Both calls take a 3 × 2 block at (1, 1), row by row, from a tightly packed array.
  c.WritePixels(in, 1, 1, 3, 2);
  uint8_t out[6] = {};
  c.ReadPixels(out, 1, 1, 3, 2);
  EXPECT_EQ(0, memcmp(in, out, 6));

  const int table[] = {2, 9, 8};  // colour 0 -> 9, 1 -> 8, others unchanged
  // The lookup acts on the low four bits and keeps the high ones: 0x21 has low value 1, which
  // becomes 8, giving 0x28.
  c.RemapColors(0, 0, 3, 3, table);
  EXPECT_EQ(c.GetPixel(0, 0), 9);
  EXPECT_EQ(c.GetPixel(1, 1), 0x28);
  EXPECT_EQ(c.GetPixel(2, 1), 0x22);
  // Each pixel is ANDed with 15 and ORed with 0x50: 0x3F gives 0x5F.
  c.MaskAll(15, 0x50);
  EXPECT_EQ(c.GetPixel(3, 2), 0x5F);

  CCharCanvas stamp;
  Make(stamp, 2, 1);
  stamp.SetPixel(0, 0, 0x04);
  stamp.SetPixel(1, 0, 0x02);
  // Stamp pixels sharing a bit with the mask are written; (1, 3) keeps 0 → 9 → 0x59 from the steps
  // above.
  c.Overlay(stamp, 0, 3, 0x04);
  EXPECT_EQ(c.GetPixel(0, 3), 0x04);
  EXPECT_EQ(c.GetPixel(1, 3), 0x59);  // no bit of the mask: transparent

  CCharCanvas clone;
  c.CloneInto(clone);
  EXPECT_EQ(clone.BufferSize(), c.BufferSize());
  EXPECT_EQ(0, memcmp(clone.Buffer(), c.Buffer(), c.BufferSize()));

  CCharCanvas checker;
  EXPECT_EQ(c.FillChecker(2, 2, 1, 2), 0);  // 8-bit: refused
  checker.Create(4, 4, 1, 24, 0);
  // Cells of 2 × 2 alternate, starting with the first colour at (0, 0).
  EXPECT_EQ(checker.FillChecker(2, 2, 0xFF0000, 0x0000FF), 1);
  EXPECT_EQ(checker.GetPixel(1, 1), 0xFF0000);
  EXPECT_EQ(checker.GetPixel(2, 1), 0x0000FF);
  EXPECT_EQ(checker.GetPixel(3, 3), 0xFF0000);
  // Sizes that are no multiple of the cells, and a picture no taller than one band.
  for (auto [w, h, cw, chh] : {std::array{37, 23, 10, 7}, std::array{5, 3, 2, 4}, std::array{9, 20, 3, 1}}) {
    CCharCanvas odd;
    ASSERT_TRUE(odd.Create(w, h, 1, 24, 0));
    ASSERT_EQ(odd.FillChecker(cw, chh, 0x123456, 0xABCDEF), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(odd.GetPixel(x, y), ((x / cw + y / chh) & 1) ? 0xABCDEF : 0x123456)
            << w << "x" << h << " " << x << "," << y;
  }
}

TEST(Canvas, ClipboardCarriesThePackedBitmap) {
  ScopedScriptedPlatform p;
  CCharCanvas c;
  Make(c, 16, 16);
  c.SetPixel(5, 6, 0x42);
  c.SetColor(0x42, 0xABCDEF);
  // Corners are normalised to 4..8 by 5..9 inclusive, 5 × 5 pixels.
  ASSERT_EQ(c.CopyRectToClipboard(PixelRect(8, 9, 4, 5)), 1);  // normalised: 5 x 5 from (4, 5)
  CDataObject clip = p->GetClipboard();
  const Bytes* packed = clip.GetData(kFormatPackedBitmap);
  ASSERT_NE(packed, nullptr);
  // Info header, 256-entry table, and 5 rows of 5 bytes rounded up to 8, with no file header.
  EXPECT_EQ(packed->size(), 40u + 1024u + 5u * 8u);
  EXPECT_EQ(GetLE32(packed->data()), 40u);
  EXPECT_EQ(GetLE32(packed->data() + 4), 5u);

  CCharCanvas back;
  ASSERT_EQ(back.PasteFromClipboard(0), 1);
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 5);
  // Pixel (5, 6) lands at (1, 1) of the 5 × 5 paste.
  EXPECT_EQ(back.GetPixel(1, 1), 0x42);
  EXPECT_EQ(back.GetColor(0x42), 0xABCDEFu);
  EXPECT_EQ(Lit(back).size(), 1u);
  EXPECT_EQ(back.PasteFromClipboard(8), 1);  // converted to four greys
  EXPECT_EQ(back.BitCount(), 8);
  EXPECT_EQ(back.Width(), 5);
}

TEST(Canvas, MalformedBitmapsAreRefused) {
  CCharCanvas good;
  Make(good, 4, 4);
  CDataObject ok;
  // The inclusive rectangle 0..3 gives a 4 × 4 packed bitmap that each case patches.
  ASSERT_EQ(good.CopyToDataObject(ok, PixelRect(0, 0, 3, 3)), 1);
  const Bytes base = *ok.GetData(kFormatPackedBitmap);

  auto patched = [&](size_t offset, uint32_t value) {
    Bytes b = base;
    PutLE32(b.data() + offset, value);
    return b;
  };
  // Offsets 0, 4, 16 and 32 are the standard info-header fields for header size, width,
  // compression, and colours used.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", Bytes()},
      {"header only", Bytes(base.begin(), base.begin() + 40)},
      {"pixels cut off", Bytes(base.begin(), base.end() - 1)},
      {"header size", patched(0, 12)},
      {"zero width", patched(4, 0)},
      {"huge size", patched(4, 60000)},
      {"compressed", patched(16, 1)},
      {"too many colours", patched(32, 300)},
  };
  for (const auto& [name, bytes] : cases) {
    CDataObject d;
    d.SetData(kFormatPackedBitmap, bytes);
    CCharCanvas c;
    Make(c, 2, 2);
    c.SetPixel(1, 1, 7);
    // Each refusal leaves the canvas's size and pixels as they were.
    EXPECT_EQ(c.PasteFromDataObject(d, 0), 0) << name;
    EXPECT_EQ(c.Width(), 2) << name;  // unchanged
    EXPECT_EQ(c.GetPixel(1, 1), 7) << name;
  }
  CCharCanvas c;
  EXPECT_EQ(c.PasteFromDataObject(CDataObject(), 0), 0);

  // A top-down bitmap from elsewhere is turned the right way up.
  Bytes topDown = base;
  // A negative height marks top-down rows, as in the standard bitmap format.
  PutLE32(topDown.data() + 8, uint32_t(-4));
  // The first pixel byte follows the 40-byte header and the 1024-byte table.
  topDown[40 + 1024] = 9;  // first stored row = top row
  CDataObject td;
  td.SetData(kFormatPackedBitmap, topDown);
  ASSERT_EQ(c.PasteFromDataObject(td, 0), 1);
  EXPECT_EQ(c.GetPixel(0, 0), 9);
  EXPECT_EQ(c.GetPixel(0, 3), 0);
}

TEST(Canvas, DetachAndAttachHandTheBufferOver) {
  CCharCanvas a;
  Make(a, 8, 8);
  a.SetPixel(7, 7, 3);
  // The canvas gives up its buffer and reads as uncreated afterwards.
  Bytes buf = a.Detach();
  EXPECT_FALSE(a.IsCreated());
  EXPECT_EQ(a.GetPixel(0, 0), -1);
  CCharCanvas b;
  // Attach reads the size and depth back from the buffer's own headers.
  ASSERT_EQ(b.Attach(std::move(buf)), 1);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(b.Stride(), 8);
  EXPECT_EQ(b.GetPixel(7, 7), 3);
  // 20 bytes cannot hold the headers, so the buffer is refused and the old one stays.
  EXPECT_EQ(b.Attach(Bytes(20, 0)), 0);
  EXPECT_EQ(b.GetPixel(7, 7), 3);
}

}  // namespace
}  // namespace zq
