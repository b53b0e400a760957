/*
 * Builds a QFont from a TintmeshFont and keeps the requested font, so callers can compare against
 * it before setting it again.
 */
#include "controls/gridpalette/qt/CTintmeshTextRenderer.h"

#include <QFont>
#include <algorithm>

namespace zq {

void CTintmeshTextRenderer::SetFont(const TintmeshFont& font) {
  m_wanted = font;
  QFont f(QString::fromStdString(font.face));
  // Sizes below one point are raised to 1, and the weight is clamped to 1 to 1000.
  f.setPointSizeF(std::max(1.0, font.points));
  f.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
  CQtTextRenderer::SetFont(f);
}

}  // namespace zq
