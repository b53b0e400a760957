#include "target/unit/CUnitPicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace zq::target {

CUnitPicture::CUnitPicture(CUnitView& view, QWidget* parent)
    : QWidget(parent), m_view(view), m_image(console::kDisplayWidth, console::kDisplayHeight, QImage::Format_RGB32) {
  // Every dot is painted each time; nothing behind it needs clearing.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(sizeHint());
}

QSize CUnitPicture::sizeHint() const { return QSize(m_view.PictureWidth(), m_view.PictureHeight()); }

void CUnitPicture::ShowPicture() {
  auto pixels = m_view.Pixels();
  for (int y = 0; y < console::kDisplayHeight; ++y)
    std::copy_n(pixels.data() + size_t(y) * console::kDisplayWidth, console::kDisplayWidth,
                reinterpret_cast<uint32_t*>(m_image.scanLine(y)));
  if (size() != sizeHint()) setFixedSize(sizeHint());
  update();
}

void CUnitPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Without smooth scaling the painter repeats dots: whole-number scales keep them square.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, m_view.PictureWidth(), m_view.PictureHeight()), m_image);
}

}  // namespace zq::target
