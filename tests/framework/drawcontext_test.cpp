/*
 * Checks CDrawContext drawing on a CSurface against pixel-exact expectations. Indexed and 32-bit
 * blits are compared with a per-pixel reference blit, lines and shapes with sets of expected
 * coordinates, and text with its measured box. Most tests fill a surface with kBg, draw through a
 * context, then compare whole surfaces or the set of changed pixels. Many tests first set a
 * viewport origin and a clip. A logical point lands at surface point plus origin, while
 * SetClipRect takes surface coordinates. The text tests also swap the process-wide default text
 * renderer and must restore it.
 */
#include "framework/CDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/CBitmapFont.h"

namespace zq {
namespace {

constexpr uint32_t kBg = 0x404040;
// Drawing calls take a COLORREF while surfaces hold 0xRRGGBB, so RGB(255, 0, 0) must appear as
// kRedPixel; the renderer test shows RGB(1, 2, 3) arriving as 0x010203.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr uint32_t kRedPixel = 0xFF0000;

using PointSet = std::set<std::pair<int, int>>;

// Surface pixels that differ from the background.
PointSet Changed(const CSurface& s, uint32_t bg = kBg) {
  // A sorted set of (x, y), so two results compare equal only when exactly the same pixels
  // changed, whatever order they were found in.
  PointSet out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != bg) out.insert({x, y});
  return out;
}

// A 12 x 10 picture, stored with 4 bytes of row padding that hold index 255.
struct Picture {
  // Each stored row is kStride = 16 bytes for kW = 12 pixels, leaving four padding bytes per row.
  static constexpr int kW = 12, kH = 10, kStride = 16;
  std::array<uint8_t, kStride * kH> topDown{};
  std::array<uint8_t, kStride * kH> bottomUp{};
  std::array<uint32_t, 256> table{};

