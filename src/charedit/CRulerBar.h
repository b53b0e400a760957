#pragma once
// One ruler of an editor frame, or the corner piece where the two rulers meet. A ruler shows a
// tick every `unit` pixels from the view's content origin, a hexadecimal label on every n-th
// tick and a small triangle pointing at the mouse position. It paints into a CSurface, so the
// window only copies the picture and every pixel can be checked without one.
#include <functional>
#include <string>
#include <vector>

#include "framework/CSurface.h"
#include "framework/Geometry.h"

namespace zq {

class CDrawContext;
class ITextRenderer;

// The system colours a ruler is drawn with (COLORREF, red in the low byte).
struct RulerColours {
  COLORREF face = RGB(240, 240, 240);       // button face
  COLORREF workspace = RGB(171, 171, 171);  // application workspace
  COLORREF shadow = RGB(160, 160, 160);     // button shadow
  COLORREF dark = RGB(0, 0, 0);             // the inner dark line of a sunken edge
  COLORREF highlight = RGB(255, 255, 255);  // button highlight
  COLORREF light = RGB(227, 227, 227);      // 3-D light
  COLORREF text = RGB(0, 0, 0);             // button text
};

class CRulerBar {
public:
  enum Orientation { kVertical, kHorizontal, kCorner };

  // A label as painted: the tick's content index and its text box (ruler coordinates).
  struct Label {
    int tick = 0;
    std::string text;
    CRect box;
  };

  // The creation size fixes the thickness: a vertical ruler's width, a horizontal ruler's
  // height; the corner keeps the whole size.
  CRulerBar(Orientation orientation, CSize creationSize);

  Orientation GetOrientation() const { return m_orientation; }
  int Thickness() const { return m_thickness; }
  int Length() const { return m_length; }
  // The window size: thickness across, length along (the corner its creation size).
  CSize Size() const;

  void SetLength(int length);
  int Origin() const { return m_origin; }
  void SetOrigin(int origin);
  int Unit() const { return m_unit; }
  void SetUnit(int unit);
  int LabelInterval() const { return m_labelInterval; }
  void SetLabelInterval(int interval);
  int LabelStep() const { return m_labelStep; }
  void SetLabelStep(int step);
  int Extent() const { return m_extent; }
  void SetExtent(int extent);
  int Marker() const { return m_marker; }
  void SetMarker(int position);
  bool MarkerShown() const { return m_markerShown; }
  void SetMarkerShown(bool shown);
  const RulerColours& Colours() const { return m_colours; }
  void SetColours(const RulerColours& colours);
  // nullptr: the draw context's default renderer.
  void SetTextRenderer(const ITextRenderer* renderer);

  // Called after every change that alters the picture, so the window repaints at once.
  void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

  // Paints the ruler into a picture of its size, then copies it to the context at (0, 0).
  void Paint(CDrawContext& dc) const;
  // The picture alone (resized to Size()).
  void PaintInto(CSurface& picture) const;

  // The tick positions g (ruler coordinates) that are drawn, and the labels written.
  std::vector<int> Ticks() const;
  std::vector<Label> Labels() const;
  // The area inside the sunken edge (empty for the corner).
  CRect InnerRect() const;

private:
  void Changed();
  // The part from the ruler's start to the extent.
  CRect ContentRect() const;
  const ITextRenderer& Text() const;

  Orientation m_orientation;
  CSize m_creation;
  int m_thickness;
  int m_length;
  int m_origin = 0;
  int m_unit = 16;
  int m_labelInterval = 8;
  int m_labelStep = 1;
  int m_extent = 257;
  int m_marker = 0;
  bool m_markerShown;
  RulerColours m_colours;
  const ITextRenderer* m_text = nullptr;
  std::function<void()> m_changed;
  mutable CSurface m_picture;
};

}  // namespace zq
