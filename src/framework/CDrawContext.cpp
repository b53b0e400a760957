/*
 * Turns drawing calls given in logical coordinates into writes on the 32-bit rows of a CSurface.
 * Each public method shifts its input by the viewport origin m_org, converts COLORREF to a surface
 * pixel, and hands the work to surface-coordinate helpers that cut it to m_clip, so no write lands
 * outside the clip. The tracker methods build on the rectangle, fill and text methods. Both
 * indexed blits funnel into one core that maps destination pixels to source pixels by exact
 * integer stepping and keeps its per-row working buffers in a thread_local scratch that is reused
 * across calls.
 */
#include "framework/CDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zq {

namespace {

// Rounds the quotient up, where C++ division truncates toward zero; a negative a is negated first.
// For example, CeilDiv(7, 2) = 4 and CeilDiv(-7, 2) = -(7 / 2) = -3.
inline int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}
// Rounds the quotient down, so FloorDiv(-7, 2) = -((7 + 1) / 2) = -4, while plain -7 / 2 would
// give -3.
inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// The % operator keeps the sign of a, so a negative remainder is moved into [0, m); for example, a
// = -3 with m = 8 gives 5.
inline int PositiveMod(int64_t a, int m) {
  int r = int(a % m);
  return r < 0 ? r + m : r;
}

// For the nearest-neighbour mapping sample(d) = s0 + floor(d * sLen / dLen), d in [0, dLen):
// the range [first, last) of d whose sample lies in [lo, hi).
void SampleRange(int64_t s0, int64_t sLen, int64_t dLen, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  // floor(d * sLen / dLen) >= a holds exactly when d * sLen >= a * dLen, that is, when d >= ceil(a
  // * dLen / sLen).
  int64_t a = lo - s0;  // need floor(d * sLen / dLen) >= a
  // floor(...) < b holds exactly when d < b * dLen / sLen, so the first d that fails is ceil(b *
  // dLen / sLen). For example, s0 = 0, sLen = 3, dLen = 6, lo = 1, hi = 2 gives [2, 4): columns 2
  // and 3 both sample pixel 1.
  int64_t b = hi - s0;  // need floor(d * sLen / dLen) < b
  // A bound at or below the span start excludes no d at all (for lo) or every d (for hi), which is
  // why those cases skip the division.
  first = a <= 0 ? 0 : CeilDiv(a * dLen, sLen);
  last = b <= 0 ? 0 : CeilDiv(b * dLen, sLen);
  // Bounds past either end of the destination are pulled back into [0, dLen], so first >= last
  // means no column has a source pixel.
  first = std::clamp<int64_t>(first, 0, dLen);
  last = std::clamp<int64_t>(last, 0, dLen);
}

// Reused scratch rows of the indexed blit (one UI thread; no allocation per paint).
struct BlitScratch {
  // Built once per blit from the horizontal step and read for every destination row.
  std::vector<int32_t> xmap;  // source x (relative to the span start) per visible column
  std::vector<int32_t> runs;  // pairs: source offset, length
  std::vector<uint32_t> line;
};
// Each thread gets its own scratch; the vectors keep their capacity between calls, so later paints
// of the same size do not reallocate.
BlitScratch& Scratch() {
  thread_local BlitScratch scratch;
  return scratch;
}

// Returns the position just past the run, so calls can be chained along a row.
inline uint32_t* FillRun(uint32_t* o, uint32_t c, int len) {
  for (int k = 0; k < len; ++k) o[k] = c;
  return o + len;
}

// Because K is a compile-time constant, the inner fill has a fixed length the compiler can unroll.
template <int K>
uint32_t* ExpandFixed(uint32_t* __restrict o, const uint8_t* __restrict s, int count,
                      const uint32_t* __restrict table) {
  for (int j = 0; j < count; ++j, o += K) {
    const uint32_t c = table[s[j]];
    for (int k = 0; k < K; ++k) o[k] = c;
  }
  return o;
}

// Source pixels s[0..count) each written `zoom` times.
uint32_t* ExpandRuns(uint32_t* o, const uint8_t* s, int count, int zoom, const uint32_t* table) {
  // Zooms of 2 to 8 get a fixed-length expansion. Any other count, including the uniform zooms up
  // to 16 that the blit accepts, takes the generic loop.
  switch (zoom) {
    case 2: return ExpandFixed<2>(o, s, count, table);
    case 3: return ExpandFixed<3>(o, s, count, table);
    case 4: return ExpandFixed<4>(o, s, count, table);
    case 5: return ExpandFixed<5>(o, s, count, table);
    case 6: return ExpandFixed<6>(o, s, count, table);
    case 7: return ExpandFixed<7>(o, s, count, table);
    case 8: return ExpandFixed<8>(o, s, count, table);
    default:
      for (int j = 0; j < count; ++j) o = FillRun(o, table[s[j]], zoom);
      return o;
  }
}