  Picture() {
    // Filling with 255 first leaves every padding byte at 255 once the pixel bytes are written
    // over it.
    topDown.fill(255);
    bottomUp.fill(255);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Indices run 1..120 and are all distinct, so every source pixel has its own colour; (3,
        // 2) holds 1 + 3 + 24 = 28, and none equals 0 or the padding 255.
        uint8_t v = uint8_t(1 + x + y * kW);
        topDown[size_t(y * kStride + x)] = v;
        // Bottom-up storage keeps picture row y in stored row kH - 1 - y, so picture row 0 is the
        // last stored row.
        bottomUp[size_t((kH - 1 - y) * kStride + x)] = v;
      }
    // Distinct indices give distinct colours: index 1 is 0x010203 and index 120 is 0x78F168, all
    // within 24 bits.
    for (int i = 0; i < 256; ++i) table[size_t(i)] = uint32_t(i) * 0x010203u;
    table[255] = 0xDEADBE;  // padding: must never show
  }
  // Returns -1 outside the 12 x 10 picture, which ReferenceBlit treats as leaving the surface
  // pixel alone.
  int Index(int x, int y) const { return x < 0 || y < 0 || x >= kW || y >= kH ? -1 : topDown[size_t(y * kStride + x)]; }
  // Both views carry stride 16; the last argument tells the blit whether rows are stored
  // bottom-up.
  CIndexedImage TopDown() const { return {topDown.data(), kW, kH, kStride, false}; }
  CIndexedImage BottomUp() const { return {bottomUp.data(), kW, kH, kStride, true}; }
};

// The blit written out pixel by pixel: dst in surface coordinates.
void ReferenceBlit(CSurface& s, const CRect& dst, const Picture& pic, const CRect& src, const CRect& clip,
                   RasterOp op) {
  // Walks every destination pixel and picks its source by integer division, which floors, so each
  // source pixel covers a block of destination pixels. At zoom 3 with src (2, 1, 10, 9) and a dst
  // 24 wide, dx = 5 maps to 2 + 5 * 8 / 24 = 3.
  for (int dy = 0; dy < dst.Height(); ++dy)
    for (int dx = 0; dx < dst.Width(); ++dx) {
      int x = dst.left + dx, y = dst.top + dy;
      // Pixels outside the clip or the surface, and sources outside the picture, are skipped
      // rather than drawn in some fallback colour.
      if (!clip.PtInRect(x, y) || !s.Contains(x, y)) continue;
      int idx = pic.Index(src.left + dx * src.Width() / dst.Width(), src.top + dy * src.Height() / dst.Height());
      if (idx < 0) continue;
      uint32_t c = pic.table[size_t(idx)], d = s.Pixel(x, y);
      // Or and And combine with what is already on the surface, so the result depends on the kBg
      // fill.
      s.SetPixel(x, y, op == RasterOp::Copy ? c : op == RasterOp::Or ? (c | d) : (c & d));
    }
}

// One blit request: dst in logical coordinates, src in picture pixels.
struct BlitCase {
  CRect dst;  // logical
  CRect src;
};

TEST(DrawContextBlit, NearestNeighbourAtEveryZoom) {
  const Picture pic;
  std::vector<BlitCase> cases;
  const CRect src(2, 1, 10, 9);
  // Integer zooms scale the 8 x 8 source to 8z x 8z at (3, 4); zoom 16 reaches x = 131, still
  // inside the 150-pixel surface.
  for (int z : {1, 2, 3, 5, 8, 16})
    cases.push_back({CRect(CPoint(3, 4), CSize(src.Width() * z, src.Height() * z)), src});
  cases.push_back({CRect(0, 0, 13, 5), src});                        // uneven stretch and squeeze
  cases.push_back({CRect(1, 1, 4, 3), CRect(0, 0, 12, 10)});         // shrink
  cases.push_back({CRect(5, 5, 5 + 24, 5 + 3), CRect(4, 4, 7, 5)});  // one source row
  for (const BlitCase& c : cases) {
    for (RasterOp op : {RasterOp::Copy, RasterOp::Or, RasterOp::And}) {
      // Fresh surfaces for each case and op, so Or and And combine with kBg only.
      CSurface got(150, 150, kBg), want(150, 150, kBg);
      CDrawContext dc(got);
      dc.BlitIndexed8(c.dst, pic.TopDown(), c.src, pic.table.data(), op);
      // The reference draws in surface coordinates; with no viewport origin set they equal dst.
      ReferenceBlit(want, c.dst, pic, c.src, want.Bounds(), op);
      EXPECT_EQ(got, want) << "dst " << c.dst.Width() << "x" << c.dst.Height() << " op " << int(op);
    }
  }
  // Spot checks of the formula at zoom 3: destination (dx, dy) takes (sx + dx/3, sy + dy/3).
  CSurface s(60, 60, kBg);
  CDrawContext dc(s);
  dc.BlitIndexed8(CRect(0, 0, 24, 24), pic.TopDown(), src, pic.table.data());
  EXPECT_EQ(s.Pixel(0, 0), pic.table[size_t(pic.Index(2, 1))]);
  // (2, 2) still shows source (2, 1) because 2 * 8 / 24 floors to 0.
  EXPECT_EQ(s.Pixel(2, 2), pic.table[size_t(pic.Index(2, 1))]);
  EXPECT_EQ(s.Pixel(3, 5), pic.table[size_t(pic.Index(3, 2))]);
  // (23, 23) maps to 2 + 23 * 8 / 24 = 9 across and 1 + 7 = 8 down, the last source pixel.
  EXPECT_EQ(s.Pixel(23, 23), pic.table[size_t(pic.Index(9, 8))]);
  // Column 24 lies just past dst's exclusive right edge.
  EXPECT_EQ(s.Pixel(24, 0), kBg);
}

TEST(DrawContextBlit, ScrolledAndClippedPaintsOnlyTheClip) {
  const Picture pic;
  const CRect src(0, 0, Picture::kW, Picture::kH);
  const CRect clip(7, 9, 31, 22);
  for (int z : {1, 3, 4}) {
    for (RasterOp op : {RasterOp::Copy, RasterOp::Or, RasterOp::And}) {
      CSurface got(48, 40, kBg), want(48, 40, kBg);
      CDrawContext dc(got);
      dc.SetViewportOrg(-20, -10);  // the view is scrolled to (20, 10)
      dc.SetClipRect(clip);
      // ClipBox reports the clip in logical coordinates, surface minus origin: (7, 9) + (20, 10) =
      // (27, 19).
      EXPECT_EQ(dc.ClipBox(), CRect(27, 19, 51, 32));
      // At logical (16, 12) the picture starts at surface (-4, 2), partly off the left edge; at
      // zoom 1 the clip keeps only column 7 and rows 9 to 11.
      const CRect dst(CPoint(16, 12), CSize(Picture::kW * z, Picture::kH * z));
      dc.BlitIndexed8(dst, pic.TopDown(), src, pic.table.data(), op);
      CRect dstSurface = dst;
      // Surface = logical + viewport origin, so the reference gets dst moved by (-20, -10).
      dstSurface.Offset(-20, -10);
      ReferenceBlit(want, dstSurface, pic, src, clip, op);
      EXPECT_EQ(got, want) << "zoom " << z << " op " << int(op);
      // Checks directly, without the reference, that every changed pixel lies in the clip.
      for (const auto& [x, y] : Changed(got)) EXPECT_TRUE(clip.PtInRect(x, y)) << x << "," << y;
    }
  }
}

TEST(DrawContextBlit, BottomUpStorageAndBarePointersGiveTheSamePicture) {
  const Picture pic;
  // A 10 x 7 source stretched to 30 x 21, zoom 3 both ways, drawn four ways that must all match
  // one reference.
  const CRect src(1, 2, 11, 9), dst(2, 3, 2 + 30, 3 + 21);
  CSurface topDown(40, 30, kBg), bottomUp(40, 30, kBg), bareTop(40, 30, kBg), bareBottom(40, 30, kBg);
  CDrawContext(topDown).BlitIndexed8(dst, pic.TopDown(), src, pic.table.data());
  CDrawContext(bottomUp).BlitIndexed8(dst, pic.BottomUp(), src, pic.table.data());
  // The bare-pointer overload takes data, stride and the bottom-up flag instead of a
  // CIndexedImage.
  CDrawContext(bareTop).BlitIndexed8(dst, pic.topDown.data(), Picture::kStride, false, src, pic.table.data());
  // Bare bottom-up buffer: the pointer names picture row 0, the last stored row.
  CDrawContext(bareBottom)
      .BlitIndexed8(dst, pic.bottomUp.data() + (Picture::kH - 1) * Picture::kStride, Picture::kStride, true, src,
                    pic.table.data());
  CSurface want(40, 30, kBg);
  ReferenceBlit(want, dst, pic, src, want.Bounds(), RasterOp::Copy);
  EXPECT_EQ(topDown, want);
  EXPECT_EQ(bottomUp, want);
  EXPECT_EQ(bareTop, want);
  EXPECT_EQ(bareBottom, want);
}

TEST(DrawContextBlit, SourceOutsideTheImageLeavesTheSurfaceAlone) {
  const Picture pic;
  // One source hangs off the top-left, one off the bottom-right and one lies wholly outside the 12
  // x 10 picture. Part of the second falls on columns 12 to 15, which are padding bytes in the
  // top-down rows, so any padding colour showing fails the comparison.
  const std::vector<CRect> sources = {CRect(-2, -3, 6, 5), CRect(8, 7, 16, 14), CRect(20, 20, 24, 24)};
  for (const CRect& src : sources) {
    for (bool bottomUp : {false, true}) {
      CSurface got(40, 40, kBg), want(40, 40, kBg);
      // Horizontal and vertical scales differ, 3 and 2.
      const CRect dst(CPoint(1, 2), CSize(src.Width() * 3, src.Height() * 2));
      CDrawContext(got).BlitIndexed8(dst, bottomUp ? pic.BottomUp() : pic.TopDown(), src, pic.table.data());
      ReferenceBlit(want, dst, pic, src, want.Bounds(), RasterOp::Copy);
      EXPECT_EQ(got, want) << src.left << "," << src.top << " bottomUp " << bottomUp;
    }
  }
}

TEST(DrawContextBlit, OrThenAndOverlayShowsOpaquePixelsOverTheBank) {
  // The transparent overlay: transparent entries black for OR, white for AND.
  const uint8_t img[2] = {0, 1};  // 0 transparent, 1 opaque
  std::array<uint32_t, 256> orTable{}, andTable{};
  // Only index 1 is opaque; orTable[0] stays 0, so OR leaves transparent pixels unchanged, and
  // andTable[0] is white, so AND leaves them unchanged too.
  orTable[1] = andTable[1] = 0x123456;
  andTable[0] = 0xFFFFFF;
  CSurface s(2, 1, 0xA0B0C0);
  CDrawContext dc(s);
  dc.BlitIndexed8(CRect(0, 0, 2, 1), CIndexedImage{img, 2, 1, 2, false}, CRect(0, 0, 2, 1), orTable.data(),
                  RasterOp::Or);
  // OR with the bank: 0xA0B0C0 | 0x123456 = 0xB2B4D6.
  EXPECT_EQ(s.Pixel(1, 0), 0xA0B0C0u | 0x123456u);
  dc.BlitIndexed8(CRect(0, 0, 2, 1), CIndexedImage{img, 2, 1, 2, false}, CRect(0, 0, 2, 1), andTable.data(),
                  RasterOp::And);
  EXPECT_EQ(s.Pixel(0, 0), 0xA0B0C0u);
  // 0xB2B4D6 & 0x123456 = 0x123456: the OR set every bit of the opaque colour, so the AND leaves
  // exactly that colour whatever the bank held.
  EXPECT_EQ(s.Pixel(1, 0), 0x123456u);
}

TEST(DrawContextBlit, Blit32CopiesClipsAndHandlesOverlap) {
  CSurface src(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) src.SetPixel(x, y, uint32_t(x + 16 * y));
  CSurface dst(12, 12, kBg);
  CDrawContext dc(dst);
  // Logical x maps to surface x + 1, while the clip below is in surface coordinates.
  dc.SetViewportOrg(1, 0);
  dc.SetClipRect(CRect(0, 0, 6, 12));
  dc.Blit32(2, 3, src, CRect(-1, 4, 5, 8));  // a source rectangle reaching past the left edge
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      bool inside = x >= 4 && x < 6 && y >= 3 && y < 7;  // columns 0..1 of the source survive the clip
      // Trace: source column -1 would land at logical 2, surface 3, and is dropped. Columns 0 to 4
      // land at surface 4 to 8, and the clip's right edge 6 keeps only 4 and 5. Rows 4 to 7 land
      // at 3 to 6, so surface (4, 3) shows source (0, 4) = 64.
      EXPECT_EQ(dst.Pixel(x, y), inside ? uint32_t((x - 4) + 16 * (y - 3 + 4)) : kBg) << x << "," << y;
    }

