// The main window's place and bar layout kept between runs, and its closing steps.
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include "app/CCadApp.h"
#include "common/TextFormat.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"
#include "gui/CMainWindow.h"
#include "gui/EditorWidgets.h"

namespace zq {
namespace {

constexpr const char* kBarSection = "DialogBar";
constexpr const char* kBarSummary = "DialogBar-Summary";
constexpr int kBarVersion = 3;

}  // namespace

void CMainWindow::RestoreWindowState() {
  // Bars are found in a saved layout by their names.
  for (QDockWidget* bar : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->objectName().isEmpty()) bar->setObjectName(bar->windowTitle());
  // Naming happens even without an application, before any layout is read.
  if (!m_app) return;
  CSettingsStore& store = Platform().Settings();
  // Shift or the default-layout option skips the saved layout and zeroes the stored bar count;
  // otherwise a layout is used only when its stored version equals kBarVersion.
  const bool defaults = Platform().IsKeyDown(VK_SHIFT) || m_app->CommandLine().defaultLayout;
  if (defaults) {
    store.WriteInt(kBarSummary, "Bars", 0);
  } else if (store.GetInt(kBarSummary, "Version", 0) == kBarVersion) {
    const QByteArray state = QByteArray::fromBase64(QByteArray::fromStdString(store.GetString(kBarSection, "State")));
    // A damaged layout leaves the default one.
    if (!state.isEmpty()) restoreState(state, kBarVersion);
  }

  int v[11] = {};
  // Only a list of exactly ten numbers, as StoreWindowState writes it, restores the geometry; any
  // other count keeps the current one.
  if (SplitInts(m_app->Settings().windowPos, v, 11) != 10) return;
  // Entries 8 and 9 are exclusive: left 100 and right 900 give setRight(899), a width of 800.
  QRect r(v[6], v[7], 0, 0);
  r.setRight(v[8] - 1);
  r.setBottom(v[9] - 1);
  if (r.width() <= 0 || r.height() <= 0) return;
  // The screen may be smaller now, or another one: the window comes back onto it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    r = KeepInside(r.translated(-avail.topLeft()), avail.width(), avail.height()).translated(avail.topLeft());
  }
  setGeometry(r);
  // Matches StoreWindowState, which writes show 3 and flag 2 for a maximized window.
  m_startMaximized = v[1] == 3 || (v[0] & 2) != 0;
}

void CMainWindow::StoreWindowState() {
  if (!m_app) return;
  CSettingsStore& store = Platform().Settings();
  // normalGeometry is the unmaximized rectangle, so a maximized window still stores its restore
  // size; geometry serves when it is unusable.
  QRect r = normalGeometry();
  if (!r.isValid() || r.isEmpty()) r = geometry();
  const int show = isMaximized() ? 3 : (isMinimized() ? 2 : 1);
  const int flags = isMaximized() ? 2 : 0;
  const int v[10] = {flags, show, -1, -1, -1, -1, r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  m_app->Settings().windowPos = JoinInts(v, 10);
  store.WriteString(CAppSettings::kSection, "WindowPos", m_app->Settings().windowPos);
  store.WriteString(kBarSection, "State", saveState(kBarVersion).toBase64().toStdString());
  const int bars = int(findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly).size() +
                       findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly).size());
  store.WriteInt(kBarSummary, "Bars", bars);
  store.WriteInt(kBarSummary, "Version", kBarVersion);
}

bool CMainWindow::RunClosingSteps() {
  // Without an application or main frame there is nothing to close; once the steps have run, a
  // later close request passes straight through.
  if (!m_app || !m_app->GetMainFrame() || m_closingDone) return true;
  // Asked first, so a refused close stores and changes nothing.
  if (!m_app->QueryCloseMainFrame()) return false;
  // Stored before the frames close, while the bars and geometry still exist.
  StoreWindowState();
  m_app->MainFrameClosing();
  if (!m_app->GetMainFrame()->CloseAllFrames()) return false;
  // Set only after every frame agreed to close; a refusal leaves the steps to run again.
  m_closingDone = true;
  return true;
}

}  // namespace zq
