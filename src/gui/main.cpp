// ZQ-ZTR-CAD: the editor.
#include <QApplication>
#include <QDir>

#include "app/CCadApp.h"
#include "gui/AppFont.h"
#include "gui/CMainWindow.h"
#include "gui/COpenRequestWatcher.h"
#include "gui/CQtPlatform.h"

// The platform layer is installed before any window or app exists and removed only after the inner
// scope has destroyed them.
int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("ZQ-ZTR-CHARACTER");
  zq::UseJapaneseFallbackFont();
  zq::CQtPlatform platform(zq::CSettingsStore::DefaultPath());
  zq::SetPlatform(&platform);

  // argv[0] is skipped, so only the user's arguments reach the app.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  int rc = 0;
  {
    // The window is declared before the app, so it is destroyed after it and outlives everything
    // the app holds.
    zq::CMainWindow window;
    platform.SetDialogParent(&window);
    zq::CCadApp app;
    window.SetApp(&app);
    app.SetCommandLine(args);
    app.SetProgramFolder(QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString());
    app.SetFrameHost(&window);
    if (app.InitInstance()) {
      // The watcher exists only while the event loop runs.
      zq::COpenRequestWatcher handedFiles(app, window);  // files opened from the desktop meanwhile
      rc = qapp.exec();
    }
    // Runs even when InitInstance fails; rc then stays 0.
    app.ExitInstance();
    // Unhooks the app before the window and app are destroyed.
    window.SetApp(nullptr);
  }
  zq::SetPlatform(nullptr);
  return rc;
}
