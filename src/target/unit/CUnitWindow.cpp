/*
 * Shows a CUnitView's picture in a fixed-size main window and keeps it live. A 16 ms precise timer
 * calls Refresh, which reshows the picture and title only when the view reports a new picture.
 * Menu actions pass scale, layer, pause and step changes to the view first. They then update the
 * picture, the status label and the checked actions from the view's answers. The view is held by
 * reference, so it must outlive the window.
 */
#include "target/unit/CUnitWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "common/PngFile.h"
#include "target/unit/CUnitPicture.h"

namespace zq::target {

namespace {

// One display frame of the console.
constexpr int kFrameIntervalMs = 16;

// Pairs a layer bit, used in the view's layer calls, with its menu text and its function-key
// shortcut.
struct LayerItem {
  const char* text;
  uint8_t bit;
  Qt::Key key;
};
constexpr LayerItem kLayerItems[] = {
    {"BG&0", console::kFrameBg0, Qt::Key_F1}, {"BG&1", console::kFrameBg1, Qt::Key_F2},
    {"BG&2", console::kFrameBg2, Qt::Key_F3}, {"BG&3", console::kFrameBg3, Qt::Key_F4},
    {"&OBJ", console::kFrameObj, Qt::Key_F5},
};

}  // namespace

// Menus are built before the first Refresh so their check marks read the view's starting scale,
// layers and pause. The picture is shown once directly because the timer's first tick comes a
// whole frame later.
CUnitWindow::CUnitWindow(CUnitView& view, QWidget* parent) : QMainWindow(parent), m_view(view) {
  m_picture = new CUnitPicture(view, this);
  setCentralWidget(m_picture);
  m_state = new QLabel(this);
  statusBar()->addWidget(m_state);
  // The window follows the picture's size: a new scale resizes it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  BuildMenus();
  ShowPauseState();
  m_view.Refresh();
  m_picture->ShowPicture();
  setWindowTitle(QString::fromStdString(m_view.Title()));
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &CUnitWindow::Refresh);
  m_timer.start(kFrameIntervalMs);
}

void CUnitWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* save = file->addAction(tr("&Save Frame As..."), this, &CUnitWindow::SaveFrame);
  save->setShortcut(QKeySequence::Save);
  file->addSeparator();
  QAction* close = file->addAction(tr("&Close Unit"), this, &QWidget::close);
  close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* view = menuBar()->addMenu(tr("&View"));
  auto* scales = new QActionGroup(this);
  // Scale s gets the digit key s as its shortcut and slot s - 1 of m_scales. That array's
  // kMaxScale slots cover scales 1 to kMaxScale.
  for (int s = CUnitView::kMinScale; s <= CUnitView::kMaxScale; ++s) {
    QAction* a = view->addAction(tr("x&%1").arg(s), this, [this, s] { SetScale(s); });
    a->setCheckable(true);
    a->setChecked(s == m_view.Scale());
    a->setShortcut(QKeySequence(Qt::Key_0 + s));
    scales->addAction(a);
    m_scales[s - 1] = a;
  }
  view->addSeparator();
  for (const LayerItem& item : kLayerItems) {
    QAction* a = view->addAction(tr(item.text));
    a->setCheckable(true);
    a->setChecked(m_view.LayerShown(item.bit));
    a->setShortcut(QKeySequence(item.key));
    const uint8_t bit = item.bit;
    // A layer toggle refreshes at once instead of waiting for the next timer tick.
    connect(a, &QAction::toggled, this, [this, bit](bool on) {
      m_view.SetLayerShown(bit, on);
      Refresh();
    });
  }

  QMenu* animation = menuBar()->addMenu(tr("&Animation"));
  m_pause = animation->addAction(tr("&Pause"));
  m_pause->setCheckable(true);
  m_pause->setChecked(m_view.Paused());
  m_pause->setShortcut(QKeySequence(Qt::Key_Space));
  connect(m_pause, &QAction::toggled, this, &CUnitWindow::SetPaused);
  QAction* step = animation->addAction(tr("&Step One Tick"), this, &CUnitWindow::Step);
  step->setShortcuts({QKeySequence(Qt::Key_Period), QKeySequence(Qt::Key_Right)});
}

void CUnitWindow::Refresh() {
  if (!m_view.Refresh()) return;
  m_picture->ShowPicture();
  QString title = QString::fromStdString(m_view.Title());
  if (title != windowTitle()) setWindowTitle(title);
}

// A scale the view refuses changes nothing. An accepted one asks for no new frame and only reshows
// the picture, and the fixed-size layout then resizes the window to match.
void CUnitWindow::SetScale(int scale) {
  if (!m_view.SetScale(scale)) return;
  m_scales[scale - 1]->setChecked(true);
  m_picture->ShowPicture();
}

void CUnitWindow::SetPaused(bool paused) {
  m_view.SetPaused(paused);
  ShowPauseState();
  Refresh();
}

// While the view is playing, checking Pause fires its toggled signal, and SetPaused does the
// actual pausing. Only a view that is already paused advances one tick.
void CUnitWindow::Step() {
  if (!m_view.Paused()) {
    m_pause->setChecked(true);  // a step stops the animation where it stands
    return;
  }
  m_view.Step();
  ShowPauseState();
  Refresh();
}

void CUnitWindow::ShowPauseState() {
  m_state->setText(m_view.Paused() ? tr("Paused at tick %1").arg(m_view.ClockTick()) : tr("Playing"));
}

void CUnitWindow::SaveFrame() {
  // The picture as it stands now, even while a dialog is open and the animation runs on.
  std::vector<uint32_t> pixels(m_view.Pixels().begin(), m_view.Pixels().end());
  QString suggested = QDir::current().filePath(QString::fromStdString(m_view.FrameFileName()));
  QString path = QFileDialog::getSaveFileName(this, tr("Save Frame"), suggested, tr("PNG pictures (*.png)"));
  if (path.isEmpty()) return;
  // Only a name with no extension gets .png added; a name with any other extension is kept as
  // typed.
  if (QFileInfo(path).suffix().isEmpty()) path += ".png";
  std::string error;
  // The stride equals kDisplayWidth, so the rows are packed. On failure the warning shows
  // WritePngFile's error text, and nothing else changes.
  if (!WritePngFile(path.toStdString(), console::kDisplayWidth, console::kDisplayHeight, pixels.data(),
                    console::kDisplayWidth, &error))
    QMessageBox::warning(this, windowTitle(),
                         tr("The frame could not be saved:\n%1").arg(QString::fromStdString(error)));
}

}  // namespace zq::target
