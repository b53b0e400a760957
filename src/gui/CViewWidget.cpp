/*
 * Hosts a framework CView in a Qt scroll area and translates between the two. Qt mouse, key, wheel
 * and drag events become the view's calls, with MK_ flags and integer points, and the view calls
 * back through the host interface to repaint, resync scroll bars and set the cursor. The view
 * paints into a viewport-sized CSurface with its origin shifted by the scroll position, and the
 * surface is then blitted rectangle by rectangle. The view owns the scroll position, and m_syncing
 * stops scroll bar updates and scrollContentsBy from feeding each other. Drags that the view asks
 * for are started after presses and moves.
 */
#include "gui/CViewWidget.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include "charedit/CMeasureView.h"
#include "controls/gridpalette/qt/QtKeyCodes.h"
#include "framework/CDrawContext.h"
#include "gui/CQtPlatform.h"

namespace zq {
namespace {

// Only Shift and Control are passed on, so Alt is dropped. For example, the left button held with
// Shift gives MK_LBUTTON | MK_SHIFT.
unsigned Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

CPoint Pt(const QPointF& p) { return CPoint(int(p.x()), int(p.y())); }

// Only copy and move map to Qt actions; any other effect, combined ones included, becomes
// IgnoreAction.
Qt::DropAction ActionFor(DropEffect effect) {
  switch (effect) {
    case DROPEFFECT_COPY: return Qt::CopyAction;
    case DROPEFFECT_MOVE: return Qt::MoveAction;
    default: return Qt::IgnoreAction;
  }
}

// A magnifying glass with "+" or "-" for the zoom tool.
QCursor ZoomCursor(bool in) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen outline(Qt::white, 4);
  QPen ink(Qt::black, 2);
  // Each stroke is drawn twice, wide white and then thin black on top, so the glass shows on dark
  // and light pixels alike.
  for (const QPen& pen : {outline, ink}) {
    p.setPen(pen);
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.drawLine(QPointF(7, 11), QPointF(15, 11));
    if (in) p.drawLine(QPointF(11, 7), QPointF(11, 15));
  }
  // The hot spot (11,11) is the centre of the lens circle, 3 + 16/2.
  return QCursor(pixmap, 11, 11);
}

QCursor CursorFor(int shape) {
  // The zoom cursors are built on the first call and reused. Any other shape is cast straight to
  // Qt::CursorShape, so the view's other shape numbers must be Qt's.
  static const QCursor zoomIn = ZoomCursor(true), zoomOut = ZoomCursor(false);
  if (shape == CMeasureView::kCursorZoomIn) return zoomIn;
  if (shape == CMeasureView::kCursorZoomOut) return zoomOut;
  return QCursor(Qt::CursorShape(shape));
}

}  // namespace

CViewWidget::CViewWidget(CView* view, QWidget* parent) : QAbstractScrollArea(parent), m_view(view) {
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Makes the view call back into this widget; DetachView undoes it, after which every handler
  // returns early and paint fills grey.
  m_view->SetHost(this);
}

CViewWidget::~CViewWidget() { DetachView(); }

void CViewWidget::DetachView() {
  if (m_view) m_view->SetHost(nullptr);
  m_view = nullptr;
}

void CViewWidget::Invalidate(const CRect* rect) {
  if (!rect) {
    viewport()->update();
    return;
  }
  // The view gives document coordinates, so the scroll position is subtracted. A rect at left 300
  // with scroll x 200 repaints from viewport x 100.
  CPoint s = m_view ? m_view->GetScrollPosition() : CPoint();
  viewport()->update(QRect(rect->left - s.x, rect->top - s.y, rect->Width(), rect->Height()));
}

CSize CViewWidget::ClientSize() const { return CSize(viewport()->width(), viewport()->height()); }

void CViewWidget::ScrollStateChanged() { SyncScrollBars(); }

void CViewWidget::SetCursorShape(int shape) { viewport()->setCursor(CursorFor(shape)); }

void CViewWidget::SyncScrollBars() {
  // setValue below re-enters scrollContentsBy; the flag makes that call return so the view's
  // position is not written back during the sync.
  if (!m_view || m_syncing) return;
  m_syncing = true;
  const CScrollState& s = m_view->Scroll();
  CSize c = ClientSize();
  // Range is total minus client, floored at 0: a 1000-wide document in a 400-wide viewport scrolls
  // 0..600. Steps are kept at 1 or more.
  horizontalScrollBar()->setRange(0, std::max(0, s.total.cx - c.cx));
  verticalScrollBar()->setRange(0, std::max(0, s.total.cy - c.cy));
  horizontalScrollBar()->setPageStep(std::max(1, s.page.cx));
  verticalScrollBar()->setPageStep(std::max(1, s.page.cy));
  horizontalScrollBar()->setSingleStep(std::max(1, s.line.cx));
  verticalScrollBar()->setSingleStep(std::max(1, s.line.cy));
  horizontalScrollBar()->setValue(s.pos.x);
  verticalScrollBar()->setValue(s.pos.y);
  m_syncing = false;
}

