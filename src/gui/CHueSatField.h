#pragma once
// The colour edit dialog's hue/saturation field: hue across (0-1535), saturation down
// (0-255), drawn from the hue and saturation of each pixel at full value, with a cross-hair at
// the current colour. Presses and drags report the pointer position.
#include <QImage>
#include <QWidget>

namespace zq {

class CHueSatField : public QWidget {
  Q_OBJECT
public:
  explicit CHueSatField(QWidget* parent = nullptr);
  void SetCrossHair(int x, int y);
  QPoint CrossHair() const { return m_cross; }
  // The picture behind the cross-hair (the field's own size).
  const QImage& Picture();
  QSize sizeHint() const override { return QSize(256, 128); }

signals:
  void Pressed(int x, int y);
  void Resized(int width, int height);

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  void Report(const QPointF& p);

  QImage m_picture;
  QPoint m_cross;
};

}  // namespace zq