// OR / AND of a row, four pixels at a time (the default optimisation level does not vectorise
// loops of unknown length).
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

// The memcpy loads and stores move four pixels as one vector without needing aligned pointers. The
// tail loop handles the n % 4 pixels left over.
template <bool kOr>
void CombineRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Pixels4 d, s;
    std::memcpy(&d, dst + i, sizeof d);
    std::memcpy(&s, src + i, sizeof s);
    d = kOr ? (d | s) : (d & s);
    std::memcpy(dst + i, &d, sizeof d);
  }
  for (; i < n; ++i) dst[i] = kOr ? (dst[i] | src[i]) : (dst[i] & src[i]);
}
void OrRow(uint32_t* dst, const uint32_t* src, int n) { CombineRow<true>(dst, src, n); }
void AndRow(uint32_t* dst, const uint32_t* src, int n) { CombineRow<false>(dst, src, n); }

}  // namespace

// The clip starts as the whole surface.
CDrawContext::CDrawContext(CSurface& surface) : m_surface(&surface), m_clip(surface.Bounds()) {}

// Cutting to the surface bounds is what lets the helpers index rows and columns inside the clip
// without a further bounds check.
void CDrawContext::SetClipRect(const CRect& surfaceRect) { m_clip = Intersection(surfaceRect, m_surface->Bounds()); }

// Intersects, so this can only shrink the current clip.
void CDrawContext::IntersectClipRect(const CRect& logicalRect) { m_clip.Intersect(LogicalToSurface(logicalRect)); }

void CDrawContext::ResetClip() { m_clip = m_surface->Bounds(); }

void CDrawContext::SetPixel(int x, int y, COLORREF colour) {
  CPoint p = LogicalToSurface(CPoint(x, y));
  if (m_clip.PtInRect(p)) m_surface->Row(p.y)[p.x] = ColorRefToPixel(colour);
}

// Reads through Pixel() without consulting the clip, so pixels outside the clip can still be read.
COLORREF CDrawContext::GetPixel(int x, int y) const {
  CPoint p = LogicalToSurface(CPoint(x, y));
  return PixelToColorRef(m_surface->Pixel(p.x, p.y));
}

// ---- fills --------------------------------------------------------------------------------

void CDrawContext::FillSurfaceRect(CRect r, uint32_t pixel) {
  // The rectangle is cut to the clip first; when nothing remains, nothing is written.
  if (!r.Intersect(m_clip)) return;
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(m_surface->Row(y) + r.left, r.Width(), pixel);
}

void CDrawContext::XorSurfaceRect(CRect r) {
  if (!r.Intersect(m_clip)) return;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* p = m_surface->Row(y) + r.left;
    // Flips only the low 24 colour bits and leaves the top byte as it was.
    for (int i = 0, n = r.Width(); i < n; ++i) p[i] ^= 0xFFFFFFu;
  }
}

void CDrawContext::FillRect(const CRect& rect, COLORREF colour) {
  FillSurfaceRect(LogicalToSurface(rect), ColorRefToPixel(colour));
}

void CDrawContext::InvertRect(const CRect& rect) { XorSurfaceRect(LogicalToSurface(rect)); }

void CDrawContext::InvertFrame(const CRect& rect, int thickness) {
  CRect r = LogicalToSurface(rect);
  // An empty rectangle or a non-positive thickness draws nothing.
  if (r.IsEmpty() || thickness <= 0) return;
  // Each pixel of the band exactly once, also when the band covers the whole rectangle.
  int t = thickness;
  // The bottom band starts no higher than the top band's end, so XOR never hits a row twice, which
  // would cancel it. For example, height 5 with t = 3: rows 0-2 on top, rows 3-4 at the bottom,
  // and no side bands.
  int topEnd = std::min(r.top + t, r.bottom);
  int bottomStart = std::max(r.bottom - t, topEnd);
  XorSurfaceRect(CRect(r.left, r.top, r.right, topEnd));
  XorSurfaceRect(CRect(r.left, bottomStart, r.right, r.bottom));
  // Side bands cover only the rows between the two horizontal bands; their columns are split the
  // same way as the rows.
  if (topEnd < bottomStart) {
    int leftEnd = std::min(r.left + t, r.right);
    int rightStart = std::max(r.right - t, leftEnd);
    XorSurfaceRect(CRect(r.left, topEnd, leftEnd, bottomStart));
    XorSurfaceRect(CRect(rightStart, topEnd, r.right, bottomStart));
  }
}