void CViewWidget::scrollContentsBy(int, int) {
  if (!m_view || m_syncing) return;
  m_syncing = true;
  // Here the bars lead: their values become the view's position, and the flag stops the view's
  // ScrollStateChanged from resetting the bars mid-move.
  m_view->ScrollToPosition(CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
  m_syncing = false;
  viewport()->update();
}

void CViewWidget::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A measure view handles the new size itself; any other view gets its current position set again
  // through ScrollToPosition before the bars resync.
  if (auto* mv = dynamic_cast<CMeasureView*>(m_view))
    mv->OnSize();
  else if (m_view)
    m_view->ScrollToPosition(m_view->GetScrollPosition());
  SyncScrollBars();
}

void CViewWidget::PaintInto(CSurface& surface, const CRect& clip) {
  CDrawContext dc(surface);
  CPoint s = m_view->GetScrollPosition();
  // The negative origin shifts document coordinates onto the surface, so the clip rectangle stays
  // in viewport pixels.
  dc.SetViewportOrg(-s.x, -s.y);
  dc.SetClipRect(clip);
  m_view->OnDraw(dc);
}

void CViewWidget::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  if (!m_view) {
    painter.fillRect(e->rect(), Qt::gray);
    return;
  }
  int w = viewport()->width(), h = viewport()->height();
  // The surface is kept between paints and only reallocated when the viewport size changes.
  if (m_surface.Width() != w || m_surface.Height() != h) m_surface.Resize(w, h);
  // The image wraps the surface's memory without copying; Stride counts 32-bit pixels, so times 4
  // gives bytes per line.
  QImage img(reinterpret_cast<const uchar*>(m_surface.Data()), w, h, m_surface.Stride() * 4, QImage::Format_RGB32);
  // Each rectangle of the update region is painted on its own: scattered cells (a character
  // shown in several places) repaint only themselves.
  for (const QRect& r : e->region()) {
    // QRect right and bottom are inclusive, hence +1 for CRect's exclusive edges: a QRect spanning
    // x 0..9 becomes right 10.
    PaintInto(m_surface, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    // Qt reads RGB32 as 0xffRRGGBB; the surface leaves the top byte 0.
    for (int y = std::max(0, r.top()); y <= r.bottom() && y < h; ++y) {
      uint32_t* row = m_surface.Data() + size_t(y) * size_t(m_surface.Stride());
      for (int x = std::max(0, r.left()); x <= r.right() && x < w; ++x) row[x] |= 0xFF000000u;
    }
    painter.drawImage(r, img, r);
  }
}

QImage CViewWidget::Render() {
  int w = viewport()->width(), h = viewport()->height();
  CSurface surface(w, h);
  if (m_view) PaintInto(surface, CRect(0, 0, w, h));
  for (int y = 0; y < h; ++y) {
    uint32_t* row = surface.Data() + size_t(y) * size_t(surface.Stride());
    for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
  }
  QImage img(reinterpret_cast<const uchar*>(surface.Data()), w, h, surface.Stride() * 4, QImage::Format_RGB32);
  // copy() takes the pixels out of the local surface, which is freed on return and would leave the
  // wrapping image dangling.
  return img.copy();
}

void CViewWidget::mousePressEvent(QMouseEvent* e) {
  if (!m_view) return;
  unsigned f = Flags(e->buttons(), e->modifiers());
  // button() is the one that changed; the flags come from buttons(), all held now, including that
  // one.
  if (e->button() == Qt::LeftButton) m_view->OnLButtonDown(f, Pt(e->position()));
  if (e->button() == Qt::RightButton) m_view->OnRButtonDown(f, Pt(e->position()));
  // A press may leave a drag pending in the view; it starts here while the button is still down.
  RunPendingDrag();
}

