/*
 * Scroll area for the animation view: it passes the numeric keypad's + and - to the view as their
 * own keys, with Shift sent as MK_SHIFT, and leaves every other key to the base widget.
 */
#include "gui/CAnimeViewWidget.h"

#include <QKeyEvent>

#include "obj/CObjAnimeView.h"

namespace zq {

CAnimeViewWidget::CAnimeViewWidget(CObjAnimeView* view, QWidget* parent) : CViewWidget(view, parent) {}

void CAnimeViewWidget::keyPressEvent(QKeyEvent* e) {
  // The keypad modifier tells these keys apart from the main keyboard's + and -, which take the
  // base path.
  if (View() && (e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus)) {
    const unsigned flags = (e->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0u;
    View()->OnKeyDown(e->key() == Qt::Key_Plus ? kKeyPadPlus : kKeyPadMinus, flags);
    return;
  }
  CViewWidget::keyPressEvent(e);
}

}  // namespace zq