void CDrawContext::HatchedRect(const CRect& rect, COLORREF colour, int spacing, HatchStyle style) {
  CRect r = LogicalToSurface(rect);
  if (!r.Intersect(m_clip)) return;
  // A spacing below 1 is treated as 1, which colours every pixel on the selected diagonals.
  if (spacing < 1) spacing = 1;
  const uint32_t pixel = ColorRefToPixel(colour);
  const bool back = style != HatchStyle::ForwardDiagonal;
  const bool fwd = style != HatchStyle::BackwardDiagonal;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = m_surface->Row(y);
    // The diagonals are found in logical coordinates, so the pattern stays fixed to logical (0, 0)
    // when the origin scrolls.
    int64_t ly = int64_t(y) - m_org.y;
    int64_t lx0 = int64_t(r.left) - m_org.x;
    if (back) {  // "/": logical x + y a multiple of spacing
      // This is the first offset k from r.left with lx0 + k + ly ≡ 0 (mod spacing). For example,
      // spacing 8, lx0 = 3, ly = 2 gives k = PositiveMod(-5, 8) = 3, so logical x 6 plus y 2 makes
      // 8.
      int x = r.left + PositiveMod(-(lx0 + ly), spacing);
      for (; x < r.right; x += spacing) row[x] = pixel;
    }
    if (fwd) {  // "\": logical x - y a multiple of spacing
      int x = r.left + PositiveMod(-(lx0 - ly), spacing);
      for (; x < r.right; x += spacing) row[x] = pixel;
    }
  }
}

// ---- lines --------------------------------------------------------------------------------

void CDrawContext::HLine(int x1, int x2, int y, uint32_t pixel) {
  // A row outside the clip draws nothing; the x ends are then clamped to the inclusive clip
  // columns.
  if (y < m_clip.top || y >= m_clip.bottom) return;
  x1 = std::max(x1, m_clip.left);
  x2 = std::min(x2, m_clip.right - 1);
  // The span can be empty after clamping, for example when the whole line lies left of the clip.
  if (x1 <= x2) std::fill_n(m_surface->Row(y) + x1, x2 - x1 + 1, pixel);
}

void CDrawContext::VLine(int x, int y1, int y2, uint32_t pixel) {
  if (x < m_clip.left || x >= m_clip.right) return;
  y1 = std::max(y1, m_clip.top);
  y2 = std::min(y2, m_clip.bottom - 1);
  // After clamping, y1 > y2 simply leaves the loop empty.
  for (int y = y1; y <= y2; ++y) m_surface->Row(y)[x] = pixel;
}

void CDrawContext::Line(int x1, int y1, int x2, int y2, uint32_t pixel, bool dotted) {
  if (m_clip.IsEmpty()) return;
  // Only solid axis-aligned lines take the fast spans; dotted ones must keep the dot phase counted
  // from the first point, so they go through the stepping below.
  if (!dotted && y1 == y2) return HLine(std::min(x1, x2), std::max(x1, x2), y1, pixel);
  if (!dotted && x1 == x2) return VLine(x1, std::min(y1, y2), std::max(y1, y2), pixel);

  // Step i = 0..n along the major axis; the minor coordinate is the rounded exact line, so a
  // clipped line touches the same pixels as the whole one, and only the steps that can lie
  // inside the clip are walked.
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  // Differences are taken in 64 bits because the distance between two extreme int coordinates does
  // not fit in int.
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // Ties go to x, so an exact 45-degree line steps along x.
  const bool xMajor = adx >= ady;
  const int64_t n = xMajor ? adx : ady;  // steps
  const int64_t m = xMajor ? ady : adx;  // minor travel
  const int major0 = xMajor ? x1 : y1;
  const int minor0 = xMajor ? y1 : x1;
  const int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
  const int lo = xMajor ? m_clip.left : m_clip.top, hi = xMajor ? m_clip.right : m_clip.bottom;

  // Steps whose major coordinate lies in [lo, hi).
  int64_t i0, i1;
  // For increasing major, major0 + i lies in [lo, hi - 1] when i lies in [lo - major0, hi - 1 -
  // major0]. Both ends are also cut to the line's own steps 0..n, and i0 > i1 means no step is
  // visible.
  if (smaj > 0) {
    i0 = std::max<int64_t>(0, int64_t(lo) - major0);
    i1 = std::min<int64_t>(n, int64_t(hi) - 1 - major0);
  } else {
    // For decreasing major, major0 - i lies in [lo, hi - 1] when i lies in [major0 - (hi - 1),
    // major0 - lo].
    i0 = std::max<int64_t>(0, int64_t(major0) - (hi - 1));
    i1 = std::min<int64_t>(n, int64_t(major0) - lo);
  }
  // Dots fall on even steps counted from the first point, so an odd first visible step moves on to
  // the next even one.
  if (dotted && (i0 & 1)) ++i0;
  const int64_t step = dotted ? 2 : 1;
  for (int64_t i = i0; i <= i1; i += step) {
    // floor((2im + n) / 2n) = floor(im / n + 1/2) is i * m / n rounded, with halves rounding up.
    // For example, m = 1, n = 2, i = 1 gives floor(4 / 4) = 1. n = 0 only when both end points
    // coincide.
    int64_t minorOff = n == 0 ? 0 : FloorDiv(2 * i * m + n, 2 * n);
    int64_t a = major0 + smaj * i;
    int64_t b = minor0 + smin * minorOff;
    int64_t x = xMajor ? a : b, y = xMajor ? b : a;
    // Only the major axis was limited by the step range, so the minor coordinate is still tested
    // against the clip here.
    if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom) m_surface->Row(int(y))[x] = pixel;
  }
}

