#pragma once
// Shows a framework view: a scroll area whose viewport blits the surface the view painted,
// and forwards mouse, key, wheel and drop input to the view in framework terms.
#include <QAbstractScrollArea>

#include "framework/CSurface.h"
#include "framework/CView.h"

namespace zq {

class CViewWidget : public QAbstractScrollArea, public IViewHost {
  Q_OBJECT
public:
  explicit CViewWidget(CView* view, QWidget* parent = nullptr);
  ~CViewWidget() override;

  CView* View() const { return m_view; }
  // The view is going away: stop talking to it.
  void DetachView();

  // IViewHost
  void Invalidate(const CRect* rect) override;
  CSize ClientSize() const override;
  void ScrollStateChanged() override;
  void SetCursorShape(int shape) override;
  void SetMouseCapture(bool /*on*/) override {}

  // Paints the view as the window would (tests and screenshots use it).
  QImage Render();

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  void PaintInto(CSurface& surface, const CRect& clip);
  void SyncScrollBars();
  // Asks the view about a drag entering or moving over it and answers the window system.
  void AnswerDrag(QDragMoveEvent* e, bool entering);
  // Runs the drag a press asked the view for, and tells it how the drag ended.
  void RunPendingDrag();
  CView* m_view;
  CSurface m_surface;
  bool m_syncing = false;
  DropEffect m_dragEffect = DROPEFFECT_NONE;  // what the view answered for the data over it
};

}  // namespace zq
