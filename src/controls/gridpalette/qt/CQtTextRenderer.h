#pragma once
// Text drawn with a Qt font straight into a CSurface, so labels land in the same picture as
// everything else. The grid control draws its labels with it, and the editor that embeds the
// control draws its views' and rulers' labels with it too.
#include <QFont>
#include <QFontMetrics>

#include "framework/ITextRenderer.h"

namespace zq {

class CQtTextRenderer : public ITextRenderer {
public:
  explicit CQtTextRenderer(const QFont& font = QFont());

  virtual ~CQtTextRenderer() = default;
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
