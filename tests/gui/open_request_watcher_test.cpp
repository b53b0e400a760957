// A file opened from the desktop while the editor runs: the request reaches the Qt loop and the
// file opens in a window of the running editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>
#include <thread>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "common/OpenRequestChannel.h"
#include "framework/CDocTemplate.h"
#include "gui/CMainWindow.h"
#include "gui/COpenRequestWatcher.h"
#include "gui/CQtPlatform.h"
#include "support/TempFolder.h"

using namespace zq;

TEST(OpenRequestWatcher, AHandedFileOpensInTheRunningEditor) {
  test::TempFolder folder("zq-gui-handed");
  const std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  const std::string path = dir + "/handed.acg";
  {
    CCadDoc doc;
    ASSERT_TRUE(doc.CreateNew(2));
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }

  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  {
    CMainWindow window;
    CCadApp app;
    window.SetApp(&app);
    // With an empty command line the editor starts without a document, so the only document that
    // appears must come from the request.
    app.SetCommandLine({});
    app.SetProgramFolder(dir);
    app.SetFrameHost(&window);
    ASSERT_TRUE(app.InitInstance());
    {
      // The watcher lives only in this inner scope, so it is destroyed before ExitInstance.
      COpenRequestWatcher watcher(app, window);
      bool taken = false;
      std::thread second(
          [&] { taken = SendOpenRequest(OpenRequestSocketPath(dir + "/Corvalen CharacterEditer.lock"), {path}); });
      // qWaitFor processes events while it polls, for at most 5000 ms.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !app.CharacterTemplate()->Documents().empty(); }, 5000));
      // The thread is joined before taken is read, because the thread writes it.
      second.join();
      EXPECT_TRUE(taken) << "the second copy was answered";
      ASSERT_EQ(window.MdiArea()->subWindowList().size(), 1);
      EXPECT_EQ(window.MdiArea()->subWindowList().front()->windowTitle().toStdString(), " Character[handed.acg]");
    }
    app.ExitInstance();
    window.SetApp(nullptr);
  }
  SetPlatform(nullptr);
}