void CViewWidget::RunPendingDrag() {
  // Kept locally because drag->exec runs a nested event loop, during which m_view may be detached
  // or replaced.
  CView* view = m_view;
  CDataObject data;
  if (!view || !view->TakePendingDrag(data)) return;
  QPointer<CViewWidget> self(this);
  auto* drag = new QDrag(this);
  drag->setMimeData(CQtPlatform::ToMime(data));
  // Copy and move are offered with move as the default; exec returns only when the drop ends or is
  // cancelled.
  const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  // The window (or its view) may have gone while the drag ran.
  if (!self || m_view != view) return;
  view->EndDrag(done == Qt::MoveAction ? DROPEFFECT_MOVE : done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE);
}

void CViewWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_view) return;
  unsigned f = Flags(e->buttons(), e->modifiers());
  if (e->button() == Qt::LeftButton) m_view->OnLButtonUp(f, Pt(e->position()));
  if (e->button() == Qt::RightButton) m_view->OnRButtonUp(f, Pt(e->position()));
}

void CViewWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!m_view) return;
  m_view->OnMouseMove(Flags(e->buttons(), e->modifiers()), Pt(e->position()));
  // Some views offer their drag once the pointer has moved far enough.
  RunPendingDrag();
}

void CViewWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a quick pair is a press like the first (a second dot, a second zoom
  // step); the double click only comes on top of it.
  mousePressEvent(e);
  if (m_view && e->button() == Qt::LeftButton)
    m_view->OnLButtonDblClk(Flags(e->buttons(), e->modifiers()), Pt(e->position()));
}

void CViewWidget::wheelEvent(QWheelEvent* e) {
  // A view that handles the wheel returns true and nothing scrolls. Otherwise the default
  // scrolling moves the bars and, through scrollContentsBy, the view.
  if (m_view && m_view->OnMouseWheel(Flags(e->buttons(), e->modifiers()), e->angleDelta().y(), Pt(e->position())))
    return;
  QAbstractScrollArea::wheelEvent(e);
}

void CViewWidget::keyPressEvent(QKeyEvent* e) {
  if (!m_view) return;
  unsigned f = Flags(Qt::NoButton, e->modifiers());
  if (e->isAutoRepeat()) f |= CMeasureView::kKeyRepeat;
  // Qt key codes are turned into framework codes before the view sees them.
  m_view->OnKeyDown(FrameworkKeyCode(e->key()), f);
}

void CViewWidget::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats as release and press pairs; only the last release counts.
  if (!m_view || e->isAutoRepeat()) return;
  m_view->OnKeyUp(FrameworkKeyCode(e->key()), Flags(Qt::NoButton, e->modifiers()));
}

void CViewWidget::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  if (auto* mv = dynamic_cast<CMeasureView*>(m_view)) mv->OnKillFocus();
}

void CViewWidget::dragEnterEvent(QDragEnterEvent* e) { AnswerDrag(e, true); }

void CViewWidget::dragMoveEvent(QDragMoveEvent* e) { AnswerDrag(e, false); }

void CViewWidget::AnswerDrag(QDragMoveEvent* e, bool entering) {
  if (!m_view) return;
  CDataObject data = CQtPlatform::FromMime(e->mimeData());
  const unsigned keys = Flags(e->buttons(), e->modifiers());
  // Enter and move ask different view methods; both answers are kept in m_dragEffect for
  // dropEvent.
  DropEffect eff = entering ? m_view->OnDragEnter(data, keys, Pt(e->position()))
                            : m_view->OnDragOver(data, keys, Pt(e->position()));
  m_dragEffect = eff;
  if (eff == DROPEFFECT_NONE) {
    e->ignore();
    return;
  }
  e->setDropAction(ActionFor(eff));
  e->accept();
}

void CViewWidget::dragLeaveEvent(QDragLeaveEvent*) {
  if (m_view) m_view->OnDragLeave();
}

void CViewWidget::dropEvent(QDropEvent* e) {
  if (!m_view) return;
  CDataObject data = CQtPlatform::FromMime(e->mimeData());
  // The effect the view answered while the data was over it (move or copy).
  DropEffect eff = m_view->OnDragOver(data, Flags(e->buttons(), e->modifiers()), Pt(e->position()));
  // If the view refuses at the drop point, the last effect it answered during the drag is used
  // instead.
  if (eff == DROPEFFECT_NONE) eff = m_dragEffect;
  // OnDrop can still refuse. Only a true result accepts, with the matching Qt action that the
  // source's exec then returns.
  if (eff != DROPEFFECT_NONE && m_view->OnDrop(data, eff, Pt(e->position()))) {
    e->setDropAction(ActionFor(eff));
    e->accept();
  } else {
    e->ignore();
  }
  // Reset so that the next drag does not inherit this one's effect.
  m_dragEffect = DROPEFFECT_NONE;
}

}  // namespace zq
