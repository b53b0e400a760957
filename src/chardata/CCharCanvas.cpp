/*
 * Keeps an image as a bitmap file in one byte buffer (file header, info header, colour table, then
 * pixel rows stored bottom-up) and reads, draws, copies and converts it at 1, 4, 8 or 24 bits per
 * pixel. Create, Attach, paste and CloneInto each arrive at a Layout that Adopt installs, and
 * every other method takes its geometry from the fields Adopt sets. The drawing primitives reach
 * pixels through PenDot and the virtual SetPixel, so a derived class sees each drawn pixel, while
 * Flip, MaskAll, Overlay, MoveOut and RotateInto write through SetPixelRaw and bypass it.
 * Clipboard exchange uses the packed form, the buffer without its file header.
 */
#include "chardata/CCharCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "chardata/BitmapImportSource.h"
#include "chardata/PointStack.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

// Largest image accepted from outside (clipboard, drops): keeps a forged header from asking
// for gigabytes.
constexpr int64_t kMaxPixelBytes = int64_t(1) << 28;

// The only depths whose stride and pixel access are handled; Create, ReadLayout and the
// bitmap-import paste refuse any other.
bool ValidBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

}  // namespace

// Rows are padded to a multiple of 4 bytes: width 10 needs 4 bytes at 1 bit, (10 + 7) / 8 x 4 = 8
// at 4 bits, 12 at 8 bits and (30 + 3) / 4 x 4 = 32 at 24 bits.
int CCharCanvas::StrideFor(int width, int bits) {
  switch (bits) {
    case 1: return (width + 31) / 32 * 4;
    case 4: return (width + 7) / 8 * 4;
    case 8: return (width + 3) / 4 * 4;
    default: return (3 * width + 3) / 4 * 4;
  }
}

