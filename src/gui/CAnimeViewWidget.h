#pragma once
// The animation view's scroll area: a plain view widget that also starts the drag of frames
// the view asks for while the button is held, and tells the numeric keypad's + and - from the
// others.
#include "gui/CViewWidget.h"

namespace zq {

class CObjAnimeView;

class CAnimeViewWidget : public CViewWidget {
  Q_OBJECT
public:
  explicit CAnimeViewWidget(CObjAnimeView* view, QWidget* parent = nullptr);

protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace zq
