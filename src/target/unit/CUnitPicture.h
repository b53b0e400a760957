#pragma once
// The console's picture in the unit's window, enlarged by whole numbers with square dots.
#include <QImage>
#include <QWidget>

#include "target/unit/CUnitView.h"

namespace zq::target {

class CUnitPicture : public QWidget {
  Q_OBJECT
public:
  CUnitPicture(CUnitView& view, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // Takes the view's picture and its scale; repaints.
  void ShowPicture();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  CUnitView& m_view;
  QImage m_image;
};

}  // namespace zq::target