// Returns 0 on bad input without touching the current buffer. A 24-bit canvas has no table;
// colours 0 means the full 1 << bits entries, so 8 bits with colours 0 gives 256 entries and
// pixels at kHeadersSize + 1024.
int CCharCanvas::Create(int width, int height, int planes, int bits, int colours) {
  if (width <= 0 || height <= 0 || !ValidBits(bits) || colours < 0) return 0;
  int stride = StrideFor(width, bits);
  // Checked in 64 bits before any allocation, so stride x height can neither overflow nor ask for
  // more than kMaxPixelBytes.
  if (int64_t(stride) * height > kMaxPixelBytes) return 0;
  int entries = bits == 24 ? 0 : (colours != 0 ? colours : 1 << bits);
  if (entries > 65536) return 0;

  Layout l;
  l.width = width;
  l.height = height;
  l.planes = planes;
  l.bits = bits;
  l.tableEntries = entries;
  l.stride = stride;
  // The pixels follow the colour table directly; ReadLayout derives the same offset, so a created
  // buffer always reads back with the same layout.
  l.bitsOffset = kHeadersSize + size_t(entries) * 4;
  l.totalSize = l.bitsOffset + size_t(stride) * size_t(height);

  Bytes buf;
  // A failed allocation returns 0 with the old image still in place.
  try {
    buf.assign(l.totalSize, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  uint8_t* p = buf.data();
  p[0] = 'B';
  p[1] = 'M';
  // The file size and pixel offset fields; every other header byte stays 0, which also makes the
  // compression field 0 as ReadLayout demands.
  PutLE32(p + 2, uint32_t(l.totalSize));
  PutLE32(p + 10, uint32_t(l.bitsOffset));
  uint8_t* h = p + kFileHeaderSize;
  PutLE32(h, kInfoHeaderSize);
  PutLE32(h + 4, uint32_t(width));
  PutLE32(h + 8, uint32_t(height));
  PutLE16(h + 12, uint16_t(planes));
  PutLE16(h + 14, uint16_t(bits));
  // Colours used stays 0 for a full table; a shorter table is recorded so that the packed
  // bitmap on the clipboard still says where its pixels begin.
  if (bits != 24 && colours != 0 && colours != (1 << bits)) PutLE32(h + 32, uint32_t(colours));
  // Adopted only once everything has succeeded, so each failure path above leaves the canvas as it
  // was.
  Adopt(std::move(buf), l);
  return 1;
}

// Installs the buffer and layout without checking them; callers must pass a layout that matches
// the buffer, as Create, ReadLayout and CloneInto produce.
void CCharCanvas::Adopt(Bytes&& buffer, const Layout& l) {
  m_buffer = std::move(buffer);
  m_bitsOffset = l.bitsOffset;
  m_width = l.width;
  m_height = l.height;
  m_planes = l.planes;
  m_bitCount = l.bits;
  m_stride = l.stride;
  m_tableEntries = l.tableEntries;
}

// Accepts only uncompressed, single-plane images at a valid depth whose colours-used field fits
// the depth (at most 256 for 24 bits). The pixel offset is derived from the table size rather than
// read from the file, and the buffer must hold at least the derived total: a 16 x 8 4-bit image
// with colours used 0 gets 16 entries, stride 8, pixels at kHeadersSize + 64 and 64 pixel bytes.
bool CCharCanvas::ReadLayout(const Bytes& b, Layout& l) {
  if (b.size() < kHeadersSize || b[0] != 'B' || b[1] != 'M') return false;
  const uint8_t* h = b.data() + kFileHeaderSize;
  if (GetLE32(h) != kInfoHeaderSize) return false;
  int32_t width = int32_t(GetLE32(h + 4));
  int32_t height = int32_t(GetLE32(h + 8));
  int planes = GetLE16(h + 12);
  int bits = GetLE16(h + 14);
  uint32_t compression = GetLE32(h + 16);
  uint32_t used = GetLE32(h + 32);
  // The 65535 caps keep every later width and height product well inside int and size_t
  // arithmetic.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (!ValidBits(bits) || compression != 0 || planes != 1) return false;
  if (bits <= 8 ? used > (1u << bits) : used > 256) return false;
  l.width = width;
  l.height = height;
  l.planes = planes;
  l.bits = bits;
  l.tableEntries = used != 0 ? int(used) : (bits <= 8 ? 1 << bits : 0);
  l.stride = StrideFor(width, bits);
  if (int64_t(l.stride) * height > kMaxPixelBytes) return false;
  l.bitsOffset = kHeadersSize + size_t(l.tableEntries) * 4;
  l.totalSize = l.bitsOffset + size_t(l.stride) * size_t(height);
  return b.size() >= l.totalSize;
}

// Trims bytes beyond the derived size and rewrites the size and pixel-offset fields so the header
// agrees with the layout; an invalid buffer returns 0 and the canvas keeps its image.
int CCharCanvas::Attach(Bytes buffer) {
  Layout l;
  if (!ReadLayout(buffer, l)) return 0;
  buffer.resize(l.totalSize);
  PutLE32(buffer.data() + 2, uint32_t(l.totalSize));
  PutLE32(buffer.data() + 10, uint32_t(l.bitsOffset));
  Adopt(std::move(buffer), l);
  return 1;
}

// Hands the buffer out and leaves the canvas with a zero layout (planes 1, every other field 0).
Bytes CCharCanvas::Detach() {
  Bytes out = std::move(m_buffer);
  m_buffer.clear();
  Adopt(Bytes(), Layout{0, 0, 1, 0, 0, 0, 0, 0});
  return out;
}

// A colours-used field of 0 means the full table of 1 << bits entries; at 24 bits that yields 1 <<
// 24.
int CCharCanvas::GetColorCount() const {
  if (!IsCreated()) return 0;
  uint32_t used = GetLE32(m_buffer.data() + kFileHeaderSize + 32);
  return used != 0 ? int(used) : 1 << m_bitCount;
}

// Clamps each coordinate on its own without reordering, so corners given right to left stay right
// to left.
PixelRect CCharCanvas::ClipRect(int x1, int y1, int x2, int y2) const {
  if (!IsCreated()) return PixelRect();
  auto cx = [&](int v) { return std::clamp(v, 0, m_width - 1); };
  auto cy = [&](int v) { return std::clamp(v, 0, m_height - 1); };
  return PixelRect(cx(x1), cy(y1), cx(x2), cy(y2));
}

// Normalizes first, returns an empty rectangle when it lies wholly outside, else the intersection:
// (-5, 2) - (3, 9) on an 8 x 8 canvas gives (0, 2) - (3, 7).
PixelRect CCharCanvas::Bounded(int x1, int y1, int x2, int y2) const {
  PixelRect r = PixelRect(x1, y1, x2, y2).Normalized();
  if (!IsCreated() || r.x2 < 0 || r.y2 < 0 || r.x1 >= m_width || r.y1 >= m_height) return PixelRect();
  return PixelRect(std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, m_width - 1), std::min(r.y2, m_height - 1));
}

int CCharCanvas::ValueMask() const {
  switch (m_bitCount) {
    case 1: return 1;
    case 4: return 15;
    case 8: return 255;
    default: return 0xFFFFFF;
  }
}

// Rows are stored bottom-up, so y 0 is the last row in the buffer; outside the image the result is
// null.
uint8_t* CCharCanvas::Row(int y) {
  if (!IsCreated() || y < 0 || y >= m_height) return nullptr;
  return m_buffer.data() + m_bitsOffset + size_t(m_height - 1 - y) * size_t(m_stride);
}

const uint8_t* CCharCanvas::Row(int y) const {
  if (!IsCreated() || y < 0 || y >= m_height) return nullptr;
  return m_buffer.data() + m_bitsOffset + size_t(m_height - 1 - y) * size_t(m_stride);
}

// Outside the image -1. At 1 bit the high bit is the leftmost pixel, at 4 bits the high nibble is
// the even pixel, and at 24 bits the first stored byte becomes the value's low byte.
int CCharCanvas::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return -1;
  const uint8_t* row = Row(y);
  switch (m_bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    case 8: return row[x];
    default: {
      const uint8_t* p = row + size_t(x) * 3;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
  }
}

// Stores the value masked to the depth without any derived-class rule; false when the point is
// outside.
bool CCharCanvas::SetPixelRaw(int x, int y, int value) {
  if (!Contains(x, y)) return false;
  uint8_t* row = Row(y);
  switch (m_bitCount) {
    case 1: {
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      row[x >> 3] = (value & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit;
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? uint8_t((b & 0xF0) | (value & 15)) : uint8_t((b & 0x0F) | ((value & 15) << 4));
      break;
    }
    case 8: row[x] = uint8_t(value); break;
    default: {
      uint8_t* p = row + size_t(x) * 3;
      p[0] = uint8_t(value);
      p[1] = uint8_t(value >> 8);
      p[2] = uint8_t(value >> 16);
    }
  }
  return true;
}

// The virtual write that PenDot, the fills, StretchIn, ImportGray and WritePixels go through; here
// it is the raw write.
int CCharCanvas::SetPixel(int x, int y, int value) { return SetPixelRaw(x, y, value) ? 1 : 0; }

// Stamps the pen shape for m_penWidth around (x, y) and returns its clipped bounds: width 2 a 2 x
// 2 block reaching up and left, 3 a plus, 4 a 4 x 4 block without corners reaching two pixels up
// and left and one down and right, 5 a 5 x 5 block without corners.
PixelRect CCharCanvas::PenDot(int x, int y, int v) {
  SetPixel(x, y, v);
  auto dot = [&](int px, int py) { SetPixel(px, py, v); };
  switch (m_penWidth) {
    case 2:
      dot(x - 1, y - 1);
      dot(x, y - 1);
      dot(x - 1, y);
      return ClipRect(x - 1, y - 1, x + 1, y + 1);
    case 3:
      dot(x, y - 1);
      dot(x - 1, y);
      dot(x + 1, y);
      dot(x, y + 1);
      return ClipRect(x - 1, y - 1, x + 1, y + 1);
    case 4:
      dot(x - 1, y - 2);
      dot(x, y - 2);
      for (int yy = y - 1; yy <= y; ++yy)
        for (int xx = x - 2; xx <= x + 1; ++xx) dot(xx, yy);
      dot(x - 1, y + 1);
      dot(x, y + 1);
      return ClipRect(x - 2, y - 2, x + 1, y + 1);
    case 5:
      for (int xx = x - 1; xx <= x + 1; ++xx) {
        dot(xx, y - 2);
        dot(xx, y + 2);
      }
      for (int yy = y - 1; yy <= y + 1; ++yy)
        for (int xx = x - 2; xx <= x + 2; ++xx) dot(xx, yy);
      return ClipRect(x - 2, y - 2, x + 2, y + 2);
    default:  // 1 and anything below 2 (values above 5 are not used and draw as 1)
      return ClipRect(x, y, x, y);
  }
}

// The result is only the union of the two end stamps, which spans every stamp in between because a
// straight line lies between its ends and clamping keeps that order.
PixelRect CCharCanvas::DrawLine(int x1, int y1, int x2, int y2, int v) {
  PixelRect r = PenDot(x1, y1, v);
  r.Union(PenDot(x2, y2, v));
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int x = x1, y = y1;
  // Steep lines step in y, the others (equal deltas included) in x; the error starts at half the
  // major delta. For (0, 0) - (2, 5) the stamps fall at (0, 0), (0, 1), (1, 2), (1, 3), (2, 4),
  // and the loop stops before (2, 5), already stamped.
  if (dx < dy) {
    int e = dy / 2;
    while (y != y2) {
      PenDot(x, y, v);
      e += dx;
      if (e >= dy) {
        x += sx;
        e -= dy;
      }
      y += sy;
    }
  } else {
    int e = dx / 2;
    while (x != x2) {
      PenDot(x, y, v);
      e += dy;
      if (e >= dx) {
        e -= dx;
        y += sy;
      }
      x += sx;
    }
  }
  return r;
}

// Normalizes, stamps the four edges (corners twice) and returns the bounds of the two opposite
// corner stamps.
PixelRect CCharCanvas::DrawBox(int x1, int y1, int x2, int y2, int v) {
  PixelRect o = PixelRect(x1, y1, x2, y2).Normalized();
  PixelRect r = PenDot(o.x1, o.y1, v);
  r.Union(PenDot(o.x2, o.y2, v));
  for (int x = o.x1; x <= o.x2; ++x) PenDot(x, o.y1, v);
  for (int x = o.x1; x <= o.x2; ++x) PenDot(x, o.y2, v);
  for (int y = o.y1; y <= o.y2; ++y) PenDot(o.x1, y, v);
  for (int y = o.y1; y <= o.y2; ++y) PenDot(o.x2, y, v);
  return r;
}

// Stamps every pixel of the normalized rectangle with the pen, so wide pens spill past its edges;
// the result covers the corner stamps.
PixelRect CCharCanvas::FillBox(int x1, int y1, int x2, int y2, int v) {
  PixelRect o = PixelRect(x1, y1, x2, y2).Normalized();
  PixelRect r = PenDot(o.x1, o.y1, v);
  r.Union(PenDot(o.x2, o.y2, v));
  for (int y = o.y1; y <= o.y2; ++y)
    for (int x = o.x1; x <= o.x2; ++x) PenDot(x, y, v);
  return r;
}

namespace {

// A half degree, a little below pi / 360; with the 361 inclusive steps it fixes the shape.
constexpr double kEllipseStep = 0.00872664625;

// Centre and radii as doubles, so an odd span gets a half-pixel centre: x 0..5 gives cx 2.5 and rx
// 2.5.
struct EllipseFrame {
  double cx, cy, rx, ry;
  EllipseFrame(int x1, int y1, int x2, int y2) {
    double lo = std::min(x1, x2), hi = std::max(x1, x2);
    cx = lo + (hi - lo) * 0.5;
    rx = hi - cx;
    lo = std::min(y1, y2);
    hi = std::max(y1, y2);
    cy = lo + (hi - lo) * 0.5;
    ry = hi - cy;
  }
};

}  // namespace

// The 361 angles sweep the upper half circle; each gives one x from the cosine and two y values
// mirrored about the centre, so one sweep draws both halves. int() truncates toward zero, so the
// added 0.5 rounds only non-negative coordinates.
PixelRect CCharCanvas::DrawEllipse(int x1, int y1, int x2, int y2, int v) {
  EllipseFrame f(x1, y1, x2, y2);
  PixelRect r;
  for (int k = 0; k <= 360; ++k) {
    double t = k * kEllipseStep;
    double s = std::sin(t) * f.ry;
    int px = int(std::cos(t) * f.rx + f.cx + 0.5);
    r.Union(PenDot(px, int(f.cy + s + 0.5), v));
    r.Union(PenDot(px, int(f.cy - s + 0.5), v));
  }
  return Clip(r);
}

// At each angle the vertical span from the mirrored top to bottom is stamped; neighbouring angles
// often land on the same column and stamp it again.
PixelRect CCharCanvas::FillEllipse(int x1, int y1, int x2, int y2, int v) {
  EllipseFrame f(x1, y1, x2, y2);
  PixelRect r;
  for (int k = 0; k <= 360; ++k) {
    double t = k * kEllipseStep;
    double s = std::sin(t) * f.ry;
    int top = int(f.cy - s + 0.5);
    int bottom = int(f.cy + s + 0.5);
    int px = int(std::cos(t) * f.rx + f.cx + 0.5);
    for (int y = top; y <= bottom; ++y) r.Union(PenDot(px, y, v));
  }
  return Clip(r);
}

// The value is masked to the depth before filling, and the setter passed in is the virtual
// SetPixel.
PixelRect CCharCanvas::FloodFill(int x, int y, int value) {
  int v = value & ValueMask();
  return FloodFillCore(
      x, y, v, [this](int px, int py) { return GetPixel(px, py); },
      [this](int px, int py, int pv) { return SetPixel(px, py, pv); });
}

// Bit 1 of kind mirrors left-right, bit 2 top-bottom, both together turn the area half round.
// Pairs are swapped toward the middle, so an odd middle column or row stays put; writes are raw.
PixelRect CCharCanvas::Flip(int x1, int y1, int x2, int y2, int kind) {
  PixelRect r = Bounded(x1, y1, x2, y2);
  if (r.IsEmpty()) return r;
  if (kind & 1) {
    for (int y = r.y1; y <= r.y2; ++y)
      for (int a = r.x1, b = r.x2; a < b; ++a, --b) {
        int pa = GetPixel(a, y), pb = GetPixel(b, y);
        SetPixelRaw(a, y, pb);
        SetPixelRaw(b, y, pa);
      }
  }
  if (kind & 2) {
    for (int a = r.y1, b = r.y2; a < b; ++a, --b)
      for (int x = r.x1; x <= r.x2; ++x) {
        int pa = GetPixel(x, a), pb = GetPixel(x, b);
        SetPixelRaw(x, a, pb);
        SetPixelRaw(x, b, pa);
      }
  }
  return r;
}

// Copies a window the target's size from (x, y); target pixels whose source falls outside keep
// their values. With x = -3, target width 8 and source width 10, i0 = 3 and i1 = 8, so target
// columns 3-7 receive source columns 0-4.
void CCharCanvas::CopyOut(CCharCanvas& target, int x, int y) const {
  if (!IsCreated() || !target.IsCreated()) return;
  int tw = target.Width(), th = target.Height();
  for (int j = 0; j < th; ++j) {
    int sy = y + j;
    if (sy < 0 || sy >= m_height) continue;
    int i0 = std::max(0, -x), i1 = std::min(tw, m_width - x);  // source columns inside
    if (i0 >= i1) continue;
    // Two 8-bit canvases copy whole row runs; any other pair goes pixel by pixel, masked to the
    // target's depth.
    if (m_bitCount == 8 && target.m_bitCount == 8) {
      std::memcpy(target.Row(j) + i0, Row(sy) + x + i0, size_t(i1 - i0));
    } else {
      for (int i = i0; i < i1; ++i) target.SetPixelRaw(i, j, GetPixel(x + i, sy));
    }
  }
  // Only the table entries both canvases have are copied.
  int n = std::min(m_tableEntries, target.m_tableEntries);
  if (n > 0) std::memcpy(target.ColorTable(), ColorTable(), size_t(n) * 4);
}

// After the copy the covered source area is set to 0 with raw writes.
void CCharCanvas::MoveOut(CCharCanvas& target, int x, int y) {
  CopyOut(target, x, y);
  if (!IsCreated() || !target.IsCreated()) return;
  PixelRect r = Bounded(x, y, x + target.Width() - 1, y + target.Height() - 1);
  for (int py = r.y1; py <= r.y2 && !r.IsEmpty(); ++py)
    for (int px = r.x1; px <= r.x2; ++px) SetPixelRaw(px, py, 0);
}

// Equal sizes copy one to one; otherwise each target pixel takes the nearest source pixel by
// integer scaling: with source width 4 and rect width 8, target column 5 samples 5 x 4 / 8 = 2.
// All writes go through SetPixel.
void CCharCanvas::StretchIn(const CCharCanvas& source, const CRect& rect) {
  if (!IsCreated() || !source.IsCreated()) return;
  int w = source.Width(), h = source.Height();
  int W = rect.Width(), H = rect.Height();
  if (W == w && H == h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Contains(rect.left + x, rect.top + y)) SetPixel(rect.left + x, rect.top + y, source.GetPixel(x, y));
    return;
  }
  if (W <= 0 || H <= 0) return;
  for (int y = 0; y < H; ++y) {
    int ty = rect.top + y;
    if (ty < 0 || ty >= m_height) continue;
    int sy = int(int64_t(y) * h / H);
    for (int x = 0; x < W; ++x) {
      int tx = rect.left + x;
      if (tx < 0 || tx >= m_width) continue;
      SetPixel(tx, ty, source.GetPixel(int(int64_t(x) * w / W), sy));
    }
  }
}

// Indices beyond the table are ignored; the top byte of the stored entry is always 0.
void CCharCanvas::SetColor(int index, uint32_t colour) {
  if (index < 0 || index >= m_tableEntries) return;
  PutLE32(ColorTable() + size_t(index) * 4, colour & 0xFFFFFF);
}

uint32_t CCharCanvas::GetColor(int index) const {
  if (index < 0 || index >= m_tableEntries) return 0;
  return GetLE32(ColorTable() + size_t(index) * 4);
}

// Copies the bounded part of the rectangle into a temporary canvas of the same depth and
// colours-used count, then returns it without the file header, which is the packed form put on the
// clipboard.
bool CCharCanvas::MakePackedBitmap(const PixelRect& rect, Bytes& out) const {
  if (!IsCreated()) return false;
  PixelRect r = rect.Normalized();
  // Only the part inside the bitmap can be copied; a rectangle beyond it is cut down.
  r = Bounded(r.x1, r.y1, r.x2, r.y2);
  if (r.IsEmpty()) return false;
  CCharCanvas temp;
  int colours = GetLE32(m_buffer.data() + kFileHeaderSize + 32);
  if (!temp.Create(r.Width(), r.Height(), m_planes, m_bitCount, colours)) return false;
  CopyOut(temp, r.x1, r.y1);
  out.assign(temp.m_buffer.begin() + kFileHeaderSize, temp.m_buffer.end());
  return true;
}

int CCharCanvas::CopyToDataObject(CDataObject& data, const PixelRect& rect) const {
  Bytes packed;
  if (!MakePackedBitmap(rect, packed)) return 0;
  data.SetData(kFormatPackedBitmap, std::move(packed));
  return 1;
}

int CCharCanvas::CopyRectToClipboard(const PixelRect& rect) const {
  CDataObject data;
  if (!CopyToDataObject(data, rect)) return 0;
  Platform().SetClipboard(data);
  return 1;
}

int CCharCanvas::PasteFromClipboard(int bits) { return PasteFromClipboard(bits, nullptr); }

int CCharCanvas::PasteFromClipboard(int bits, const uint32_t* grayColours) {
  CDataObject data = Platform().GetClipboard();
  return PasteFromDataObject(data, bits, grayColours);
}

int CCharCanvas::PasteFromDataObject(const CDataObject& data, int bits) {
  return PasteFromDataObject(data, bits, nullptr);
}

// With bits set, the image is reduced to four grey levels at that depth in a separate canvas and
// adopted only when every step succeeded; with bits 0 the bitmap is taken as it is.
int CCharCanvas::PasteFromDataObject(const CDataObject& data, int bits, const uint32_t* grayColours) {
  const Bytes* packed = data.GetData(kFormatPackedBitmap);
  if (!packed || packed->size() < kInfoHeaderSize) return 0;
  if (bits != 0) {
    // A bitmap from another program: checked first, so that a refused one leaves this canvas
    // as it was.
    BitmapImportSource source;
    if (!ValidBits(bits) || !source.ParsePacked(packed->data(), packed->size())) return 0;
    CCharCanvas grey;
    if (!grey.Create(source.Width(), source.Height(), 1, bits, 0)) return 0;
    if (!grey.ImportGray(packed->data(), packed->size(), grayColours)) return 0;
    Bytes buffer = grey.Detach();
    Layout l;
    if (!ReadLayout(buffer, l)) return 0;
    Adopt(std::move(buffer), l);
    return 1;
  }
  Bytes buf;
  if ((*packed)[0] == 'B' && (*packed)[1] == 'M') {
    buf = *packed;  // a whole bitmap file is taken as well
  } else {
    // Packed data gets a zeroed file header in front; Attach fills in its size and pixel-offset
    // fields.
    buf.assign(kFileHeaderSize, 0);
    buf[0] = 'B';
    buf[1] = 'M';
    buf.insert(buf.end(), packed->begin(), packed->end());
  }
  if (buf.size() < kHeadersSize) return 0;
  // Top-down bitmaps (negative height) are turned into the bottom-up layout.
  uint8_t* h = buf.data() + kFileHeaderSize;
  int32_t height = int32_t(GetLE32(h + 8));
  // INT32_MIN is left out because negating it overflows.
  bool topDown = height < 0 && height != INT32_MIN;
  if (topDown) PutLE32(h + 8, uint32_t(-height));
  Layout l;
  if (!ReadLayout(buf, l)) return 0;
  // Reversing the row order turns the top-down rows into the bottom-up layout that ReadLayout's
  // now positive height describes.
  if (topDown) {
    uint8_t* bits0 = buf.data() + l.bitsOffset;
    Bytes tmp(size_t(l.stride));
    for (int a = 0, b = l.height - 1; a < b; ++a, --b) {
      std::memcpy(tmp.data(), bits0 + size_t(a) * l.stride, l.stride);
      std::memcpy(bits0 + size_t(a) * l.stride, bits0 + size_t(b) * l.stride, l.stride);
      std::memcpy(bits0 + size_t(b) * l.stride, tmp.data(), l.stride);
    }
  }
  return Attach(std::move(buf));
}

// Maps each source pixel's brightness to one of the colour numbers 0-3: brightness values are
// split into four bands, darkest first, and band i takes the i-th darkest of the four given
// colours. Only the overlap of the source and this canvas is written, through SetPixel.
int CCharCanvas::ImportGray(const uint8_t* data, size_t size, const uint32_t* colours) {
  BitmapImportSource source;
  if (!IsCreated() || !source.ParsePacked(data, size)) return 0;
  const int w = source.Width(), h = source.Height();
  auto brightnessOf = [](uint32_t c) { return Brightness(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  // Indexed images are ranked through their table once rather than per pixel.
  int tableBrightness[256] = {};
  if (source.HasIndexes())
    for (int i = 0; i < 256; ++i) tableBrightness[i] = brightnessOf(source.TableColour(i));
  auto pixelBrightness = [&](int x, int y) {
    return source.HasIndexes() ? tableBrightness[source.Index(x, y)] : brightnessOf(source.Colour(x, y));
  };

  // Colours 0-3 ordered darkest first; of equal ones the lower number counts as brighter.
  int order[4] = {0, 1, 2, 3};
  int key[4];
  for (int i = 0; i < 4; ++i) key[i] = colours ? brightnessOf(colours[i]) : 0;
  // Without colours every key is 0 and the tie rule puts higher numbers first, so order becomes 3,
  // 2, 1, 0 and the darkest band gets colour 3.
  std::sort(order, order + 4, [&](int a, int b) { return key[a] != key[b] ? key[a] < key[b] : a > b; });

  bool occurs[256] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) occurs[pixelBrightness(x, y)] = true;
  int m = 0;
  for (bool o : occurs) m += o;

  // The upper bound of each band; -1 while unset (an unset band never matches).
  int t[4] = {-1, -1, -1, -1};
  // With m distinct values, q = m / 4 and the band limits are the values of rank q, 2q, 3q and 4q:
  // for m = 10 the 2nd, 4th, 6th and 8th occurring values, and the 9th and 10th fall into band 3
  // by default.
  if (m >= 4) {
    int q = m / 4, count = 0;
    for (int v = 0; v < 256; ++v) {
      if (!occurs[v]) continue;
      ++count;
      if (count % q == 0 && count / q <= 4) t[count / q - 1] = v;
    }
  } else {
    // Few values keep the band their brightness suggests (v / 64) where it is free; a value
    // that finds its bands taken goes to the top and pushes the others down into a free one.
    for (int v = 0; v < 256; ++v) {
      if (!occurs[v]) continue;
      // Values 10 and 20 both ask for band 0, so 10 takes band 0 and 20 band 1; values 200 and 250
      // both ask for band 3, so 250 takes band 3 and 200 moves down into band 2.
      int i = v / 64;
      while (i < 4 && t[i] != -1) ++i;
      if (i < 4) {
        t[i] = v;
        continue;
      }
      int free = v / 64 - 1;
      while (free >= 0 && t[free] != -1) --free;
      if (free < 0) continue;  // cannot happen with fewer than four values
      for (int k = free; k < 3; ++k) t[k] = t[k + 1];
      t[3] = v;
    }
  }
  int band[256];
  // A value belongs to the first band whose limit is at least it, else to band 3.
  for (int v = 0; v < 256; ++v) {
    band[v] = 3;
    for (int i = 0; i < 4; ++i)
      if (t[i] != -1 && v <= t[i]) {
        band[v] = i;
        break;
      }
  }
  for (int y = 0; y < std::min(h, m_height); ++y)
    for (int x = 0; x < std::min(w, m_width); ++x) SetPixel(x, y, order[band[pixelBrightness(x, y)]]);
  return 1;
}

// Writes one byte per pixel row by row; pixels outside the image read as 0 and deeper values are
// cut to a byte. The buffer must hold (x2 - x1 + 1) x (y2 - y1 + 1) bytes.
void CCharCanvas::ReadPixels(uint8_t* buffer, int x1, int y1, int x2, int y2) const {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      int p = GetPixel(x, y);
      *buffer++ = p < 0 ? 0 : uint8_t(p);
    }
}

// A byte is consumed for every position, even outside the image, so the buffer stays aligned with
// the rectangle.
void CCharCanvas::WritePixels(const uint8_t* buffer, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      uint8_t v = *buffer++;
      if (Contains(x, y)) SetPixel(x, y, v);
    }
}

