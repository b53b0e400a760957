#pragma once
// Drawing into a CSurface in logical coordinates. The viewport origin is the surface position
// of logical (0, 0): a view scrolled to (sx, sy) sets it to (-sx, -sy) and paints with its own
// coordinates. The clip rectangle is kept in surface coordinates (the part of the window being
// repainted); ClipBox() gives it back in logical coordinates so a view can pick the cells to
// paint. Nothing outside the clip is ever written.
//
// Colours are COLORREF (0x00BBGGRR, see RGB()); colour tables of indexed images and the
// surface itself use 0x00RRGGBB.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/CSurface.h"
#include "framework/Geometry.h"
#include "framework/ITextRenderer.h"

namespace zq {

// How a blitted pixel combines with the surface pixel.
enum class RasterOp {
  Copy,  // source
  Or,    // source | surface (the transparent overlay's first pass)
  And,   // source & surface (its second pass)
};

enum class HatchStyle {
  BackwardDiagonal,  // lines like "/"
  ForwardDiagonal,   // lines like "\"
  DiagonalCross,
};

enum class TrackerLine { None, Solid, Dotted };
enum class TrackerHandles { Outside, Inside };

// An 8-bit image with a colour table. `pixels` is the buffer as stored: with bottomUp the
// first stored row is the bottom row of the picture (a device-independent bitmap).
struct CIndexedImage {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one stored row to the next
  bool bottomUp = false;
};

// Text placement for DrawTextInRect (combine one horizontal and one vertical flag).
enum : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_TOP = 0x0,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
};

class CDrawContext {
public:
  static constexpr int kTrackerHandleSize = 7;

  explicit CDrawContext(CSurface& surface);

  CSurface& Surface() const { return *m_surface; }

  // Viewport origin.
  void SetViewportOrg(int x, int y) { m_org = CPoint(x, y); }
  void SetViewportOrg(CPoint org) { m_org = org; }
  void OffsetViewportOrg(int dx, int dy) { m_org += CPoint(dx, dy); }
  CPoint ViewportOrg() const { return m_org; }
  CPoint LogicalToSurface(CPoint p) const { return p + m_org; }
  CRect LogicalToSurface(CRect r) const {
    r.Offset(m_org);
    return r;
  }
  CPoint SurfaceToLogical(CPoint p) const { return p - m_org; }
  CRect SurfaceToLogical(CRect r) const {
    r.Offset(-m_org);
    return r;
  }

  // Clip. SetClipRect takes surface coordinates and is cut to the surface; IntersectClipRect
  // narrows the clip by a logical rectangle; ResetClip makes the whole surface drawable.
  void SetClipRect(const CRect& surfaceRect);
  void IntersectClipRect(const CRect& logicalRect);
  void ResetClip();
  CRect ClipBox() const { return SurfaceToLogical(m_clip); }  // logical
  const CRect& SurfaceClip() const { return m_clip; }

  // Text renderer: nullptr (the start) means DefaultTextRenderer().
  void SetTextRenderer(ITextRenderer* renderer) { m_text = renderer; }
  ITextRenderer& TextRenderer() const { return m_text ? *m_text : DefaultTextRenderer(); }
  CSize MeasureText(std::string_view text) const { return TextRenderer().MeasureText(text); }

  // Single pixels (logical coordinates; GetPixel gives 0 outside the surface).
  void SetPixel(int x, int y, COLORREF colour);
  COLORREF GetPixel(int x, int y) const;

  void FillRect(const CRect& rect, COLORREF colour);

  // Lines include both end points.
  void SolidLine(int x1, int y1, int x2, int y2, COLORREF colour);
  // Every other pixel, starting with the first point; the gaps are left as they are.
  void DottedLine(int x1, int y1, int x2, int y2, COLORREF colour);

  // One-pixel outlines along the inside of the rectangle (right and bottom exclusive).
  void Rectangle(const CRect& rect, COLORREF colour);
  // Dotted outline; the dots sit where logical x + y is even, so the same frame drawn twice,
  // or into an off-screen image and then onto the window, lines up.
  void DottedRectangle(const CRect& rect, COLORREF colour);

