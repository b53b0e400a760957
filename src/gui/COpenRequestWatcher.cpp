#include "gui/COpenRequestWatcher.h"

#include <QSocketNotifier>
#include <QWidget>

#include "app/CCadApp.h"

namespace zq {

COpenRequestWatcher::COpenRequestWatcher(CCadApp& app, QWidget& window) : m_app(app), m_window(window) {
  if (app.OpenRequestHandle() < 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(app.OpenRequestHandle(), QSocketNotifier::Read);
  QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnRequest(); });
}

COpenRequestWatcher::~COpenRequestWatcher() = default;

void COpenRequestWatcher::OnRequest() {
  // A message box while opening runs its own loop; later requests wait until these are done.
  m_notifier->setEnabled(false);
  const int opened = m_app.OpenHandedFiles();
  m_notifier->setEnabled(true);
  if (opened == 0) return;
  m_window.raise();
  m_window.activateWindow();
}

}  // namespace zq
