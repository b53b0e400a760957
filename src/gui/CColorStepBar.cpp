/*
 * Paints a row of equal-width colour steps from a caller-supplied colour function, with an
 * optional slider strip under the track that holds a framed marker and a triangle. Left presses
 * and left drags emit the pointer's x and the track width; this class never chooses a step itself.
 */
#include "gui/CColorStepBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zq {
namespace {
constexpr int kSliderHeight = 6;
QColor ToQColor(PaletteColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

// Steps are clamped to at least 1 because painting divides the track width by m_steps.
CColorStepBar::CColorStepBar(int steps, QWidget* parent) : QWidget(parent), m_steps(steps < 1 ? 1 : steps) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void CColorStepBar::SetStepColors(std::function<PaletteColor(int)> colorOf) {
  m_colorOf = std::move(colorOf);
  update();
}

void CColorStepBar::SetMarker(int step) {
  if (step == m_marker) return;
  m_marker = step;
  update();
}

void CColorStepBar::SetShowSlider(bool on) {
  m_showSlider = on;
  // The size hint's height depends on the slider (22 or 16), so the layout has to be told it
  // changed.
  updateGeometry();
  update();
}

QRect CColorStepBar::TrackRect() const {
  // With a height of 22 and the slider shown, the track is 16 pixels and the lower 6 hold the
  // triangle; the track never drops below 1 pixel.
  const int h = height() - (m_showSlider ? kSliderHeight : 0);
  return QRect(0, 0, width(), h < 1 ? 1 : h);
}

void CColorStepBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect track = TrackRect();
  // Steps share the width exactly; the last one takes the rounding.
  for (int a = 0; a < m_steps; ++a) {
    // Edges come from integer division: a width of 192 with 5 steps gives edges 0, 38, 76, 115,
    // 153 and 192, so step widths differ by at most one pixel.
    const int x0 = track.left() + a * track.width() / m_steps;
    const int x1 = track.left() + (a + 1) * track.width() / m_steps;
    p.fillRect(QRect(x0, track.top(), x1 - x0, track.height()), ToQColor(StepColor(a)));
  }
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(track.adjusted(0, 0, -1, -1));
  if (!m_showSlider || m_marker < 0 || m_marker >= m_steps) return;
  const int x0 = track.left() + m_marker * track.width() / m_steps;
  const int x1 = track.left() + (m_marker + 1) * track.width() / m_steps;
  // The marked step gets a frame that shows on any colour, and a triangle below the track.
  p.setPen(Qt::black);
  p.drawRect(QRect(x0, track.top(), std::max(1, x1 - x0) - 1, track.height() - 1));
  // The white inner frame is drawn only when the step is wider than 2 pixels, so narrow steps keep
  // just the black one.
  if (x1 - x0 > 2) {
    p.setPen(Qt::white);
    p.drawRect(QRect(x0 + 1, track.top() + 1, x1 - x0 - 3, track.height() - 3));
  }
  const double mid = (x0 + x1) / 2.0;
  QPainterPath tri;
  tri.moveTo(mid, track.bottom() + 1);
  tri.lineTo(mid - 4.5, height());
  tri.lineTo(mid + 4.5, height());
  tri.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(tri, palette().color(QPalette::WindowText));
}

void CColorStepBar::Report(int x) { emit Pressed(x - TrackRect().left(), TrackRect().width()); }

void CColorStepBar::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  Report(int(std::floor(e->position().x())));
}

void CColorStepBar::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
  Report(int(std::floor(e->position().x())));
}

}  // namespace zq
