#pragma once
// How a character view paints a bank: the cells the clip box touches are scaled into an
// off-screen image one pixel larger than they are (the extra pixel takes the right and
// bottom grid line), the floating selection goes on top with transparency when asked, then
// the grids and the frames, and the window receives one copy. The part right of and below
// the bank is filled with the button-face colour.
//
// All coordinates are the view's: bank pixels times the zoom, scroll position included (the
// draw context's viewport origin takes care of the scrolling).
#include <cstdint>

#include "chardata/CCharBank.h"
#include "chardata/CCharCanvas.h"
#include "chardata/PixelRect.h"
#include "framework/CDrawContext.h"
#include "framework/CSurface.h"

namespace zq {

// The system's button-face colour (the background beside the bank).
inline constexpr COLORREF kButtonFaceColour = RGB(240, 240, 240);

struct CharPaintScene {
  const CCharBank* bank = nullptr;  // nullptr: no characters yet, only the background
  int zoom = 5;
  bool gridOn = true;
  bool printing = false;  // no dot grid on paper
  COLORREF characterGridColour = RGB(0, 255, 0);
  COLORREF dotGridColour = RGB(0, 128, 0);
  int dotGridMinZoom = 6;
  COLORREF background = kButtonFaceColour;

  // The floating image drawn on top with transparency, scaled to overlayRect (bank pixels);
  // `opaque` has 256 entries, 0 for the transparent (marked) colours; nullptr: all opaque.
  const CCharCanvas* overlayImage = nullptr;
  PixelRect overlayRect;
  const uint8_t* opaque = nullptr;

  // A selection frame being dragged open (bank pixels, corners as dragged).
  bool marqueeActive = false;
  PixelRect marquee;
  bool characterUnit = false;

  // The floating selection's frame; drawn into the off-screen image and, when
  // selectionOnWindow, again on the window itself (its handles reach beyond the cells).
  bool selectionFrame = false;
  PixelRect selection;
  bool selectionOnWindow = true;

  // Where dragged data would land.
  bool dropFrame = false;
  PixelRect drop;
};

class CCharPainter {
public:
  // Paints the part of the view inside the context's clip box.
  void Paint(CDrawContext& dc, const CharPaintScene& scene);

  // Shows cells column1..column2 x row1..row2 of the bank with their top-left at (x, y),
  // scaled by zoom (a plain copy).
  static void BlitCharacters(CDrawContext& dc, const CCharBank& bank, int zoom, int x, int y, int column1, int row1,
                             int column2, int row2);
  // The cell range a clip box (view coordinates) needs: columns and rows clamped to the bank,
  // so a clip beside or below the bank still paints its last column or row.
  static PixelRect CellRange(const CRect& clip, int zoom, const CCharBank& bank);
  // The view rectangle of a selection-style frame around bank pixels x1..x2, y1..y2.
  static CRect FrameRect(const PixelRect& r, int zoom);
  // A marquee in the order it is shown: corners ordered; with character units a reversed
  // side is widened to the whole cells instead.
  static PixelRect OrderedMarquee(const PixelRect& r, bool characterUnit);

  const CSurface& Offscreen() const { return m_offscreen; }

private:
  void DrawOverlay(CDrawContext& dc, const CharPaintScene& s, const uint32_t* colours);
  void DrawGrids(const CharPaintScene& s, int width, int height);

  CSurface m_offscreen;
};

}  // namespace zq