void CDrawContext::SolidLine(int x1, int y1, int x2, int y2, COLORREF colour) {
  CPoint a = LogicalToSurface(CPoint(x1, y1)), b = LogicalToSurface(CPoint(x2, y2));
  Line(a.x, a.y, b.x, b.y, ColorRefToPixel(colour), false);
}

void CDrawContext::DottedLine(int x1, int y1, int x2, int y2, COLORREF colour) {
  CPoint a = LogicalToSurface(CPoint(x1, y1)), b = LogicalToSurface(CPoint(x2, y2));
  Line(a.x, a.y, b.x, b.y, ColorRefToPixel(colour), true);
}

void CDrawContext::Rectangle(const CRect& rect, COLORREF colour) {
  CRect r = LogicalToSurface(rect);
  // Right and bottom are exclusive, so the outline lies on the last column and row inside the
  // rectangle.
  if (r.IsEmpty()) return;
  const uint32_t pixel = ColorRefToPixel(colour);
  HLine(r.left, r.right - 1, r.top, pixel);
  // The height and width tests keep a one-pixel-tall or one-pixel-wide rectangle from drawing the
  // same row or column twice.
  if (r.Height() > 1) HLine(r.left, r.right - 1, r.bottom - 1, pixel);
  if (r.Height() > 2) {
    VLine(r.left, r.top + 1, r.bottom - 2, pixel);
    if (r.Width() > 1) VLine(r.right - 1, r.top + 1, r.bottom - 2, pixel);
  }
}

void CDrawContext::DottedRectangle(const CRect& rect, COLORREF colour) {
  CRect r = LogicalToSurface(rect);
  if (r.IsEmpty()) return;
  const uint32_t pixel = ColorRefToPixel(colour);
  // Dots where logical x + y is even: surface x + y has the parity of the origin's sum.
  const int parity = PositiveMod(int64_t(m_org.x) + m_org.y, 2);
  auto hline = [&](int y) {
    if (y < m_clip.top || y >= m_clip.bottom) return;
    int x0 = std::max(r.left, m_clip.left), x1 = std::min(r.right, m_clip.right);
    // The first column is moved forward by one when its x + y has the wrong parity; after that,
    // every second pixel matches.
    if (PositiveMod(int64_t(x0) + y, 2) != parity) ++x0;
    uint32_t* row = m_surface->Row(y);
    for (int x = x0; x < x1; x += 2) row[x] = pixel;
  };
  auto vline = [&](int x, int y0, int y1) {  // y1 exclusive
    if (x < m_clip.left || x >= m_clip.right) return;
    y0 = std::max(y0, m_clip.top);
    y1 = std::min(y1, m_clip.bottom);
    if (PositiveMod(int64_t(x) + y0, 2) != parity) ++y0;
    for (int y = y0; y < y1; y += 2) m_surface->Row(y)[x] = pixel;
  };
  hline(r.top);
  if (r.Height() > 1) hline(r.bottom - 1);
  if (r.Height() > 2) {
    // The sides span the rows between the top and bottom lines; here y1 is exclusive.
    vline(r.left, r.top + 1, r.bottom - 1);
    if (r.Width() > 1) vline(r.right - 1, r.top + 1, r.bottom - 1);
  }
}