  // The copy starts equal to src, so src stays as the untouched original.
  CSurface self = src;
  CDrawContext sdc(self);
  // Source and destination overlap, shifted by one pixel; the result must equal the original
  // shifted, so the copy may not read pixels it has already overwritten.
  sdc.Blit32(1, 1, self, CRect(0, 0, 9, 9));
  for (int y = 1; y < 10; ++y)
    for (int x = 1; x < 10; ++x) EXPECT_EQ(self.Pixel(x, y), src.Pixel(x - 1, y - 1));
  sdc.Blit32(0, 0, src, src.Bounds(), RasterOp::And);
  sdc.Blit32(0, 0, src, src.Bounds(), RasterOp::Or);
  // After the shift self(3, 3) holds src(2, 2), which the And then the Or combine with src(3, 3).
  EXPECT_EQ(self.Pixel(3, 3), (src.Pixel(2, 2) & src.Pixel(3, 3)) | src.Pixel(3, 3));
}

// ---- primitives -----------------------------------------------------------------------------

TEST(DrawContextLines, SolidLinesIncludeBothEndsAndOnePixelPerStep) {
  // Endpoint pairs cover both directions of a line, horizontal, vertical, both diagonals, shallow
  // and steep slopes, a single point and a long nearly horizontal line.
  const std::vector<std::array<int, 4>> lines = {{2, 3, 20, 3},  {20, 3, 2, 3}, {5, 1, 5, 25},  {0, 0, 10, 10},
                                                 {10, 0, 0, 10}, {1, 2, 18, 9}, {18, 9, 1, 2},  {3, 1, 7, 25},
                                                 {7, 25, 3, 1},  {6, 6, 6, 6},  {0, 28, 28, 27}};
  for (const auto& l : lines) {
    CSurface s(30, 30, kBg);
    CDrawContext dc(s);
    dc.SolidLine(l[0], l[1], l[2], l[3], kRed);
    PointSet px = Changed(s);
    EXPECT_TRUE(px.count({l[0], l[1]}) && px.count({l[2], l[3]})) << l[0] << "," << l[1];
    const int adx = std::abs(l[2] - l[0]), ady = std::abs(l[3] - l[1]);
    // A line draws one pixel per step along its longer axis plus the start: (1, 2) to (18, 9) has
    // dx 17 and dy 7, so it draws 18 pixels.
    EXPECT_EQ(int(px.size()), std::max(adx, ady) + 1);
    // One pixel per column (per row for steep lines), each next to the one before.
    std::set<int> majors;
    // As many distinct major-axis coordinates as pixels means no column, or row for steep lines,
    // holds two pixels.
    for (const auto& [x, y] : px) majors.insert(adx >= ady ? x : y);
    EXPECT_EQ(majors.size(), px.size());
    for (const auto& [x, y] : px) EXPECT_EQ(s.Pixel(x, y), kRedPixel);
    for (const auto& p : px) {
      // A single-point line has no neighbour to find, so it passes on its own.
      bool neighbour = px.size() == 1;
      for (const auto& q : px)
        if (q != p && std::abs(q.first - p.first) <= 1 && std::abs(q.second - p.second) <= 1) neighbour = true;
      EXPECT_TRUE(neighbour);
    }
    // A clipped line is the whole line cut to the clip.
    CSurface c(30, 30, kBg);
    CDrawContext cdc(c);
    // The unclipped pixels cut to the clip must equal the clipped result, so clipping may not
    // shift where the line's pixels fall.
    const CRect clip(4, 4, 13, 11);
    cdc.SetClipRect(clip);
    cdc.SolidLine(l[0], l[1], l[2], l[3], kRed);
    PointSet cut;
    for (const auto& p : px)
      if (clip.PtInRect(p.first, p.second)) cut.insert(p);
    EXPECT_EQ(Changed(c), cut);
  }
}