// table[0] is a count n and table[1..n] are new colour nibbles for colours 0 to n - 1, with the
// palette nibble kept: table {2, 5, 7} turns 0x31 into 0x37 and leaves 0x32 alone.
void CCharCanvas::RemapColors(int x1, int y1, int x2, int y2, const int* table) {
  PixelRect r = Bounded(x1, y1, x2, y2);
  if (r.IsEmpty() || !table) return;
  int n = table[0];
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) {
      int p = GetPixel(x, y);
      int c = p & 15;
      if (c < n) SetPixel(x, y, (p & 0xF0) | table[c + 1]);
    }
}

// Raw writes over the whole canvas: each pixel becomes (pixel & andMask) | orValue.
void CCharCanvas::MaskAll(int andMask, int orValue) {
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) SetPixelRaw(x, y, (GetPixel(x, y) & andMask) | orValue);
}

// Copies only source pixels sharing a bit with mask, so a 0 pixel is never copied; writes are raw
// and skip points outside this canvas.
void CCharCanvas::Overlay(const CCharCanvas& source, int x, int y, int mask) {
  for (int sy = 0; sy < source.Height(); ++sy)
    for (int sx = 0; sx < source.Width(); ++sx) {
      int p = source.GetPixel(sx, sy);
      if (p & mask) SetPixelRaw(x + sx, y + sy, p);
    }
}

