#pragma once
// A framed colour patch; a click on it is reported (the starting-colour swatch of the colour
// edit dialog restores that colour).
#include <QFrame>

#include "palette/PaletteColor.h"

namespace zq {

class CColorSwatch : public QFrame {
  Q_OBJECT
public:
  explicit CColorSwatch(QWidget* parent = nullptr);
  void SetColor(PaletteColor c);
  PaletteColor Color() const { return m_color; }
  // Shows a pointing hand and reports clicks.
  void SetClickable(bool on);
  QSize sizeHint() const override { return QSize(32, 24); }

signals:
  void Clicked();

protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  PaletteColor m_color = 0;
  bool m_clickable = false;
};

}  // namespace zq
