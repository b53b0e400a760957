#pragma once
// Text for views and rulers drawn with a Qt font straight into their CSurface, so labels land
// in the same picture as everything else.
#include <QFont>
#include <QFontMetrics>

#include "framework/ITextRenderer.h"

namespace zq {

class CQtTextRenderer : public ITextRenderer {
public:
  explicit CQtTextRenderer(const QFont& font = QFont());

  void SetFont(const QFont& font);
  const QFont& Font() const { return m_font; }

  CSize MeasureText(std::string_view text) const override;
  int LineHeight() const override;
  void DrawText(CSurface& surface, int x, int y, std::string_view text, uint32_t pixel,
                const CRect& clip) const override;

private:
  QFont m_font;
  QFontMetrics m_metrics;
};

}  // namespace zq
