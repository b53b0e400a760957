#pragma once
// Label text for the grid palette control on Qt: the Qt text renderer with the font a
// TintmeshFont names (face, points, weight).
#include "controls/gridpalette/TintmeshTypes.h"
#include "controls/gridpalette/qt/CQtTextRenderer.h"

namespace zq {

class CTintmeshTextRenderer : public CQtTextRenderer {
public:
  void SetFont(const TintmeshFont& font);
  const TintmeshFont& Font() const { return m_wanted; }

private:
  TintmeshFont m_wanted;
};

}  // namespace zq