TEST(DrawContextLines, DottedLinesSetEveryOtherPixelFromTheStart) {
  CSurface s(30, 30, kBg);
  CDrawContext dc(s);
  // Left to right, then diagonally backwards; each line starts its dots at its first endpoint.
  dc.DottedLine(2, 5, 12, 5, kRed);
  dc.DottedLine(20, 20, 14, 14, kRed);
  PointSet want = {{2, 5}, {4, 5}, {6, 5}, {8, 5}, {10, 5}, {12, 5}, {20, 20}, {18, 18}, {16, 16}, {14, 14}};
  EXPECT_EQ(Changed(s), want);

  // Clipping keeps the phase.
  CSurface c(30, 30, kBg);
  CDrawContext cdc(c);
  cdc.SetClipRect(CRect(5, 0, 30, 30));
  cdc.DottedLine(2, 5, 12, 5, kRed);
  // The clip starts at x = 5, but the dots stay on the even columns counted from x = 2, so (5, 5)
  // stays blank and (6, 5) is drawn.
  EXPECT_EQ(Changed(c), (PointSet{{6, 5}, {8, 5}, {10, 5}, {12, 5}}));
}

// The pixels on the edge of r, with right and bottom exclusive; a rectangle one pixel wide or high
// is all edge.
PointSet Border(const CRect& r) {
  PointSet out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1) out.insert({x, y});
  return out;
}

TEST(DrawContextShapes, RectangleOutlinesStayInsideTheRectangle) {
  // A general rectangle, one pixel wide, one pixel high, and 2 x 2, where the outline covers every
  // pixel.
  for (const CRect& r : {CRect(2, 3, 9, 8), CRect(2, 3, 3, 8), CRect(2, 3, 9, 4), CRect(4, 4, 6, 6)}) {
    CSurface s(12, 12, kBg);
    CDrawContext dc(s);
    dc.Rectangle(r, kRed);
    EXPECT_EQ(Changed(s), Border(r));
  }
  CSurface s(12, 12, kBg);
  CDrawContext(s).Rectangle(CRect(5, 5, 2, 2), kRed);  // empty: nothing
  EXPECT_TRUE(Changed(s).empty());
}

