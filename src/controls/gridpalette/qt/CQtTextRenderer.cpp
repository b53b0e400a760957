/*
 * Measures and draws UTF-8 text with a Qt font. Text is split at newlines, each line takes one
 * font line height, and the measured width is that of the widest line. DrawText paints straight
 * into the CSurface's pixel memory by wrapping it in a QImage. Around the drawing it sets the top
 * byte of each pixel in the clip box and then clears it again.
 */
#include "controls/gridpalette/qt/CQtTextRenderer.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "framework/CSurface.h"

namespace zq {
namespace {

// "a\nb" gives two lines, and empty text gives one empty line, so measuring "" returns zero width
// and one line height.
QStringList Lines(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).split(QLatin1Char('\n'));
}

}  // namespace

CQtTextRenderer::CQtTextRenderer(const QFont& font) : m_font(font), m_metrics(font) {}

void CQtTextRenderer::SetFont(const QFont& font) {
  m_font = font;
  m_metrics = QFontMetrics(font);
}

int CQtTextRenderer::LineHeight() const { return m_metrics.height(); }

CSize CQtTextRenderer::MeasureText(std::string_view text) const {
  const QStringList lines = Lines(text);
  int width = 0;
  for (const QString& line : lines) width = std::max(width, m_metrics.horizontalAdvance(line));
  return CSize(width, int(lines.size()) * m_metrics.height());
}

void CQtTextRenderer::DrawText(CSurface& surface, int x, int y, std::string_view text, uint32_t pixel,
                               const CRect& clip) const {
  // Clipping to the surface bounds keeps the byte-setting loops within the surface's rows and
  // columns.
  const CRect box = Intersection(clip, surface.Bounds());
  if (box.IsEmpty()) return;
  // Qt reads 32-bit RGB pixels as 0xffRRGGBB; the surface keeps the top byte 0.
  for (int row = box.top; row < box.bottom; ++row) {
    uint32_t* p = surface.Row(row);
    for (int col = box.left; col < box.right; ++col) p[col] |= 0xFF000000u;
  }
  {
    // The QImage shares the surface's memory rather than copying it. Stride counts pixels, so
    // multiplying by 4 gives bytes per line.
    QImage image(reinterpret_cast<uchar*>(surface.Data()), surface.Width(), surface.Height(), surface.Stride() * 4,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setClipRect(QRect(box.left, box.top, box.Width(), box.Height()));
    painter.setFont(m_font);
    painter.setPen(QColor::fromRgb(pixel | 0xFF000000u));
    const QStringList lines = Lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
      painter.drawText(x, y + int(i) * m_metrics.height() + m_metrics.ascent(), lines[i]);
  }
  for (int row = box.top; row < box.bottom; ++row) {
    uint32_t* p = surface.Row(row);
    for (int col = box.left; col < box.right; ++col) p[col] &= 0x00FFFFFFu;
  }
}

}  // namespace zq
