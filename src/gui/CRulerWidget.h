#pragma once
// Shows one ruler bar (CRulerBar) of an editor frame: the bar paints itself into a surface,
// the widget copies it to the screen.
#include <QWidget>

#include "framework/CSurface.h"

namespace zq {

class CRulerBar;

class CRulerWidget : public QWidget {
  Q_OBJECT
public:
  explicit CRulerWidget(CRulerBar* bar, QWidget* parent = nullptr);

  CRulerBar* Bar() const { return m_bar; }
  // The bar is going away.
  void Detach() { m_bar = nullptr; }
  // The ruler as it is shown (tests and screenshots use it).
  QImage Render() const;

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  CRulerBar* m_bar;
  mutable CSurface m_surface;
};

}  // namespace zq