TEST(DrawContextShapes, DottedRectangleDotsFollowLogicalParity) {
  const CRect r(3, 2, 14, 11);
  // These origins both keep and flip the surface parity; the dots must move with the rectangle, so
  // they follow logical (x + y) even.
  for (CPoint org : {CPoint(0, 0), CPoint(1, 0), CPoint(-3, 2)}) {
    CSurface s(24, 24, kBg);
    CDrawContext dc(s);
    dc.SetViewportOrg(org);
    dc.DottedRectangle(r, kRed);
    PointSet want;
    for (const auto& [x, y] : Border(r))
      if ((x + y) % 2 == 0) want.insert({x + org.x, y + org.y});
    EXPECT_EQ(Changed(s), want) << org.x << "," << org.y;
  }
}

TEST(DrawContextShapes, InvertingTwiceRestoresAndEachPixelFlipsOnce) {
  CSurface s(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) s.SetPixel(x, y, uint32_t(x * 0x0B0705 + y * 0x030911) & 0xFFFFFF);
  const CSurface original = s;
  CDrawContext dc(s);
  dc.InvertFrame(CRect(3, 4, 15, 12));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      bool onFrame = Border(CRect(3, 4, 15, 12)).count({x, y}) != 0;
      // Frame pixels are XORed with 0xFFFFFF exactly once; a corner flipped by both its edges
      // would come out unchanged and fail.
      EXPECT_EQ(s.Pixel(x, y), onFrame ? original.Pixel(x, y) ^ 0xFFFFFFu : original.Pixel(x, y));
    }
  dc.InvertFrame(CRect(3, 4, 15, 12));
  EXPECT_EQ(s, original);

  // A band wider than half the rectangle covers it once, like InvertRect.
  CSurface a = original, b = original;
  // Bands of 3 from opposite sides of this 4 x 3 rectangle overlap, yet every pixel must flip
  // exactly once.
  CDrawContext(a).InvertFrame(CRect(5, 5, 9, 8), 3);
  CDrawContext(b).InvertRect(CRect(5, 5, 9, 8));
  EXPECT_EQ(a, b);
  CDrawContext(b).InvertRect(CRect(5, 5, 9, 8));
  EXPECT_EQ(b, original);
}

TEST(DrawContextShapes, HatchLinesFollowLogicalDiagonals) {
  const CRect r(1, 2, 17, 13);
  struct Case {
    HatchStyle style;
    // Predicate in logical coordinates naming the pixels a style marks at spacing 4.
    std::function<bool(int, int)> on;
  };
  // The double modulo keeps (x - y) % 4 non-negative when y > x.
  const std::vector<Case> cases = {
      {HatchStyle::BackwardDiagonal, [](int x, int y) { return (x + y) % 4 == 0; }},
      {HatchStyle::ForwardDiagonal, [](int x, int y) { return ((x - y) % 4 + 4) % 4 == 0; }},
      {HatchStyle::DiagonalCross, [](int x, int y) { return (x + y) % 4 == 0 || ((x - y) % 4 + 4) % 4 == 0; }},
  };
  for (const Case& c : cases) {
    CSurface s(24, 24, kBg);
    CDrawContext dc(s);
    dc.SetViewportOrg(3, 1);
    // Drawn at viewport origin (3, 1); the expected pixels are the logical ones shifted by that
    // origin.
    dc.HatchedRect(r, kRed, 4, c.style);
    PointSet want;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (c.on(x, y)) want.insert({x + 3, y + 1});
    EXPECT_EQ(Changed(s), want) << int(c.style);
  }
}

TEST(DrawContextShapes, PolygonFillsTheRulerMarker) {
  CSurface s(24, 24, kBg);
  CDrawContext dc(s);
  // The triangle has a vertical edge at x = 14 from y 6 to 14 and its tip at (18, 10). Edges count
  // as filled, so column x covers rows 10 - (18 - x) to 10 + (18 - x), 25 pixels in all.
  const CPoint tri[3] = {{18, 10}, {14, 6}, {14, 14}};
  dc.Polygon(tri, 3, kRed);
  PointSet want;
  for (int x = 14; x <= 18; ++x)
    for (int y = 10 - (18 - x); y <= 10 + (18 - x); ++y) want.insert({x, y});
  EXPECT_EQ(Changed(s), want);
}

