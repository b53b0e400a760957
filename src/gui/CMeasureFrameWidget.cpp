/*
 * Hosts an editor frame's rulers and view in Qt and acts for the frame on its MDI child window.
 * The constructor gives each of the frame's three ruler bars the palette colours and a shared
 * font, wraps the bars and the view in widgets, and registers itself as the frame's host. Each
 * resize lays the pieces out and passes the size to the frame. Once the widget sits inside a
 * QMdiSubWindow, it filters that window's events, remembers its normal geometry and reports moves
 * to the frame. The host methods read and set placement on that child window, or on the widget
 * itself when there is none, and FrameDestroyed and the destructor cut the links both ways.
 */
#include "gui/CMeasureFrameWidget.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStyle>

#include "charedit/CMeasureFrame.h"
#include "charedit/CMeasureView.h"
#include "charedit/CRulerBar.h"
#include "gui/CRulerWidget.h"
#include "gui/CViewWidget.h"
#include "gui/EditorWidgets.h"

namespace zq {
namespace {

// Alpha is dropped; only red, green and blue reach the rulers.
COLORREF Ref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The rulers in the platform's colours.
RulerColours ColoursOf(const QPalette& p) {
  RulerColours c;
  c.face = Ref(p.color(QPalette::Button));
  c.workspace = Ref(p.color(QPalette::Mid));
  c.shadow = Ref(p.color(QPalette::Dark));
  c.dark = Ref(p.color(QPalette::Shadow));
  c.highlight = Ref(p.color(QPalette::Light));
  c.light = Ref(p.color(QPalette::Midlight));
  c.text = Ref(p.color(QPalette::ButtonText));
  return c;
}

QFont RulerFont() {
  // The application's font family at 10 pixels, whatever point size the user chose.
  QFont f = QApplication::font();
  f.setPixelSize(10);
  return f;
}

}  // namespace

CMeasureFrameWidget::CMeasureFrameWidget(CMeasureFrame* frame, CMeasureView* view, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_view(view), m_font(RulerFont()) {
  // Colours are read once here from the palette; later palette changes are not passed on to the
  // bars.
  const RulerColours colours = ColoursOf(palette());
  for (int id : {CMeasureFrame::kCorner, CMeasureFrame::kHorizontal, CMeasureFrame::kVertical}) {
    CRulerBar& bar = frame->Ruler(CMeasureFrame::RulerId(id));
    // Each bar keeps a pointer to m_font, so the rulers are detached in the destructor's body,
    // before the member is destroyed.
    bar.SetTextRenderer(&m_font);
    bar.SetColours(colours);
    m_rulers[id] = new CRulerWidget(&bar, this);
  }
  m_viewWidget = new CViewWidget(view, this);
  // A sunken edge of 2 pixels: the rulers' ticks start 2 pixels in, where the view's
  // content does.
  m_viewWidget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_viewWidget->setLineWidth(2);
  setFocusProxy(m_viewWidget);
  // Registered before the first layout, so the RecalcLayout at the end of LayOutBars reaches a
  // frame that already has its host.
  frame->SetHost(this);
  LayOutBars();
}

CMeasureFrameWidget::~CMeasureFrameWidget() {
  if (m_sub) m_sub->removeEventFilter(this);
  // The frame must not call back into a host that is being destroyed.
  if (m_frame) m_frame->SetHost(nullptr);
  for (CRulerWidget* r : m_rulers)
    if (r) r->Detach();
}

QWidget* CMeasureFrameWidget::Window() const {
  // Placement calls act on the MDI child window when there is one, otherwise on this widget.
  if (m_sub) return m_sub.data();
  return const_cast<CMeasureFrameWidget*>(this);
}

bool CMeasureFrameWidget::event(QEvent* e) {
  // Each reparenting re-evaluates which sub-window, if any, is watched.
  if (e->type() == QEvent::ParentChange) AttachToSubWindow();
  return QWidget::event(e);
}

void CMeasureFrameWidget::AttachToSubWindow() {
  QMdiSubWindow* sub = nullptr;
  // Walks up to the nearest QMdiSubWindow ancestor, so the widget may be nested below the child
  // window's own contents.
  for (QWidget* w = parentWidget(); w && !sub; w = w->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(w);
  if (sub == m_sub) return;
  if (m_sub) m_sub->removeEventFilter(this);
  m_sub = sub;
  if (!sub) return;
  // The editor windows have no maximise box.
  const bool visible = sub->isVisible();
  // setWindowFlags hides a shown widget, which is why a visible window is shown again.
  sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                      Qt::WindowCloseButtonHint);
  if (visible) sub->show();
  sub->installEventFilter(this);
  // A child window that is already maximized or minimized keeps the previous m_normal.
  if (!sub->isMaximized() && !sub->isMinimized()) m_normal = sub->geometry();
}

void CMeasureFrameWidget::LayOutBars() {
  const int b = CMeasureFrame::kBarSize;
  const int w = width(), h = height();
  m_rulers[CMeasureFrame::kCorner]->setGeometry(0, 0, b, b);
  // With bar size b in a 400 by 300 widget, the corner is b by b, the horizontal ruler runs from b
  // to 400 and the vertical from b to 300; std::max keeps a length at zero when the widget is
  // smaller than b.
  m_rulers[CMeasureFrame::kHorizontal]->setGeometry(b, 0, std::max(0, w - b), b);
  m_rulers[CMeasureFrame::kVertical]->setGeometry(0, b, b, std::max(0, h - b));
  const CRect v = CMeasureFrame::ViewRect(CSize(w, h));
  m_viewWidget->setGeometry(v.left, v.top, v.Width(), v.Height());
  if (m_frame) m_frame->RecalcLayout(CSize(w, h));
}

void CMeasureFrameWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayOutBars();
}

bool CMeasureFrameWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_sub && m_sub) {
    switch (e->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        // Only the normal state updates m_normal, so GetWindowPlacement can report the restore
        // size of a maximized window.
        if (!m_sub->isMaximized() && !m_sub->isMinimized()) m_normal = m_sub->geometry();
        GeometryChanged();
        break;
      case QEvent::WindowStateChange:
        // A limit from SetMaxTrackSize would keep a maximized window small, so it is lifted.
        if (m_sub->isMaximized()) m_sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        GeometryChanged();
        break;
      default: break;
    }
  }
  // Events are never swallowed; the sub-window still handles them.
  return QWidget::eventFilter(watched, e);
}

