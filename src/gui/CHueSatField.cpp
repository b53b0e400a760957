/*
 * Draws a hue-saturation picture at full value, cached until the size changes, with a two-tone
 * cross-hair at a point set from outside. Left presses and drags emit floored pixel coordinates,
 * and resizes are announced so listeners can rescale.
 */
#include "gui/CHueSatField.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "palette/ColorHsv.h"

namespace zq {

CHueSatField::CHueSatField(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setCursor(Qt::CrossCursor);
  // The cached picture covers the whole widget, so Qt does not need to clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CHueSatField::SetCrossHair(int x, int y) {
  if (m_cross == QPoint(x, y)) return;
  m_cross = QPoint(x, y);
  update();
}

const QImage& CHueSatField::Picture() {
  if (m_picture.size() != size() && width() > 0 && height() > 0) {
    // The same arithmetic the dialog uses, so the cross-hair sits on the colour it reads.
    m_picture = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
      // The x position maps to hue by x * 1536 / width, and y maps to saturation by y * 256 /
      // height; at 256 by 256, pixel (128, 64) gets hue 768 and saturation 64.
      const int s = y * 256 / height();
      for (int x = 0; x < width(); ++x) {
        const PaletteColor c = HsvToRgb(x * 1536 / width(), s, 255);
        row[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
      }
    }
  }
  return m_picture;
}

void CHueSatField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Picture());
  // A two-tone cross-hair with a gap in the middle, so the colour under it stays visible.
  const int x = m_cross.x(), y = m_cross.y();
  const int gap = 3, arm = 7;
  for (int pass = 0; pass < 2; ++pass) {
    // The wide white pass is drawn first, and the thin black line goes over it.
    p.setPen(QPen(pass == 0 ? Qt::white : Qt::black, pass == 0 ? 3 : 1));
    p.drawLine(x - gap - arm, y, x - gap, y);
    p.drawLine(x + gap, y, x + gap + arm, y);
    p.drawLine(x, y - gap - arm, x, y - gap);
    p.drawLine(x, y + gap, x, y + gap + arm);
  }
}

void CHueSatField::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  emit Resized(width(), height());
}

// Coordinates are not clamped, so a drag past the edge reports points outside the field.
void CHueSatField::Report(const QPointF& p) { emit Pressed(int(std::floor(p.x())), int(std::floor(p.y()))); }

void CHueSatField::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Report(e->position());
}

void CHueSatField::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) Report(e->position());
}

}  // namespace zq