TEST(DrawContextShapes, TrackerFrameHasSevenPixelHandles) {
  const CRect r(20, 20, 41, 37);
  CSurface s(64, 64, kBg);
  CDrawContext dc(s);
  dc.TrackerFrame(CRect(r.right, r.bottom, r.left, r.top), true);  // dragged open backwards
  // Handles are 7 x 7 and sit outside r. Indices 0 to 3 are the corners clockwise from top-left, 4
  // to 7 the edge centres top, right, bottom, left. The top handle is centred on x = 20 + 21 / 2 =
  // 30, spanning 27 to 33.
  const std::vector<CRect> handles = {CRect(13, 13, 20, 20), CRect(41, 13, 48, 20), CRect(41, 37, 48, 44),
                                      CRect(13, 37, 20, 44), CRect(27, 13, 34, 20), CRect(41, 25, 48, 32),
                                      CRect(27, 37, 34, 44), CRect(13, 25, 20, 32)};
  // The frame drawn from the backwards rectangle must still match r, so TrackerFrame puts the
  // corners in order itself.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CDrawContext::TrackerHandleRect(r, i), handles[size_t(i)]) << i;
  // Black handles, each in a white ring; a black dotted frame whose gaps are white.
  PointSet fill, ring;
  for (const CRect& h : handles)
    for (int y = h.top; y < h.bottom; ++y)
      for (int x = h.left; x < h.right; ++x) fill.insert({x, y});
  for (CRect h : handles) {
    h.Inflate(1);
    for (const auto& p : Border(h))
      if (!fill.count(p)) ring.insert(p);
  }
  PointSet want = Border(r);
  want.insert(fill.begin(), fill.end());
  want.insert(ring.begin(), ring.end());
  EXPECT_EQ(Changed(s), want);
  for (const auto& p : want) {
    const bool dot = Border(r).count(p) && (p.first + p.second) % 2 == 0;
    // Black for handle fill and for frame pixels of even parity; white for ring pixels and the
    // frame's gaps.
    const uint32_t expected = fill.count(p) || dot ? 0u : 0xFFFFFFu;
    EXPECT_EQ(s.Pixel(p.first, p.second), expected) << p.first << "," << p.second;
  }

  // Inside handles on a small rectangle: only the corners, no overlapping edge centres.
  CSurface small(64, 64, kBg);
  CDrawContext sdc(small);
  // Only indices 0 to 3 are expected here, each filled in full together with its ring.
  sdc.TrackerFrame(CRect(10, 10, 20, 20), true, TrackerLine::Solid, TrackerHandles::Inside);
  PointSet smallWant = Border(CRect(10, 10, 20, 20));
  for (int i = 0; i < 4; ++i) {
    CRect h = CDrawContext::TrackerHandleRect(CRect(10, 10, 20, 20), i, TrackerHandles::Inside);
    h.Inflate(1);  // with its ring
    for (int y = h.top; y < h.bottom; ++y)
      for (int x = h.left; x < h.right; ++x) smallWant.insert({x, y});
  }
  EXPECT_EQ(Changed(small), smallWant);

  CSurface bare(64, 64, kBg);
  // Without handles and with a solid line, the result is just the border.
  CDrawContext(bare).TrackerFrame(r, false, TrackerLine::Solid);
  EXPECT_EQ(Changed(bare), Border(r));
}

TEST(DrawContextShapes, TrackerFramesShowOnDarkAndLightPictures) {
  struct Case {
    uint32_t background;
    COLORREF colour;
  };
  // Each colour on both a black and a white background.
  const Case cases[] = {{0x000000, RGB(0, 0, 0)},
                        {0xFFFFFF, RGB(0, 0, 0)},
                        {0x000000, RGB(255, 255, 255)},
                        {0xFFFFFF, RGB(255, 255, 255)}};
  const CRect r(10, 10, 30, 24);
  for (const Case& c : cases) {
    CSurface s(48, 48, c.background);
    CDrawContext(s).TrackerFrame(r, true, TrackerLine::Dotted, TrackerHandles::Outside, c.colour);
    // Every edge of the frame and every handle keeps pixels that stand out from the picture.
    const CRect edges[] = {CRect(r.left, r.top, r.right, r.top + 1), CRect(r.left, r.bottom - 1, r.right, r.bottom),
                           CRect(r.left, r.top, r.left + 1, r.bottom), CRect(r.right - 1, r.top, r.right, r.bottom)};
    std::vector<CRect> parts(std::begin(edges), std::end(edges));
    for (int i = 0; i < 8; ++i) {
      CRect ring = CDrawContext::TrackerHandleRect(r, i);
      ring.Inflate(1);
      parts.push_back(ring);
    }
    for (const CRect& part : parts) {
      int visible = 0;
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) visible += s.Pixel(x, y) != c.background;
      // At least a third of each edge and of each ringed handle must differ from the background,
      // so the frame stays visible whatever it is drawn on.
      EXPECT_GE(visible * 3, part.Width() * part.Height())
          << std::hex << c.background << " on " << c.colour << ": " << std::dec << part.left << "," << part.top << " "
          << part.Width() << "x" << part.Height();
    }
  }
}

// ---- clip ---------------------------------------------------------------------------------

