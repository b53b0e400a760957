#pragma once
// Watches the running copy's open-request socket from the Qt event loop: files a second copy
// hands over are opened through the application, and the main window comes to the front.
#include <memory>

class QSocketNotifier;
class QWidget;

namespace zq {

class CCadApp;

class COpenRequestWatcher {
public:
  // Watches nothing when the application does not listen.
  COpenRequestWatcher(CCadApp& app, QWidget& window);
  ~COpenRequestWatcher();
  COpenRequestWatcher(const COpenRequestWatcher&) = delete;
  COpenRequestWatcher& operator=(const COpenRequestWatcher&) = delete;

private:
  void OnRequest();

  CCadApp& m_app;
  QWidget& m_window;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace zq