void CDrawContext::Polygon(const CPoint* points, int count, COLORREF colour) {
  // A null or empty point list draws nothing.
  if (!points || count <= 0) return;
  const uint32_t pixel = ColorRefToPixel(colour);
  std::vector<CPoint> p(static_cast<size_t>(count));
  int minY = INT32_MAX, maxY = INT32_MIN;
  for (int i = 0; i < count; ++i) {
    p[size_t(i)] = LogicalToSurface(points[i]);
    minY = std::min(minY, p[size_t(i)].y);
    maxY = std::max(maxY, p[size_t(i)].y);
  }
  // Interior, with the points at pixel centres: on each row, the pixels between pairs of edge
  // crossings (even-odd rule; an edge takes its upper end and leaves its lower one).
  minY = std::max(minY, m_clip.top);
  // Only the rows inside both the polygon's height and the clip are scanned; the loop below is
  // empty when they do not overlap.
  maxY = std::min(maxY, m_clip.bottom - 1);
  std::vector<double> xs;
  for (int y = minY; y <= maxY; ++y) {
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const CPoint& a = p[size_t(i)];
      const CPoint& b = p[size_t((i + 1) % count)];
      // Each edge counts on rows y with its upper end <= y < its lower end. This counts a shared
      // vertex consistently and leaves out horizontal edges, which also keeps b.y - a.y from being
      // zero.
      if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
        xs.push_back(a.x + double(y - a.y) * double(b.x - a.x) / double(b.y - a.y));
    }
    // Sorted crossings pair up as entry and exit under the even-odd rule.
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixel centres from ceil of the entry to floor of the exit are inside. For example,
      // crossings at 2.5 and 6.0 fill x 3 to 6, cut to the clip.
      double from = std::max(std::ceil(xs[k]), double(m_clip.left));
      double to = std::min(std::floor(xs[k + 1]), double(m_clip.right - 1));
      if (from <= to) HLine(int(from), int(to), y, pixel);
    }
  }
  // Outline.
  for (int i = 0; i < count; ++i) {
    const CPoint& a = p[size_t(i)];
    const CPoint& b = p[size_t((i + 1) % count)];
    // The outline goes over the fill, so the edge pixels the fill leaves out are still drawn.
    Line(a.x, a.y, b.x, b.y, pixel, false);
  }
}

// ---- tracker ------------------------------------------------------------------------------

CRect CDrawContext::TrackerHandleRect(const CRect& rect, int handle, TrackerHandles where) {
  // A rectangle given with swapped corners gives the same handles as its normalized form.
  const CRect r = rect.Normalized();
  const int s = kTrackerHandleSize;
  const bool out = where == TrackerHandles::Outside;
  // Outside handles sit just past the edges; inside handles sit flush against them.
  const int xl = out ? r.left - s : r.left;
  const int xr = out ? r.right : r.right - s;
  // This centres the handle on the edge. For example, width 20 with s = 7 gives left + 10 - 3, a
  // handle covering columns left + 7 to left + 13.
  const int xc = r.left + r.Width() / 2 - s / 2;
  const int yt = out ? r.top - s : r.top;
  const int yb = out ? r.bottom : r.bottom - s;
  const int yc = r.top + r.Height() / 2 - s / 2;
  // Maps handle indices, in the header's order, to a column and row of the 3 x 3 grid (0 left or
  // top, 1 centre, 2 right or bottom).
  static const struct { int col, row; } kPos[8] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
  // An index outside 0..7 gives a default-constructed CRect.
  if (handle < 0 || handle > 7) return CRect();
  const int cols[3] = {xl, xc, xr}, rows[3] = {yt, yc, yb};
  return CRect(CPoint(cols[kPos[handle].col], rows[kPos[handle].row]), CSize(s, s));
}