void CMeasureFrameWidget::GeometryChanged() {
  // A limit set while reporting resizes the window again; that resize is reported by the
  // outer call.
  if (!m_frame || m_reporting) return;
  m_reporting = true;
  m_frame->OnFrameMoved();
  m_reporting = false;
}

void CMeasureFrameWidget::RulerChanged(int which) {
  // Ids outside 0..2, or a ruler not yet made, are ignored.
  if (which >= 0 && which < 3 && m_rulers[which]) m_rulers[which]->update();
}

CPlacement CMeasureFrameWidget::GetWindowPlacement() const {
  CPlacement p;
  const QWidget* w = Window();
  // 2 minimized, 3 maximized, 1 normal, the codes SetWindowPlacement reads; right and bottom are
  // exclusive, so left 10 with width 200 gives right 210.
  p.showCmd = w->isMinimized() ? 2 : (w->isMaximized() ? 3 : 1);
  QRect r = w->geometry();
  if (m_sub && p.showCmd != 1 && m_normal.isValid()) r = m_normal;
  p.left = r.left();
  p.top = r.top();
  p.right = r.left() + r.width();
  p.bottom = r.top() + r.height();
  return p;
}

void CMeasureFrameWidget::SetWindowPlacement(const CPlacement& p) {
  QWidget* w = Window();
  QRect r(p.left, p.top, p.right - p.left, p.bottom - p.top);
  // An empty or inverted rectangle keeps the current geometry, but the show state is still
  // applied.
  if (r.width() > 0 && r.height() > 0) {
    // A new window does not cover another one exactly: it cascades from where it asked to be.
    if (!m_placed && m_sub) r.moveTopLeft(CascadePoint(SubWindow()->mdiArea(), SubWindow(), r));
    // A window stored on another (larger) main window lands wholly inside this one's client.
    const CSize main = MainClientSize();
    r = KeepInside(r, main.cx, main.cy);
    // Back to normal first, so setGeometry sets the normal rectangle instead of being lost to the
    // maximized or minimized state.
    if (w->isMaximized() || w->isMinimized()) w->showNormal();
    w->setGeometry(r);
    m_normal = r;
    m_placed = true;
  }
  // Code 1, or any other value, leaves the window shown as it is.
  if (p.showCmd == 3)
    w->showMaximized();
  else if (p.showCmd == 2)
    w->showMinimized();
}

void CMeasureFrameWidget::ShowWindow(bool show) { Window()->setVisible(show); }

CRect CMeasureFrameWidget::WindowRect() const {
  const QRect r = Window()->geometry();
  return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CMeasureFrameWidget::MoveWindow(const CRect& rect) {
  QWidget* w = Window();
  // A maximized or minimized window is not moved, so its normal geometry stays.
  if (w->isMaximized() || w->isMinimized()) return;
  w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

CSize CMeasureFrameWidget::MainClientSize() const {
  if (m_sub && SubWindow()->mdiArea()) {
    // The MDI area's viewport is the client; outside MDI a default CSize is returned.
    const QSize s = SubWindow()->mdiArea()->viewport()->size();
    return CSize(s.width(), s.height());
  }
  return CSize();
}

CSize CMeasureFrameWidget::FrameBorders() const {
  if (!m_sub) return CSize();
  // The child window's caption and borders are its contents margins.
  const QMargins m = m_sub->contentsMargins();
  int cx = m.left() + m.right(), cy = m.top() + m.bottom();
  // Margins of a layout on the child window add to the window's own.
  if (m_sub->layout()) {
    const QMargins l = m_sub->layout()->contentsMargins();
    cx += l.left() + l.right();
    cy += l.top() + l.bottom();
  }
  return CSize(cx, cy);
}

int CMeasureFrameWidget::ViewEdge() const { return m_viewWidget ? m_viewWidget->frameWidth() : 0; }

int CMeasureFrameWidget::ScrollBarExtent() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void CMeasureFrameWidget::SetMaxTrackSize(CSize size) {
  QWidget* w = Window();
  m_maxTrack = QSize(size.cx, size.cy);
  // A zero or negative dimension, or a maximized window, lifts the limit; the requested size is
  // still kept in m_maxTrack.
  if (size.cx <= 0 || size.cy <= 0 || w->isMaximized()) {
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return;
  }
  w->setMaximumSize(size.cx, size.cy);
}

void CMeasureFrameWidget::FrameDestroyed() {
  // The view and rulers are released and the pointers cleared, so later resizes and moves skip the
  // frame.
  if (m_viewWidget) m_viewWidget->DetachView();
  for (CRulerWidget* r : m_rulers)
    if (r) r->Detach();
  if (m_sub) m_sub->removeEventFilter(this);
  m_frame = nullptr;
  m_view = nullptr;
}

}  // namespace zq
