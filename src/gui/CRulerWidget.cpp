#include "gui/CRulerWidget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "charedit/CRulerBar.h"

namespace zq {

CRulerWidget::CRulerWidget(CRulerBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage CRulerWidget::Render() const {
  if (!m_bar) return QImage();
  m_bar->PaintInto(m_surface);
  // Qt reads RGB32 as 0xffRRGGBB; the surface leaves the top byte 0.
  QImage image(m_surface.Width(), m_surface.Height(), QImage::Format_RGB32);
  for (int y = 0; y < m_surface.Height(); ++y) {
    const uint32_t* from = m_surface.Row(y);
    auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < m_surface.Width(); ++x) to[x] = from[x] | 0xFF000000u;
  }
  return image;
}

void CRulerWidget::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  if (!m_bar) {
    painter.fillRect(e->rect(), palette().button());
    return;
  }
  const QImage image = Render();
  painter.drawImage(QPoint(0, 0), image);
  // Beyond the bar's own size (a layout wider than the ruler was told) stays plain.
  const QRegion rest = QRegion(rect()).subtracted(QRegion(image.rect()));
  for (const QRect& r : rest) painter.fillRect(r, palette().button());
}

}  // namespace zq