COLORREF CDrawContext::ContrastColour(COLORREF colour) {
  // The integer weights are the Rec. 601 luma coefficients in thousandths. For example, pure blue
  // gives 114 * 255 / 1000 = 29, which is below 128, so the result is white.
  const int luma = (299 * GetRValue(colour) + 587 * GetGValue(colour) + 114 * GetBValue(colour)) / 1000;
  return luma < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void CDrawContext::TrackerFrame(const CRect& rect, bool withHandles, TrackerLine line, TrackerHandles where,
                                COLORREF colour) {
  const CRect r = rect.Normalized();
  // Two tones, so that the frame shows on dark and on light pictures alike: the dotted line's
  // gaps and a ring round every handle take the contrasting colour.
  const COLORREF contrast = ContrastColour(colour);
  // TrackerLine::None draws no line. For a dotted line, a solid contrasting outline goes down
  // first and the dots go over it, so the gaps show the contrast colour.
  auto drawLine = [&] {
    if (line == TrackerLine::Solid) Rectangle(r, colour);
    if (line == TrackerLine::Dotted) {
      Rectangle(r, contrast);
      DottedRectangle(r, colour);
    }
  };
  if (!withHandles) {
    drawLine();
    return;
  }
  std::vector<CRect> handles;
  CRect corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i] = TrackerHandleRect(r, i, where);
    handles.push_back(corners[i]);
  }
  // Edge centres, when they clear the corner handles on both sides of their edge.
  static const int kNeighbours[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  // Handle i checks the two corners sharing its edge: top checks 0 and 1, right checks 1 and 2,
  // bottom checks 2 and 3, left checks 3 and 0.
  for (int i = 4; i < 8; ++i) {
    CRect h = TrackerHandleRect(r, i, where);
    // On small rectangles the centre handle would overlap a corner; for example, inside handles on
    // width 10 put the top centre at left + 2, over the corner at left to left + 6.
    if (h.Intersects(corners[kNeighbours[i - 4][0]]) || h.Intersects(corners[kNeighbours[i - 4][1]])) continue;
    handles.push_back(h);
  }
  // The rings go under the frame line, so its dots keep their places at the corners.
  for (CRect ring : handles) {
    // Rectangle draws along the inside of the inflated rectangle, so the ring lies exactly one
    // pixel around the handle.
    ring.Inflate(1);
    Rectangle(ring, contrast);
  }
  drawLine();
  // The handles are filled last, so they cover the frame line where they cross it.
  for (const CRect& h : handles) FillRect(h, colour);
}

// ---- blits --------------------------------------------------------------------------------

void CDrawContext::BlitIndexed8(const CRect& dstRect, const CIndexedImage& image, const CRect& srcRect,
                                const uint32_t* colourTable, RasterOp op) {
  // An image without pixels or with a non-positive size draws nothing.
  if (!image.pixels || image.width <= 0 || image.height <= 0) return;
  const uint8_t* row0 = image.pixels;
  ptrdiff_t step = image.stride;
  // Picture row 0 of a bottom-up image is the last stored row, and rows climb toward lower
  // addresses.
  if (image.bottomUp) {
    row0 = image.pixels + ptrdiff_t(image.height - 1) * image.stride;
    step = -ptrdiff_t(image.stride);
  }
  // The limit is the whole image, so destination pixels whose sample falls outside the image are
  // never read or written.
  BlitIndexedCore(LogicalToSurface(dstRect), row0, step, srcRect, CRect(0, 0, image.width, image.height), colourTable,
                  op);
}

void CDrawContext::BlitIndexed8(const CRect& dstRect, const uint8_t* pixels, int srcStride, bool bottomUp,
                                const CRect& srcRect, const uint32_t* colourTable, RasterOp op) {
  // Using srcRect as its own limit means no byte outside srcRect is read.
  BlitIndexedCore(LogicalToSurface(dstRect), pixels, bottomUp ? -ptrdiff_t(srcStride) : srcStride, srcRect, srcRect,
                  colourTable, op);
}