// Recreates the target at this canvas's size and depth, discarding its content, copies the table,
// then fills each target pixel from the source position turned about the centre by the angle;
// pixels whose source falls outside stay 0 from Create.
void CCharCanvas::RotateInto(CCharCanvas& target, double degrees) const {
  if (!IsCreated()) return;
  int colours = int(GetLE32(m_buffer.data() + kFileHeaderSize + 32));
  if (!target.Create(m_width, m_height, m_planes, m_bitCount, colours)) return;
  if (m_tableEntries > 0) std::memcpy(target.ColorTable(), ColorTable(), size_t(m_tableEntries) * 4);
  const double t = degrees * 0.0174532925;
  const double c = std::cos(t), s = std::sin(t);
  const double hw = m_width * 0.5, hh = m_height * 0.5;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) {
      double dx = x - hw, dy = y - hh;
      int sx = int(hw + dx * c - dy * s + 0.5);  // truncation toward zero
      int sy = int(hh + dx * s + dy * c + 0.5);
      if (sx >= 0 && sx < m_width && sy >= 0 && sy < m_height) target.SetPixelRaw(x, y, GetPixel(sx, sy));
    }
}

// A full copy of the buffer and layout; an uncreated source leaves the target emptied.
void CCharCanvas::CloneInto(CCharCanvas& target) const {
  if (!IsCreated()) {
    target.Detach();
    return;
  }
  Bytes copy = m_buffer;
  Layout l{m_width, m_height, m_planes, m_bitCount, m_tableEntries, m_stride, m_bitsOffset, m_buffer.size()};
  target.Adopt(std::move(copy), l);
}

// Only 24-bit canvases. The first row of band 0 starts with colour1 and that of band 1 with
// colour2; every other row is copied from the first row of the band with the same parity: with
// cellHeight 4, row 9 copies row 0 and row 5 copies row 4.
int CCharCanvas::FillChecker(int cellWidth, int cellHeight, uint32_t colour1, uint32_t colour2) {
  if (!IsCreated() || m_bitCount != 24 || cellWidth <= 0 || cellHeight <= 0) return 0;
  // Two row patterns alternate band by band: draw each once, copy it to the rest of its bands.
  for (int band = 0; band < 2 && band * cellHeight < m_height; ++band) {
    const int y0 = band * cellHeight;
    for (int x = 0; x < m_width; ++x) SetPixelRaw(x, y0, int(((x / cellWidth + band) & 1) ? colour2 : colour1));
  }
  const size_t rowBytes = size_t(m_width) * 3;
  for (int y = 0; y < m_height; ++y) {
    const int source = ((y / cellHeight) & 1) * cellHeight;
    if (y != source) std::memcpy(Row(y), Row(source), rowBytes);
  }
  return 1;
}

}  // namespace zq
