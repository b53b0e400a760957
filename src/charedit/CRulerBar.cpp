/*
 * Computes and paints one ruler. Setters store the unit, origin, extent, label settings and
 * marker, and call the change handler only when a value differs. Ticks derives positions from
 * origin, unit and extent, and Labels picks every n-th tick and places its text box. PaintInto
 * draws the face, the sunken content area, ticks, labels and the marker triangle into a surface
 * that Paint copies to the context; the corner draws only its face.
 */
#include "charedit/CRulerBar.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "framework/CDrawContext.h"
#include "framework/ITextRenderer.h"

namespace zq {
namespace {

constexpr int kTickLength = 5;
constexpr int kDefaultFontHeight = 16;
constexpr int kDefaultCharWidth = 8;

}  // namespace

CRulerBar::CRulerBar(Orientation orientation, CSize creationSize)
    : m_orientation(orientation),
      m_creation(creationSize),
      m_thickness(orientation == kVertical ? creationSize.cx : creationSize.cy),
      m_length(orientation == kVertical ? creationSize.cy : creationSize.cx),
      m_markerShown(orientation != kCorner) {}

CSize CRulerBar::Size() const {
  switch (m_orientation) {
    case kVertical: return CSize(m_thickness, m_length);
    case kHorizontal: return CSize(m_length, m_thickness);
    default: return m_creation;
  }
}

void CRulerBar::Changed() {
  if (m_changed) m_changed();
}

// Each setter repaints only when the picture changes.
#define ZQ_RULER_SETTER(Name, field) \
  void CRulerBar::Name(int value) {  \
    if (field == value) return;      \
    field = value;                   \
    Changed();                       \
  }
ZQ_RULER_SETTER(SetLength, m_length)
ZQ_RULER_SETTER(SetOrigin, m_origin)
ZQ_RULER_SETTER(SetUnit, m_unit)
ZQ_RULER_SETTER(SetLabelInterval, m_labelInterval)
ZQ_RULER_SETTER(SetLabelStep, m_labelStep)
ZQ_RULER_SETTER(SetExtent, m_extent)
#undef ZQ_RULER_SETTER

void CRulerBar::SetMarker(int position) {
  if (m_marker == position) return;
  m_marker = position;
  // A hidden marker still records its position without a repaint, so showing it later uses the
  // latest point.
  if (m_markerShown) Changed();
}

void CRulerBar::SetMarkerShown(bool shown) {
  if (m_markerShown == shown) return;
  m_markerShown = shown;
  Changed();
}

void CRulerBar::SetColours(const RulerColours& colours) {
  // Colours and renderer repaint on every call, without comparing against the old value.
  m_colours = colours;
  Changed();
}

void CRulerBar::SetTextRenderer(const ITextRenderer* renderer) {
  m_text = renderer;
  Changed();
}

const ITextRenderer& CRulerBar::Text() const { return m_text ? *m_text : DefaultTextRenderer(); }

CRect CRulerBar::ContentRect() const {
  const CSize s = Size();
  CRect r(0, 0, s.cx, s.cy);
  // The content is cut at the extent along the ruler; an extent of 0 or less leaves an empty
  // rectangle.
  if (m_orientation == kVertical) r.bottom = std::min(r.bottom, std::max(0, m_extent));
  if (m_orientation == kHorizontal) r.right = std::min(r.right, std::max(0, m_extent));
  return r;
}

CRect CRulerBar::InnerRect() const {
  if (m_orientation == kCorner) return CRect();
  CRect r = ContentRect();
  r.Inflate(-2);
  return r;
}

std::vector<int> CRulerBar::Ticks() const {
  std::vector<int> ticks;
  if (m_orientation == kCorner || m_unit <= 0) return ticks;
  // Ticks stop at the extent or the ruler's length, whichever comes first.
  const int end = std::min(m_extent, m_orientation == kVertical ? Size().cy : Size().cx);
  // Ticks scrolled out before the ruler's start are skipped without walking them.
  int g = m_origin;
  // Origin -37 and unit 16 give (37 + 15) / 16 * 16 = 48, so the first tick is at 11, the first
  // non-negative value of -37 + 16k.
  if (g < 0) g += (-g + m_unit - 1) / m_unit * m_unit;
  for (; g < end; g += m_unit) ticks.push_back(g);
  return ticks;
}

std::vector<CRulerBar::Label> CRulerBar::Labels() const {
  std::vector<Label> labels;
  if (m_orientation == kCorner || m_unit <= 0) return labels;
  const ITextRenderer& font = Text();
  const int interval = std::max(1, m_labelInterval);
  for (int g : Ticks()) {
    // k counts ticks from the content origin and is never negative, since g never lies before the
    // origin.
    const int k = (g - m_origin) / m_unit;
    if (k % interval != 0) continue;
    Label label;
    label.tick = k;
    // The label is k times the label step in hexadecimal, so with step 1 the sixteenth tick reads
    // 10.
    label.text = Format("%x", unsigned(k * m_labelStep));
    if (m_orientation == kVertical) {
      int h = font.LineHeight();
      if (h <= 0) h = kDefaultFontHeight;
      int top;
      // A label too near the start is pinned to 0, one running past the extent ends at the tick +
      // 2, and the rest are centred on the tick shifted down by the 2-pixel inset.
      if (g - h / 2 < 0)
        top = 0;
      else if (g + h / 2 > m_extent)
        top = g - h + 2;
      else
        top = g - h / 2 + 2;
      label.box = CRect(0, top, m_thickness, top + h);
    } else {
      // The width is the character count times the width of "0": label "10" with 8-pixel digits is
      // 16 wide and, away from both ends, starts at g + 2 - 8.
      int cw = font.MeasureText("0").cx;
      if (cw <= 0) cw = kDefaultCharWidth;
      const int w = int(label.text.size()) * cw;
      int left;
      if (g - w / 2 < 0)
        left = 0;
      else if (g + w / 2 > m_extent)
        left = g + 2 - w;
      else
        left = g + 2 - w / 2;
      label.box = CRect(left, 0, left + w, m_thickness);
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

void CRulerBar::PaintInto(CSurface& picture) const {
  const CSize size = Size();
  picture.Resize(size.cx, size.cy);
  CDrawContext dc(picture);
  // Without a renderer the context keeps its own default.
  if (m_text) dc.SetTextRenderer(const_cast<ITextRenderer*>(m_text));
  const RulerColours& c = m_colours;
  dc.FillRect(CRect(0, 0, size.cx, size.cy), c.face);
  if (m_orientation == kCorner) return;

  // The content part, sunk into the bar.
  const CRect r = ContentRect();
  // An empty content area skips the sunken edge; the second, inner line on each side needs more
  // than 2 pixels in both directions.
  if (r.Width() > 0 && r.Height() > 0) {
    dc.FillRect(r, c.workspace);
    // Right and bottom are exclusive, so rt and b are the last column and row inside the area.
    const int l = r.left, t = r.top, rt = r.right - 1, b = r.bottom - 1;
    dc.SolidLine(l, t, rt, t, c.shadow);
    dc.SolidLine(l, t, l, b, c.shadow);
    if (r.Width() > 2 && r.Height() > 2) {
      dc.SolidLine(l + 1, t + 1, rt - 1, t + 1, c.dark);
      dc.SolidLine(l + 1, t + 1, l + 1, b - 1, c.dark);
    }
    dc.SolidLine(l, b, rt, b, c.highlight);
    dc.SolidLine(rt, t, rt, b, c.highlight);
    if (r.Width() > 2 && r.Height() > 2) {
      dc.SolidLine(l + 1, b - 1, rt - 1, b - 1, c.light);
      dc.SolidLine(rt - 1, t + 1, rt - 1, b - 1, c.light);
    }
  }

  // Ticks at the inner edge, 5 pixels long; the end point of a line is not drawn. The inner
  // edge is 2 pixels inside the bar, wherever the content ends along it.
  CRect inner(2, 2, Size().cx - 2, Size().cy - 2);
  // Each tick sits 2 pixels past g, matching the inset, and runs from near the inner edge toward
  // the bar's middle; with thickness 20 a vertical tick goes from x 16 toward x 12.
  for (int g : Ticks()) {
    if (m_orientation == kVertical)
      dc.SolidLine(inner.right - 2, g + 2, inner.right - 2 - (kTickLength - 1), g + 2, c.text);
    else
      dc.SolidLine(g + 2, inner.bottom - 2, g + 2, inner.bottom - 2 - (kTickLength - 1), c.text);
  }
  for (const Label& label : Labels())
    dc.DrawTextInRect(label.box, label.text, c.text,
                      m_orientation == kVertical ? (DT_LEFT | DT_TOP) : (DT_CENTER | DT_TOP));

  // The tip points at the marker on the tick line, with the base 4 pixels further in and 4 pixels
  // to each side.
  if (m_markerShown) {
    const int p = m_marker;
    CPoint tri[3];
    if (m_orientation == kVertical) {
      tri[0] = CPoint(inner.right - 2, p);
      tri[1] = CPoint(inner.right - 6, p - 4);
      tri[2] = CPoint(inner.right - 6, p + 4);
    } else {
      tri[0] = CPoint(p, inner.bottom - 2);
      tri[1] = CPoint(p - 4, inner.bottom - 6);
      tri[2] = CPoint(p + 4, inner.bottom - 6);
    }
    dc.Polygon(tri, 3, c.text);
  }
}

void CRulerBar::Paint(CDrawContext& dc) const {
  // The whole picture is redrawn on every Paint into the mutable member surface, which is the only
  // state painting keeps.
  PaintInto(m_picture);
  dc.Blit32(0, 0, m_picture);
}

}  // namespace zq