  // Rubber bands: every pixel XOR 0xFFFFFF; doing it twice restores the image.
  void InvertRect(const CRect& rect);
  void InvertFrame(const CRect& rect, int thickness = 1);

  // Diagonal lines in `colour` every `spacing` pixels (anchored to logical 0,0) inside rect;
  // the pixels between them are left as they are.
  void HatchedRect(const CRect& rect, COLORREF colour, int spacing = 8,
                   HatchStyle style = HatchStyle::BackwardDiagonal);

  // A filled polygon with its outline (the ruler markers, the control's triangles).
  void Polygon(const CPoint* points, int count, COLORREF colour);

  // The rectangle tracker: a frame along the (normalized) rectangle and, with handles, eight
  // filled 7 x 7 squares at the corners and edge centres, outside or inside the frame. Edge
  // centre handles are left out when they would overlap a corner handle. A dotted frame fills
  // its gaps with the contrasting colour and every handle gets a one-pixel ring of it, so the
  // tracker shows on any picture.
  void TrackerFrame(const CRect& rect, bool withHandles, TrackerLine line = TrackerLine::Dotted,
                    TrackerHandles where = TrackerHandles::Outside, COLORREF colour = RGB(0, 0, 0));
  // White for dark colours, black for light ones.
  static COLORREF ContrastColour(COLORREF colour);
  // Handle i (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right,
  // 6 bottom, 7 left) of a tracker at `rect`, for hit testing.
  static CRect TrackerHandleRect(const CRect& rect, int handle, TrackerHandles where = TrackerHandles::Outside);

  // Scaled copy of srcRect of an 8-bit image into dstRect (nearest neighbour: destination
  // pixel (dx, dy) of the rectangle takes source (sx + dx*sw/dw, sy + dy*sh/dh)). srcRect is
  // in picture coordinates (row 0 at the top) whatever the storage order; destination pixels
  // whose source lies outside the image are left alone. colourTable has 256 entries
  // 0x00RRGGBB.
  void BlitIndexed8(const CRect& dstRect, const CIndexedImage& image, const CRect& srcRect, const uint32_t* colourTable,
                    RasterOp op = RasterOp::Copy);
  // The same for a bare buffer: `pixels` points at the first byte of picture row 0; with
  // bottomUp the following picture rows lie at pixels - srcStride, pixels - 2 * srcStride, ...
  // The caller guarantees srcRect lies within the buffer.
  void BlitIndexed8(const CRect& dstRect, const uint8_t* pixels, int srcStride, bool bottomUp, const CRect& srcRect,
                    const uint32_t* colourTable, RasterOp op = RasterOp::Copy);

  // Unscaled copy of srcRect (cut to the source surface) with its top-left at logical (x, y).
  void Blit32(int x, int y, const CSurface& src, const CRect& srcRect, RasterOp op = RasterOp::Copy);
  void Blit32(int x, int y, const CSurface& src) { Blit32(x, y, src, src.Bounds()); }

  // Text with its box's top-left at (x, y); with a background the measured box is filled first.
  void DrawText(int x, int y, std::string_view text, COLORREF colour,
                std::optional<COLORREF> background = std::nullopt);
  // Text placed in a box by DT_* flags and clipped to it.
  void DrawTextInRect(const CRect& box, std::string_view text, COLORREF colour, unsigned format = DT_LEFT | DT_TOP);

private:
  // Surface-coordinate helpers; every one clips to m_clip.
  void FillSurfaceRect(CRect r, uint32_t pixel);
  void XorSurfaceRect(CRect r);
  void Line(int x1, int y1, int x2, int y2, uint32_t pixel, bool dotted);
  void HLine(int x1, int x2, int y, uint32_t pixel);  // x1 <= x2, both included
  void VLine(int x, int y1, int y2, uint32_t pixel);  // y1 <= y2, both included
  void BlitIndexedCore(const CRect& dstRect, const uint8_t* row0, ptrdiff_t rowStep, const CRect& srcRect,
                       const CRect& srcLimit, const uint32_t* colourTable, RasterOp op);

  CSurface* m_surface;
  CPoint m_org;
  CRect m_clip;
  ITextRenderer* m_text = nullptr;
};

}  // namespace zq
