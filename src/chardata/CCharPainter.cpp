#include "chardata/CCharPainter.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace zq {
namespace {

void CopyColourTable(const CCharCanvas& c, uint32_t* out) {
  // The table sits at an odd offset of the bitmap buffer; take an aligned copy.
  std::fill(out, out + 256, 0u);
  int n = std::min(c.ColorTableEntries(), 256);
  if (n > 0) std::memcpy(out, c.ColorTable(), size_t(n) * 4);
  for (int i = 0; i < 256; ++i) out[i] &= 0xFFFFFF;
}

}  // namespace

void CCharPainter::BlitCharacters(CDrawContext& dc, const CCharBank& bank, int zoom, int x, int y, int column1,
                                  int row1, int column2, int row2) {
  if (!bank.IsCreated() || column2 < column1 || row2 < row1) return;
  uint32_t table[256];
  CopyColourTable(bank, table);
  // Cells beyond the bank have no source pixels; the blit leaves their part alone.
  const CRect src(column1 * 8, row1 * 8, column2 * 8 + 8, row2 * 8 + 8);
  const CRect dst(x, y, x + (column2 - column1 + 1) * 8 * zoom, y + (row2 - row1 + 1) * 8 * zoom);
  const CIndexedImage image{bank.Bits(), bank.Width(), bank.Height(), bank.Stride(), true};
  dc.BlitIndexed8(dst, image, src, table);
}

PixelRect CCharPainter::CellRange(const CRect& clip, int zoom, const CCharBank& bank) {
  const int z = std::max(zoom, 1);
  const int lastColumn = bank.WidthInChars() - 1, lastRow = bank.HeightInChars() - 1;
  auto cell = [z](int v, int last) { return std::clamp(std::max(v, 0) / z / 8, 0, last); };
  return PixelRect(cell(clip.left, lastColumn), cell(clip.top, lastRow), cell(clip.right, lastColumn),
                   cell(clip.bottom, lastRow));
}

CRect CCharPainter::FrameRect(const PixelRect& r, int zoom) {
  return CRect(r.x1 * zoom + 1, r.y1 * zoom + 1, (r.x2 + 1) * zoom, (r.y2 + 1) * zoom);
}

PixelRect CCharPainter::OrderedMarquee(const PixelRect& r, bool characterUnit) {
  PixelRect o = r;
  if (o.x2 < o.x1) {
    if (characterUnit)
      o = PixelRect(r.x2 - 7, o.y1, r.x1 + 7, o.y2);
    else
      std::swap(o.x1, o.x2);
  }
  if (o.y2 < o.y1) {
    if (characterUnit)
      o = PixelRect(o.x1, r.y2 - 7, o.x2, r.y1 + 7);
    else
      std::swap(o.y1, o.y2);
  }
  return o;
}