TEST(DrawContextClip, NothingIsDrawnOutsideTheClip) {
  const Picture pic;
  // A green source for Blit32, distinct from kBg and kRed.
  CSurface other(30, 30, 0x00FF00);
  const std::vector<std::pair<const char*, std::function<void(CDrawContext&)>>> ops = {
      {"FillRect", [](CDrawContext& dc) { dc.FillRect(CRect(-50, -50, 200, 200), kRed); }},
      {"SolidLine", [](CDrawContext& dc) { dc.SolidLine(-40, -30, 90, 80, kRed); }},
      {"SolidLine long", [](CDrawContext& dc) { dc.SolidLine(-100000, 20, 100000, 20, kRed); }},
      {"DottedLine", [](CDrawContext& dc) { dc.DottedLine(0, 40, 40, 0, kRed); }},
      {"Rectangle", [](CDrawContext& dc) { dc.Rectangle(CRect(10, 12, 40, 30), kRed); }},
      {"DottedRectangle", [](CDrawContext& dc) { dc.DottedRectangle(CRect(10, 12, 40, 30), kRed); }},
      {"InvertRect", [](CDrawContext& dc) { dc.InvertRect(CRect(0, 0, 80, 80)); }},
      {"InvertFrame", [](CDrawContext& dc) { dc.InvertFrame(CRect(10, 12, 40, 30), 2); }},
      {"HatchedRect", [](CDrawContext& dc) { dc.HatchedRect(CRect(0, 0, 80, 80), kRed, 3); }},
      {"Polygon",
       [](CDrawContext& dc) {
         const CPoint p[3] = {{-20, -20}, {90, 30}, {20, 90}};
         dc.Polygon(p, 3, kRed);
       }},
      {"TrackerFrame", [](CDrawContext& dc) { dc.TrackerFrame(CRect(15, 16, 35, 30), true); }},
      {"BlitIndexed8",
       [&pic](CDrawContext& dc) {
         dc.BlitIndexed8(CRect(0, 0, 96, 80), pic.TopDown(), CRect(0, 0, 12, 10), pic.table.data());
       }},
      {"BlitIndexed8 bare",
       [&pic](CDrawContext& dc) {
         dc.BlitIndexed8(CRect(0, 0, 96, 80), pic.topDown.data(), Picture::kStride, false, CRect(0, 0, 12, 10),
                         pic.table.data(), RasterOp::Or);
       }},
      {"Blit32", [&other](CDrawContext& dc) { dc.Blit32(5, 5, other); }},
      {"DrawText", [](CDrawContext& dc) { dc.DrawText(12, 14, "Hello, world", kRed, RGB(0, 0, 255)); }},
      {"DrawTextInRect",
       [](CDrawContext& dc) { dc.DrawTextInRect(CRect(0, 0, 60, 50), "WWWWWWWWWWWW", kRed, DT_CENTER | DT_VCENTER); }},
      {"SetPixel",
       [](CDrawContext& dc) {
         for (int i = 0; i < 60; ++i) dc.SetPixel(i, i, kRed);
       }},
  };
  const CRect clip(14, 15, 33, 27);  // surface coordinates
  for (const auto& [name, draw] : ops) {
    CSurface s(48, 48, kBg);
    CDrawContext dc(s);
    // A viewport origin is set too, so a clip applied in the wrong coordinate space would leak.
    dc.SetViewportOrg(4, 3);
    dc.SetClipRect(clip);
    draw(dc);
    PointSet px = Changed(s);
    // Each call must draw something, so an operation that draws nothing cannot pass the in-clip
    // check trivially.
    EXPECT_FALSE(px.empty()) << name;
    for (const auto& [x, y] : px) EXPECT_TRUE(clip.PtInRect(x, y)) << name << " at " << x << "," << y;
  }
}

TEST(DrawContextClip, ClipBoxIsLogicalAndNarrows) {
  // Changed(s, 0) below compares against 0, the value this test takes the unfilled surface to
  // hold.
  CSurface s(100, 80);
  CDrawContext dc(s);
  EXPECT_EQ(dc.ClipBox(), CRect(0, 0, 100, 80));
  dc.SetViewportOrg(-256, -40);
  // ClipBox = surface clip minus origin: (0, 0) + (256, 40).
  EXPECT_EQ(dc.ClipBox(), CRect(256, 40, 356, 120));
  dc.SetClipRect(CRect(-10, 10, 50, 500));  // cut to the surface
  // SetClipRect takes surface coordinates and is cut to the 100 x 80 surface.
  EXPECT_EQ(dc.SurfaceClip(), CRect(0, 10, 50, 80));
  EXPECT_EQ(dc.ClipBox(), CRect(256, 50, 306, 120));
  // IntersectClipRect takes logical coordinates and can only narrow: (256, 50, 306, 120) and (300,
  // 0, 400, 60) leave (300, 50, 306, 60).
  dc.IntersectClipRect(CRect(300, 0, 400, 60));
  EXPECT_EQ(dc.ClipBox(), CRect(300, 50, 306, 60));
  dc.IntersectClipRect(CRect(0, 0, 10, 10));
  EXPECT_TRUE(dc.ClipBox().IsEmpty());
  // With an empty clip even a fill covering the whole surface changes nothing.
  dc.FillRect(CRect(-1000, -1000, 1000, 1000), kRed);
  EXPECT_TRUE(Changed(s, 0).empty());
  // ResetClip restores the whole surface, whatever narrowing came before.
  dc.ResetClip();
  EXPECT_EQ(dc.SurfaceClip(), s.Bounds());
}

// ---- text ---------------------------------------------------------------------------------

