#pragma once
// Label text for the grid palette control on Qt: draws with a QFont straight into the
// control's CSurface, so the labels land in the same image as everything else.
#include <QFont>
#include <QFontMetrics>

#include "controls/gridpalette/TintmeshTypes.h"
#include "framework/ITextRenderer.h"

namespace zq {

class CTintmeshTextRenderer : public ITextRenderer {
public:
  CTintmeshTextRenderer();

  // The font a TintmeshFont names (face, points, weight).
  void SetFont(const TintmeshFont& font);
  const TintmeshFont& Font() const { return m_wanted; }

  CSize MeasureText(std::string_view text) const override;
  int LineHeight() const override;
  void DrawText(CSurface& surface, int x, int y, std::string_view text, uint32_t pixel,
                const CRect& clip) const override;

private:
  TintmeshFont m_wanted;
  QFont m_font;
  QFontMetrics m_metrics;
};

}  // namespace zq
