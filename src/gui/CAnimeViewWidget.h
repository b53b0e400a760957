#pragma once
// The animation view's scroll area: a plain view widget that tells the numeric keypad's + and
// - from the others.
#include "gui/CViewWidget.h"

namespace zq {

class CObjAnimeView;

class CAnimeViewWidget : public CViewWidget {
  Q_OBJECT
public:
  explicit CAnimeViewWidget(CObjAnimeView* view, QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace zq
