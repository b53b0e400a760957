/*
 * A sunken, framed patch filled with one 24-bit colour; once made clickable, it emits Clicked on a
 * left release inside it.
 */
#include "gui/CColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace zq {

CColorSwatch::CColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setMinimumSize(16, 12);
}

void CColorSwatch::SetColor(PaletteColor c) {
  // Bits above the low 24 are dropped, so colours that differ only there compare equal and cause
  // no repaint.
  c &= 0xFFFFFF;
  if (c == m_color) return;
  m_color = c;
  update();
}

void CColorSwatch::SetClickable(bool on) {
  m_clickable = on;
  setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CColorSwatch::paintEvent(QPaintEvent* e) {
  {
    // The scope ends this painter before QFrame opens its own, because a widget takes only one
    // active painter; the frame is then drawn over the fill.
    QPainter p(this);
    p.fillRect(contentsRect(), QColor(RedOf(m_color), GreenOf(m_color), BlueOf(m_color)));
  }
  QFrame::paintEvent(e);
}

void CColorSwatch::mouseReleaseEvent(QMouseEvent* e) {
  if (m_clickable && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clicked();
  QFrame::mouseReleaseEvent(e);
}

}  // namespace zq
