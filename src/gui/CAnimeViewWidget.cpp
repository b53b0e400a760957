#include "gui/CAnimeViewWidget.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "gui/CQtPlatform.h"
#include "obj/CObjAnimeView.h"

namespace zq {

CAnimeViewWidget::CAnimeViewWidget(CObjAnimeView* view, QWidget* parent) : CViewWidget(view, parent) {}

void CAnimeViewWidget::mouseMoveEvent(QMouseEvent* e) {
  CViewWidget::mouseMoveEvent(e);
  auto* view = dynamic_cast<CObjAnimeView*>(View());
  CDataObject data;
  if (!view || !view->TakePendingDrag(data)) return;
  QPointer<CAnimeViewWidget> self(this);
  auto* drag = new QDrag(this);
  drag->setMimeData(CQtPlatform::ToMime(data));
  const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  // The window (or its view) may have gone while the drag ran.
  if (!self || View() != view) return;
  view->EndDrag(done == Qt::MoveAction ? DROPEFFECT_MOVE : done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE);
}

void CAnimeViewWidget::keyPressEvent(QKeyEvent* e) {
  if (View() && (e->modifiers() & Qt::KeypadModifier) && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus)) {
    const unsigned flags = (e->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0u;
    View()->OnKeyDown(e->key() == Qt::Key_Plus ? CObjAnimeView::kKeyPadPlus : CObjAnimeView::kKeyPadMinus, flags);
    return;
  }
  CViewWidget::keyPressEvent(e);
}

}  // namespace zq
