#pragma once
// Small records shared by the grid palette control's core and its Qt widget: hit codes, style
// bits, the computed layout and the colours of the surrounding window system.
#include <cstdint>
#include <string>

#include "framework/CSurface.h"
#include "framework/Geometry.h"

namespace zq {

// What lies under a point (HitTest and the mouse).
enum TintmeshHit : int16_t {
  kHitNone = 0,
  kHitCell = 1,
  kHitBorder = 2,
  kHitLeftMarker = 3,
  kHitTopMarker = 4,
  kHitRightMarker = 5,
  kHitBottomMarker = 6,
  kHitLeftLabel = 7,
  kHitTopLabel = 8,
  kHitRightLabel = 9,
  kHitBottomLabel = 10,
};

// Which markers and labels are shown ("style").
enum : int32_t {
  kStyleLeftMarker = 0x01,
  kStyleTopMarker = 0x02,
  kStyleRightMarker = 0x04,
  kStyleBottomMarker = 0x08,
  kStyleLeftLabels = 0x10,
  kStyleTopLabels = 0x20,
  kStyleRightLabels = 0x40,
  kStyleBottomLabels = 0x80,
  kStyleDefault = 60,
};

// A font by face, size and weight; the label font is chosen by RecalcLayout.
struct TintmeshFont {
  std::string face;
  double points = 0.0;
  int weight = 400;
  bool operator==(const TintmeshFont&) const = default;
};

// Where everything sits in the client area, as RecalcLayout computed it.
struct TintmeshLayout {
  CSize client;
  int markerWidth = 0;   // row marker strips (left, right)
  int markerHeight = 0;  // column marker strips (top, bottom)
  int labelWidth = 0;    // row label strips
  int labelHeight = 0;   // column label strips
  CRect cells;           // the cell area (inside the border)
  CRect frame;           // the cell area with its border around it
  CRect strips[11];      // indexed by hit code 3 to 10; empty when that side shows nothing
  TintmeshFont labelFont;
};

// The window system's colours the control draws its frame and markers with (COLORREF).
struct TintmeshSystemColors {
  COLORREF buttonFace = RGB(240, 240, 240);
  COLORREF buttonText = RGB(0, 0, 0);
  COLORREF shadow = RGB(160, 160, 160);
  COLORREF light = RGB(255, 255, 255);
};

}  // namespace zq
