/*
 * Builds an OBJ frame's window in Qt and keeps it in step with the CObjFrame. A bar of buttons, a
 * check box and a list calls the frame's sequence commands, and BarChanged rebuilds that bar from
 * the frame with signals blocked. Two CObjPaneWidget panes show the editor view and the entry tree
 * in a splitter; they tell the frame when they take the focus, and FocusPane moves the focus on
 * the frame's request. Placed directly in a QMdiSubWindow, the widget reports each move or resize
 * of that window as the frame's placement and sizes it from that placement in PlacementChanged.
 * FrameGone clears every link, so the window can outlive the frame.
 */
#include "gui/CObjFrameWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include "charedit/CMeasureView.h"
#include "gui/EditorWidgets.h"
#include "obj/CObjTree.h"
#include "obj/CObjView.h"
#include "obj/CObjViewRecord.h"

namespace zq {
namespace {

// The entry list's text, a fixed-width font that fits the 16-pixel rows.
QFont ListFont() {
  QFont f("Monospace");
  f.setStyleHint(QFont::TypeWriter);
  // 13 pixels high; the TypeWriter hint picks a fixed-width family when "Monospace" is not
  // installed.
  f.setPixelSize(13);
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Panes

CObjPaneWidget::CObjPaneWidget(CView* view, CObjFrame* frame, int pane, QWidget* parent)
    : CViewWidget(view, parent), m_frame(frame), m_pane(pane) {}

void CObjPaneWidget::focusInEvent(QFocusEvent* e) {
  CViewWidget::focusInEvent(e);
  // Only a change of pane is passed to the frame; focus coming back to the pane it already has
  // does nothing.
  if (m_frame && m_frame->FocusedPane() != m_pane) m_frame->FocusPane(m_pane);
}

bool CObjPaneWidget::focusNextPrevChild(bool) { return false; }

// ---------------------------------------------------------------------------------------------
// The frame's window

CObjFrameWidget::CObjFrameWidget(CObjFrame* frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_font(ListFont()) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(2, 2, 2, 0);
  m_check = new QCheckBox(this);
  // Bar controls never take the keyboard focus, which stays in the panes.
  m_check->setFocusPolicy(Qt::NoFocus);
  m_list = new QComboBox(this);
  m_list->setFocusPolicy(Qt::NoFocus);
  m_list->setMinimumContentsLength(7);
  bar->addWidget(m_check);
  bar->addWidget(m_list);
  auto button = [&](const char* text, auto action) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // One-character labels, "<" and ">", get a fixed 28-pixel width; longer labels size to their
    // text.
    if (text[1] == '\0') b->setFixedWidth(28);
    connect(b, &QPushButton::clicked, this, action);
    bar->addWidget(b);
  };
  button("<", [this] {
    // Each action checks m_frame, because FrameGone may clear it while the window lives on.
    if (m_frame) m_frame->PreviousSequence();
  });
  button(">", [this] {
    if (m_frame) m_frame->NextSequence();
  });
  button("Add", [this] {
    if (m_frame) m_frame->AddSequence();
  });
  button("Delete", [this] {
    if (m_frame) m_frame->DeleteSequence();
  });
  button("Window", [this] {
    if (m_frame) m_frame->OpenWindow();
  });
  bar->addStretch(1);
  column->addLayout(bar);

  // The entry list starts at its usual width; the splitter lets the artist widen it to read
  // whole rows.
  auto* panes = new QSplitter(Qt::Horizontal, this);
  panes->setChildrenCollapsible(false);
  panes->setHandleWidth(2);
  m_editor = new CObjPaneWidget(frame->EditorView(), frame, CObjFrame::kEditorPane, panes);
  m_tree = new CObjPaneWidget(frame->Tree(), frame, CObjFrame::kTreePane, panes);
  // The tree draws with m_font; FrameGone takes the pointer back before the member is destroyed.
  frame->Tree()->SetTextRenderer(&m_font);
  panes->addWidget(m_editor);
  panes->addWidget(m_tree);
  panes->setStretchFactor(0, 1);
  // On resize the editor pane takes the change and the entry list keeps its width.
  panes->setStretchFactor(1, 0);
  panes->setSizes({1 << 20, CObjViewRecord::kTreePaneWidth});
  column->addWidget(panes, 1);
  setFocusProxy(m_editor);

  connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
    if (m_frame) m_frame->SetTreeShown(on);
  });
  // activated fires only on a user choice, not on BarChanged's setCurrentIndex.
  connect(m_list, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    if (m_frame) m_frame->ChooseSequence(i);
  });
  // Becomes the frame's window, then fills the bar from the frame's current state.
  frame->SetWindow(this);
  BarChanged();
}

CObjFrameWidget::~CObjFrameWidget() {
  if (m_sub) m_sub->removeEventFilter(this);
  // FrameGone also makes both panes forget the frame, whether or not it still exists.
  FrameGone();
}