void CCharPainter::Paint(CDrawContext& dc, const CharPaintScene& s) {
  const CRect clip = dc.ClipBox();
  if (clip.IsEmpty()) return;
  if (!s.bank || !s.bank->IsCreated() || s.bank->WidthInChars() <= 0) {
    dc.FillRect(clip, s.background);
    return;
  }
  const CCharBank& bank = *s.bank;
  const int z = std::clamp(s.zoom, 1, 64);

  // Beside and below the bank (its last grid line included).
  const int sideX = bank.Width() * z + 1, sideY = bank.Height() * z + 1;
  if (clip.right > sideX)
    dc.FillRect(CRect(std::max(clip.left, sideX), clip.top, clip.right, clip.bottom), s.background);
  if (clip.bottom > sideY)
    dc.FillRect(CRect(clip.left, std::max(clip.top, sideY), std::min(clip.right, sideX), clip.bottom), s.background);

  // The cells the clip touches, into an off-screen image that draws in view coordinates.
  const PixelRect cells = CellRange(clip, z, bank);
  const int e = cells.x1 * 8 * z, f = cells.y1 * 8 * z;
  const int W = cells.Width() * 8 * z, H = cells.Height() * 8 * z;
  // Rows a whole number of cache lines long copy fastest; the spare columns are never shown.
  const int offWidth = (W + 1 + 15) / 16 * 16;
  if (m_offscreen.Width() != offWidth || m_offscreen.Height() != H + 1) m_offscreen.Resize(offWidth, H + 1);
  CDrawContext off(m_offscreen);
  off.SetClipRect(CRect(0, 0, W + 1, H + 1));
  off.SetViewportOrg(-e, -f);
  BlitCharacters(off, bank, z, e, f, cells.x1, cells.y1, cells.x2, cells.y2);

  uint32_t colours[256];
  CopyColourTable(bank, colours);
  if (s.overlayImage && s.overlayImage->IsCreated() && !s.overlayRect.IsEmpty()) DrawOverlay(off, s, colours);

  const CRect area(e, f, e + W, f + H);
  if (s.gridOn) {
    DrawGrids(s, W, H);
  } else {
    // Stale grid lines along the edges vanish.
    off.SolidLine(area.right, area.top, area.right, area.bottom, s.background);
    off.SolidLine(area.left, area.bottom, area.right, area.bottom, s.background);
  }

  auto frame = [z](CDrawContext& target, const PixelRect& r) {
    target.TrackerFrame(FrameRect(r, z), true, TrackerLine::Dotted, TrackerHandles::Outside, RGB(0, 0, 0));
  };
  if (s.marqueeActive) frame(off, OrderedMarquee(s.marquee, s.characterUnit));
  if (s.selectionFrame) frame(off, s.selection);
  if (s.dropFrame) frame(off, s.drop);

  dc.Blit32(e, f, m_offscreen, CRect(0, 0, W + 1, H + 1));
  if (s.selectionFrame && s.selectionOnWindow) frame(dc, s.selection);
}

void CCharPainter::DrawOverlay(CDrawContext& dc, const CharPaintScene& s, const uint32_t* colours) {
  const PixelRect& r = s.overlayRect;
  const CCharCanvas* image = s.overlayImage;
  // The image at the floating rectangle's size first, then scaled by the zoom.
  std::unique_ptr<CCharCanvas> scaled;
  if (image->Width() != r.Width() || image->Height() != r.Height() || image->BitCount() != 8) {
    scaled = std::make_unique<CCharCanvas>();
    if (!scaled->Create(r.Width(), r.Height(), 1, 8, 0)) return;
    scaled->StretchIn(*image, CRect(0, 0, r.Width(), r.Height()));
    image = scaled.get();
  }
  // Opaque pixels: OR with their colour, then AND with it, gives the colour; transparent
  // ones OR with black and AND with white, which leaves the bank below.
  uint32_t orTable[256], andTable[256];
  for (int v = 0; v < 256; ++v) {
    bool opaque = !s.opaque || s.opaque[v];
    orTable[v] = opaque ? colours[v] : 0x000000u;
    andTable[v] = opaque ? colours[v] : 0xFFFFFFu;
  }
  const int z = std::clamp(s.zoom, 1, 64);
  CRect dst(r.x1 * z, r.y1 * z, (r.x2 + 1) * z, (r.y2 + 1) * z);
  CIndexedImage img{image->Bits(), image->Width(), image->Height(), image->Stride(), true};
  CRect src(0, 0, image->Width(), image->Height());
  dc.BlitIndexed8(dst, img, src, orTable, RasterOp::Or);
  dc.BlitIndexed8(dst, img, src, andTable, RasterOp::And);
}

void CCharPainter::DrawGrids(const CharPaintScene& s, int width, int height) {
  // Straight into the off-screen image, whose pixel (0, 0) is the paint origin; row by row
  // so that the vertical lines do not walk down the columns.
  const int z = std::clamp(s.zoom, 1, 64);
  const uint32_t dot = ColorRefToPixel(s.dotGridColour), thick = ColorRefToPixel(s.characterGridColour);
  const int step = 8 * z;
  const bool dots = z >= s.dotGridMinZoom && !s.printing;
  for (int y = 0; y <= height; ++y) {
    uint32_t* row = m_offscreen.Row(y);
    if (y % step == 0) {
      std::fill(row, row + width + 1, thick);
    } else if (dots && y % z == 0) {
      std::fill(row, row + width + 1, dot);
      for (int x = 0; x <= width; x += step) row[x] = thick;
    } else {
      if (dots)
        for (int x = 0; x <= width; x += z) row[x] = dot;
      for (int x = 0; x <= width; x += step) row[x] = thick;
    }
  }
}

}  // namespace zq
