/*
 * Hosts a character palette frame inside an MDI child window, with a combo box of the palette
 * document's paths above the frame's view. The frame drives the list through the observers set in
 * the constructor. Once the widget is shown inside a sub window, it gives the frame callbacks for
 * that window's rectangle, moving, visibility and the MDI area's size. On first show, the window
 * is either sized to fit the view or placed by the fixed layout. FrameGone undoes every link with
 * the frame.
 */
#include "gui/CChrPaletteFrameWidget.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "charedit/CChrPaletteDoc.h"
#include "charedit/CChrPaletteFrm.h"
#include "charedit/CChrPaletteView.h"
#include "gui/CViewWidget.h"

namespace zq {

CChrPaletteFrameWidget::CChrPaletteFrameWidget(CChrPaletteFrm* frame, CChrPaletteView* view, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_list(new QComboBox(this)), m_view(new CViewWidget(view, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // A dialog unit is a quarter of the average character width.
  m_list->setFixedWidth(
      std::max(160, CChrPaletteFrm::kListWidthDialogUnits * fontMetrics().averageCharWidth() / 4 * 2));
  m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  layout->addWidget(m_list, 0, Qt::AlignLeft);
  layout->addWidget(m_view, 1);
  connect(m_list, &QComboBox::activated, this, [this](int index) {
    // Choices made while SyncList refills the list are ignored, and none are sent to a frame that
    // is gone.
    if (!m_syncing && m_frame) m_frame->OnListChoice(index);
  });
  m_frame->SetListObserver([this] { SyncList(); });
  // Once the frame reports that it is gone, the widget stops calling it and FrameGone does
  // nothing.
  m_frame->SetGoneObserver([this] { m_frame = nullptr; });
  SyncList();
}

CChrPaletteFrameWidget::~CChrPaletteFrameWidget() { FrameGone(); }

void CChrPaletteFrameWidget::FrameGone() {
  if (!m_frame) return;
  m_frame->SetListObserver(nullptr);
  m_frame->SetGoneObserver(nullptr);
  // Both observers are removed and the frame gets a default-constructed ChrPaletteWindow in place
  // of the callbacks that reach this widget's sub window.
  m_frame->SetWindow(ChrPaletteWindow());
  m_frame = nullptr;
}

void CChrPaletteFrameWidget::SyncList() {
  CChrPaletteDoc* doc = m_frame ? m_frame->PaletteDocument() : nullptr;
  // Without a document, the list keeps its old lines.
  if (!doc) return;
  m_syncing = true;
  m_list->clear();
  for (const std::string& path : doc->ListedPaths()) m_list->addItem(QString::fromStdString(path));
  m_list->setCurrentIndex(doc->SelectedEntry());
  m_syncing = false;
}

void CChrPaletteFrameWidget::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // This is checked on every show, because the parent becomes an MDI child window only once it is
  // added to the area.
  ConnectWindow();
  if (m_fitted) return;
  m_fitted = true;
  // Once the child window has its frame, it is given the view's whole size, or its place in
  // the fixed layout.
  QTimer::singleShot(0, this, [this] {
    if (m_frame && m_frame->InFixedLayout())
      m_frame->OnFrameMoved();
    else
      FitToView();
  });
}

void CChrPaletteFrameWidget::ConnectWindow() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Nothing is done twice for the same sub window, or after the frame is gone.
  if (!sub || sub == m_sub || !m_frame) return;
  m_sub = sub;
  sub->installEventFilter(this);
  // The callbacks hold a guarded pointer: after the sub window is destroyed they do nothing, and
  // rect and mainClient return zero sizes.
  QPointer<QMdiSubWindow> window(sub);
  ChrPaletteWindow w;
  w.rect = [window] {
    // Right and bottom are exclusive, so a geometry at (10, 20) sized 300 by 200 gives CRect(10,
    // 20, 310, 220).
    if (!window) return CRect(0, 0, 0, 0);
    const QRect g = window->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  };
  w.move = [window](const CRect& r) {
    if (window) window->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  w.show = [window](bool on) {
    if (window) window->setVisible(on);
  };
  w.mainClient = [window] {
    QMdiArea* area = window ? window->mdiArea() : nullptr;
    return area ? CSize{area->viewport()->width(), area->viewport()->height()} : CSize{0, 0};
  };
  m_frame->SetWindow(std::move(w));
}

bool CChrPaletteFrameWidget::eventFilter(QObject* watched, QEvent* e) {
  // The frame hears of the sub window's moves and resizes; the event itself is not consumed.
  if (watched == m_sub && m_frame && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
    m_frame->OnFrameMoved();
  return QWidget::eventFilter(watched, e);
}

void CChrPaletteFrameWidget::FitToView() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || sub->isMaximized() || !m_view->View()) return;
  const CSize total = m_view->View()->Scroll().total;
  // Everything the sub window adds around the view's viewport (the list, spacing and the window's
  // frame) is added to the view's total size to get the outer size.
  const QSize frameExtra = sub->size() - m_view->viewport()->size();
  QSize want(total.cx + frameExtra.width(), total.cy + frameExtra.height());
  if (QMdiArea* area = sub->mdiArea()) {
    const QSize client = area->viewport()->size();
    const QPoint at = sub->pos();
    // Shown in part: room for the scroll bars, inside the main window's area.
    if (want.width() > client.width() - at.x() || want.height() > client.height() - at.y())
      want += QSize(m_view->verticalScrollBar()->sizeHint().width(),
                    m_view->horizontalScrollBar()->sizeHint().height());
    // The room never drops below 100 by 100, even for a window near the area's far edge.
    want = want.boundedTo(QSize(std::max(100, client.width() - at.x()), std::max(100, client.height() - at.y())));
  }
  sub->resize(want);
}

QWidget* CreateChrPaletteFrameWidget(CFrameWnd* frame, CView* view) {
  // Any other frame or view type gives nullptr.
  auto* f = dynamic_cast<CChrPaletteFrm*>(frame);
  auto* v = dynamic_cast<CChrPaletteView*>(view);
  if (!f || !v) return nullptr;
  return new CChrPaletteFrameWidget(f, v);
}

CViewWidget* ChrPaletteViewWidget(QWidget* widget) {
  auto* w = qobject_cast<CChrPaletteFrameWidget*>(widget);
  return w ? w->ViewWidget() : nullptr;
}

}  // namespace zq