void CDrawContext::BlitIndexedCore(const CRect& D, const uint8_t* row0, ptrdiff_t rowStep, const CRect& S,
                                   const CRect& limit, const uint32_t* table, RasterOp op) {
  const int64_t dw = D.Width(), dh = D.Height(), sw = S.Width(), sh = S.Height();
  // A missing buffer or table, or an empty rectangle on either side, draws nothing.
  if (!row0 || !table || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;

  // Destination columns and rows (relative to D) that are visible and have a source pixel.
  int64_t fx, lx, fy, ly;
  // Keeps only the columns and rows whose samples fall inside the limit; the clip, converted
  // relative to D, narrows them further below.
  SampleRange(S.left, sw, dw, limit.left, limit.right, fx, lx);
  SampleRange(S.top, sh, dh, limit.top, limit.bottom, fy, ly);
  fx = std::max<int64_t>(fx, int64_t(m_clip.left) - D.left);
  lx = std::min<int64_t>(lx, int64_t(m_clip.right) - D.left);
  fy = std::max<int64_t>(fy, int64_t(m_clip.top) - D.top);
  ly = std::min<int64_t>(ly, int64_t(m_clip.bottom) - D.top);
  if (fx >= lx || fy >= ly) return;
  const int n = int(lx - fx);

  // Column map by integer stepping: source x of visible column i, relative to the first one.
  BlitScratch& sc = Scratch();
  sc.xmap.resize(size_t(n));
  // Source column d is floor(d * sw / dw). Instead of a multiply and divide per column, the loop
  // adds the quotient and carries the remainder. For example, sw = 3, dw = 6, fx = 1 gives offsets
  // 0, 1, 1, 2, ...
  const int64_t qi = sw / dw, ri = sw % dw;
  int64_t q = (fx * sw) / dw, r = (fx * sw) % dw;
  // Offsets are stored relative to the first visible source column, and srow is positioned there.
  const int64_t srcX0 = S.left + q;
  for (int i = 0; i < n; ++i) {
    sc.xmap[size_t(i)] = int32_t(S.left + q - srcX0);
    q += qi;
    r += ri;
    if (r >= dw) {
      r -= dw;
      ++q;
    }
  }
  // Runs of equal source columns (the zoomed-in case): fill a run per source pixel.
  sc.runs.clear();
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && sc.xmap[size_t(j)] == sc.xmap[size_t(i)]) ++j;
    sc.runs.push_back(sc.xmap[size_t(i)]);
    sc.runs.push_back(j - i);
    i = j;
  }
  // Fewer runs than columns means some source column repeats, so the image is zoomed in along x.
  const bool stretched = sc.runs.size() / 2 < size_t(n);
  // The usual case of a whole zoom factor: every run but the two at the ends has the same
  // length and the next source pixel, which lets the row expand with a fixed-length fill.
  int uniformZoom = 0;
  // At least three runs are needed so that one interior run can set k. Zooms between 2 and 16
  // qualify, and the ends are exempt because the clip may shorten them.
  if (stretched && sc.runs.size() >= 6) {
    const int k = sc.runs[3];
    bool uniform = k >= 2 && k <= 16;
    // Each interior run must have length k and a source exactly one past the run before it.
    for (size_t r = 1; uniform && r + 1 < sc.runs.size() / 2; ++r)
      uniform = sc.runs[2 * r + 1] == k && sc.runs[2 * r] == sc.runs[2 * r - 2] + 1;
    if (uniform) uniformZoom = k;
  }
  // Or and And first build the row in sc.line and then combine it with the surface.
  if (op != RasterOp::Copy) sc.line.resize(size_t(n));

  const int dstX = int(D.left + fx);
  const int64_t qyi = sh / dh, ryi = sh % dh;
  int64_t qy = (fy * sh) / dh, ry = (fy * sh) % dh;
  // The sentinel guarantees that the first visible row is always built.
  int64_t prevSy = INT64_MIN;
  uint32_t* prevRow = nullptr;
  for (int64_t dy = fy; dy < ly; ++dy) {
    const int64_t sy = S.top + qy;
    uint32_t* drow = m_surface->Row(int(D.top + dy)) + dstX;
    // Destination rows sharing a source row reuse the previous result. Copy duplicates the
    // previous destination row, while Or and And combine sc.line, which still holds that row,
    // again.
    if (sy != prevSy) {
      // rowStep is negative for bottom-up storage, so this reaches picture row sy in either
      // storage order.
      const uint8_t* srow = row0 + ptrdiff_t(sy) * rowStep + srcX0;
      uint32_t* out = op == RasterOp::Copy ? drow : sc.line.data();
      if (uniformZoom) {
        // Whole zoom: the first and last runs may be cut by the clip, the rest are equal.
        const int32_t* run = sc.runs.data();
        const size_t runCount = sc.runs.size() / 2;
        // For example, zoom 3 with the clip cutting the first run gives run lengths 1, 3, 3, ...,
        // 2; only the two ends are filled separately.
        uint32_t* o = FillRun(out, table[srow[run[0]]], run[1]);
        o = ExpandRuns(o, srow + run[2], int(runCount - 2), uniformZoom, table);
        FillRun(o, table[srow[run[2 * runCount - 2]]], run[2 * runCount - 1]);
      } else if (stretched) {
        const int32_t* run = sc.runs.data();
        const int32_t* end = run + sc.runs.size();
        uint32_t* o = out;
        for (; run != end; run += 2) o = FillRun(o, table[srow[run[0]]], run[1]);
      } else if (sw == dw) {
        for (int i = 0; i < n; ++i) out[i] = table[srow[i]];
      } else {
        const int32_t* xm = sc.xmap.data();
        for (int i = 0; i < n; ++i) out[i] = table[srow[xm[i]]];
      }
      prevSy = sy;
    } else if (op == RasterOp::Copy) {
      std::memcpy(drow, prevRow, size_t(n) * sizeof(uint32_t));
    }
    if (op == RasterOp::Or)
      OrRow(drow, sc.line.data(), n);
    else if (op == RasterOp::And)
      AndRow(drow, sc.line.data(), n);
    prevRow = drow;
    // Steps the source row down exactly as the column map does.
    qy += qyi;
    ry += ryi;
    if (ry >= dh) {
      ry -= dh;
      ++qy;
    }
  }
}