void CObjFrameWidget::FrameGone() {
  if (m_frame) {
    m_frame->SetWindow(nullptr);
    if (m_frame->Tree()) m_frame->Tree()->SetTextRenderer(nullptr);
  }
  m_frame = nullptr;
  // The panes drop their views too, so no widget keeps a pointer into the destroyed frame.
  m_editor->ForgetFrame();
  m_tree->ForgetFrame();
}

QPushButton* CObjFrameWidget::Button(const QString& text) const {
  // The first child button with exactly this text, searched recursively; nullptr when there is
  // none.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

void CObjFrameWidget::BarChanged() {
  if (!m_frame) return;
  // Blocked so that clearing and refilling do not call ChooseSequence or SetTreeShown.
  QSignalBlocker listBlock(m_list), checkBlock(m_check);
  m_list->clear();
  for (const std::string& line : m_frame->SequenceLines()) m_list->addItem(QString::fromStdString(line));
  m_list->setCurrentIndex(m_frame->CurrentLine());
  m_check->setChecked(m_frame->TreeShown());
  m_tree->setVisible(m_frame->TreeShown());
}

void CObjFrameWidget::FocusPane(int pane) {
  // Any pane id other than kTreePane means the editor.
  CViewWidget* w = pane == CObjFrame::kTreePane ? m_tree : m_editor;
  if (!w->hasFocus()) w->setFocus(Qt::TabFocusReason);
}

QWidget* CObjFrameWidget::SubWindow() const { return m_sub.data(); }

void CObjFrameWidget::PlacementChanged() {
  if (!m_frame) return;
  const CPlacement& p = m_frame->Placement();
  QWidget* window = SubWindow();
  if (!window || p.right <= p.left || p.bottom <= p.top) return;
  // The placement gives the panes' area; the bar and the window's edges come on top.
  const QSize extra = window->size() - size();
  const int barHeight = height() - m_editor->height();
  const QSize size = QSize(p.right - p.left, p.bottom - p.top + std::max(0, barHeight)) + extra;
  // Wherever the record was made, the window lands inside this main window's client area.
  const CSize client = MainClientSize();
  const QRect r = KeepInside(QRect(QPoint(p.left, p.top), size), client.cx, client.cy);
  window->resize(r.size());
  // A placement at 0,0 keeps the position the MDI area chose.
  if (p.left != 0 || p.top != 0) window->move(r.topLeft());
}

void CObjFrameWidget::ShowFrameWindow(bool show) {
  if (QWidget* window = SubWindow()) window->setVisible(show);
}

void CObjFrameWidget::MoveFrameWindow(const CRect& rect) {
  QWidget* window = SubWindow();
  // An empty or inverted rectangle is ignored.
  if (!window || rect.right <= rect.left || rect.bottom <= rect.top) return;
  window->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

CSize CObjFrameWidget::MainClientSize() const {
  QWidget* window = SubWindow();
  QWidget* area = window ? window->parentWidget() : nullptr;
  // The sub-window's parent is taken as the client area; 0 by 0 when not in a child window.
  return area ? CSize{area->width(), area->height()} : CSize{0, 0};
}

void CObjFrameWidget::ReportPlacement() {
  QWidget* window = SubWindow();
  if (!window || !m_frame) return;
  // Copied first so fields other than the rectangle and show code are kept; right and bottom are
  // exclusive, so x 10 with width 200 reports right 210.
  CPlacement p = m_frame->Placement();
  const QRect g = window->geometry();
  p.left = g.left();
  p.top = g.top();
  p.right = g.right() + 1;
  p.bottom = g.bottom() + 1;
  p.showCmd = window->isMaximized() ? 3 : window->isMinimized() ? 2 : 1;
  m_frame->SetPlacement(p);
}

bool CObjFrameWidget::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) {
    if (m_sub) m_sub->removeEventFilter(this);
    // Only a direct QMdiSubWindow parent counts; any other parent leaves m_sub empty and nothing
    // watched.
    m_sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (m_sub) m_sub->installEventFilter(this);
  }
  return QWidget::event(e);
}

bool CObjFrameWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_sub && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) ReportPlacement();
  return QWidget::eventFilter(watched, e);
}

QWidget* CreateObjFrameWidget(CFrameWnd* frame, CView* view) {
  auto* objFrame = dynamic_cast<CObjFrame*>(frame);
  // Only a CObjFrame whose own editor view is this CObjView gets this window.
  if (!objFrame || !dynamic_cast<CObjView*>(view) || objFrame->EditorView() != view) return nullptr;
  return new CObjFrameWidget(objFrame);
}

CViewWidget* ObjEditorViewWidget(QWidget* widget) {
  auto* w = qobject_cast<CObjFrameWidget*>(widget);
  return w ? w->EditorWidget() : nullptr;
}

}  // namespace zq