TEST(DrawContextText, TextStaysInsideItsMeasuredBox) {
  CSurface s(80, 40, kBg);
  CDrawContext dc(s);
  // With this origin, logical (10, 5) lands at surface (7, 7).
  dc.SetViewportOrg(-3, 2);
  const CSize size = dc.MeasureText("Ag1f");
  // One cell per character, one line high.
  EXPECT_EQ(size, CSize(4 * CBitmapFont::kCellWidth, CBitmapFont::kCellHeight));
  dc.DrawText(10, 5, "Ag1f", kRed);
  PointSet px = Changed(s);
  // More than 20 lit pixels, so the glyphs are really drawn.
  EXPECT_GT(px.size(), 20u);
  const CRect box(CPoint(7, 7), size);
  for (const auto& [x, y] : px) {
    EXPECT_TRUE(box.PtInRect(x, y)) << x << "," << y;
    // Without a background colour only glyph pixels change, all in the text colour.
    EXPECT_EQ(s.Pixel(x, y), kRedPixel);
  }
  // The descender of "g" reaches the row below the baseline.
  bool descender = false;
  // Surface row 14 is row 7 of the box, the row the descender must reach.
  for (const auto& [x, y] : px) descender |= y == 7 + 7;
  EXPECT_TRUE(descender);

  CSurface bg(80, 40, kBg);
  CDrawContext bdc(bg);
  // With a background colour every pixel of the measured box is painted, blue 0x0000FF or text
  // red, and nothing outside it changes.
  bdc.DrawText(2, 2, "x y", kRed, RGB(0, 0, 255));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      bool in = CRect(CPoint(2, 2), bdc.MeasureText("x y")).PtInRect(x, y);
      uint32_t p = bg.Pixel(x, y);
      EXPECT_TRUE(in ? (p == 0x0000FFu || p == kRedPixel) : p == kBg) << x << "," << y;
    }
}

TEST(DrawContextText, MeasuresLinesAndNonAsciiCharacters) {
  CBitmapFont font;
  EXPECT_EQ(font.MeasureText(""), CSize(0, 9));
  EXPECT_EQ(font.MeasureText("ab"), CSize(12, 9));
  // Two UTF-8 characters of three bytes each measure as two cells, 12 wide, not six.
  EXPECT_EQ(font.MeasureText("無題"), CSize(12, 9));  // one box each
  // Width is the widest line, 3 x 6 = 18; two lines are 18 high.
  EXPECT_EQ(font.MeasureText("a\nbcd"), CSize(18, 18));
  // \r adds nothing and the tab takes one cell, so both lines are 12 wide.
  EXPECT_EQ(font.MeasureText("ab\r\n\tc"), CSize(12, 18));
  CBitmapFont big(2);
  // Scale 2 doubles the 6 x 9 cell and the line height.
  EXPECT_EQ(big.MeasureText("ab"), CSize(24, 18));
  EXPECT_EQ(big.LineHeight(), 18);
}

TEST(DrawContextText, GlyphTableHasADistinctShapeForEveryCharacter) {
  std::set<std::array<uint8_t, 8>> shapes;
  // Printable ASCII other than space.
  for (uint32_t c = 33; c < 127; ++c) {
    std::array<uint8_t, 8> g{};
    std::copy_n(CBitmapFont::GlyphRows(c), 8, g.begin());
    EXPECT_NE(g, (std::array<uint8_t, 8>{})) << char(c);
    // Glyph rows use only their low five bits.
    for (uint8_t row : g) EXPECT_EQ(row & ~0x1F, 0) << char(c);
    EXPECT_TRUE(shapes.insert(g).second) << "glyph of '" << char(c) << "' repeats another";
  }
  // DEL and U+FFFD draw the same glyph.
  EXPECT_EQ(CBitmapFont::GlyphRows(0x7F), CBitmapFont::GlyphRows(0xFFFD));  // the box
  EXPECT_EQ(CBitmapFont::GlyphRows('\t'), CBitmapFont::GlyphRows(' '));
}

TEST(DrawContextText, CentredTextAndTheInstalledRenderer) {
  CSurface s(40, 20, kBg);
  CDrawContext dc(s);
  // (40 - 6) / 2 = 17 across and (20 - 9) / 2 = 5 down, so the X's cell is (17, 5, 23, 14).
  dc.DrawTextInRect(CRect(0, 0, 40, 20), "X", kRed, DT_CENTER | DT_VCENTER);
  PointSet px = Changed(s);
  ASSERT_FALSE(px.empty());
  const CRect box(17, 5, 23, 14);
  for (const auto& [x, y] : px) EXPECT_TRUE(box.PtInRect(x, y)) << x << "," << y;

  // Fields are mutable because the renderer interface's methods are const.
  struct Recorder : ITextRenderer {
    mutable std::vector<std::string> drawn;
    mutable uint32_t pixel = 0;
    mutable CPoint at;
    CSize MeasureText(std::string_view t) const override { return CSize(int(t.size()), 1); }
    int LineHeight() const override { return 1; }
    void DrawText(CSurface&, int x, int y, std::string_view t, uint32_t p, const CRect&) const override {
      drawn.emplace_back(t);
      pixel = p;
      at = CPoint(x, y);
    }
  } recorder;
  // The default renderer is shared by every context, so it is cleared right after the draw to keep
  // later tests on the bitmap font.
  SetDefaultTextRenderer(&recorder);
  CDrawContext rdc(s);
  rdc.SetViewportOrg(5, 6);
  rdc.DrawText(1, 2, "hi", RGB(1, 2, 3));
  SetDefaultTextRenderer(nullptr);
  EXPECT_EQ(recorder.drawn, std::vector<std::string>{"hi"});
  EXPECT_EQ(recorder.pixel, 0x010203u);
  // The renderer gets surface coordinates: (1, 2) plus origin (5, 6).
  EXPECT_EQ(recorder.at, CPoint(6, 8));
  // Once the default is cleared this context measures with the bitmap font again, 3 x 6 = 18 wide,
  // so the renderer is looked up at call time.
  EXPECT_EQ(rdc.MeasureText("abc"), CSize(18, 9));  // back to the bitmap font
}

}  // namespace
}  // namespace zq