void CDrawContext::Blit32(int x, int y, const CSurface& src, const CRect& srcRect, RasterOp op) {
  CRect s = Intersection(srcRect, src.Bounds());
  if (s.IsEmpty()) return;
  // When srcRect starts before the source bounds, the destination moves by the same amount. For
  // example, srcRect.left = -5 cut to 0 draws at x + 5.
  CPoint d = LogicalToSurface(CPoint(x + (s.left - srcRect.left), y + (s.top - srcRect.top)));
  CRect dst(d, s.Size());
  CRect vis = Intersection(dst, m_clip);
  if (vis.IsEmpty()) return;
  // The source start also follows the part of the destination cut off by the clip.
  const int sx = s.left + (vis.left - dst.left);
  const int sy = s.top + (vis.top - dst.top);
  const int n = vis.Width();

  // Copying a surface onto itself: take the source out first so overlapping parts stay right.
  CSurface copy;
  const CSurface* from = &src;
  int fx = sx, fy = sy;
  // When the source and destination are the same surface, the visible part is snapshotted first,
  // so rows written earlier are not read back as source.
  if (&src == m_surface) {
    copy.Resize(n, vis.Height());
    for (int row = 0; row < vis.Height(); ++row)
      std::memcpy(copy.Row(row), src.Row(sy + row) + sx, size_t(n) * sizeof(uint32_t));
    from = &copy;
    fx = fy = 0;
  }
  for (int row = 0; row < vis.Height(); ++row) {
    const uint32_t* sp = from->Row(fy + row) + fx;
    uint32_t* dp = m_surface->Row(vis.top + row) + vis.left;
    switch (op) {
      case RasterOp::Copy: std::memcpy(dp, sp, size_t(n) * sizeof(uint32_t)); break;
      case RasterOp::Or:
        for (int i = 0; i < n; ++i) dp[i] |= sp[i];
        break;
      case RasterOp::And:
        for (int i = 0; i < n; ++i) dp[i] &= sp[i];
        break;
    }
  }
}

// ---- text ---------------------------------------------------------------------------------

void CDrawContext::DrawText(int x, int y, std::string_view text, COLORREF colour, std::optional<COLORREF> background) {
  CPoint p = LogicalToSurface(CPoint(x, y));
  // The background box is placed in surface coordinates, and FillSurfaceRect clips it on its own.
  if (background) FillSurfaceRect(CRect(p, TextRenderer().MeasureText(text)), ColorRefToPixel(*background));
  if (m_clip.IsEmpty()) return;
  // The renderer receives the clip and must limit its writes to it.
  TextRenderer().DrawText(*m_surface, p.x, p.y, text, ColorRefToPixel(colour), m_clip);
}

void CDrawContext::DrawTextInRect(const CRect& box, std::string_view text, COLORREF colour, unsigned format) {
  CRect b = LogicalToSurface(box);
  // Text is cut both to the box and to the current clip.
  CRect clip = Intersection(b, m_clip);
  if (clip.IsEmpty()) return;
  CSize size = TextRenderer().MeasureText(text);
  int x = b.left, y = b.top;
  // Integer division centres the text; for example, a width of 100 with text 30 wide gives left +
  // 35. Text wider than the box starts before it and is cut by the clip. DT_CENTER wins if
  // DT_RIGHT is also set.
  if (format & DT_CENTER)
    x = b.left + (b.Width() - size.cx) / 2;
  else if (format & DT_RIGHT)
    x = b.right - size.cx;
  // Vertical placement works the same way, with DT_VCENTER taking precedence over DT_BOTTOM.
  if (format & DT_VCENTER)
    y = b.top + (b.Height() - size.cy) / 2;
  else if (format & DT_BOTTOM)
    y = b.bottom - size.cy;
  TextRenderer().DrawText(*m_surface, x, y, text, ColorRefToPixel(colour), clip);
}

}  // namespace zq
