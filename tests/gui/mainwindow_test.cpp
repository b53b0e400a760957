/*
 * Exercises the whole start-up path on Qt. A two-bank character file is written into a temporary
 * folder, and the application is started with that path as its only command-line argument, hosted
 * in a main window. The test then checks the single MDI child that opens, by its title and by the
 * pixels it renders. The platform is set before the window and application are built and cleared
 * only after both have left their scope.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "gui/CMainWindow.h"
#include "gui/CQtPlatform.h"
#include "gui/CViewWidget.h"
#include "support/TempFolder.h"

using namespace zq;

TEST(MainWindow, StartsWithAPathIntoOneCharacterWindow) {
  test::TempFolder folder("zq-gui");
  std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

  // A bank whose top-left character is white, the rest black.
  std::string path = dir + "/look.acg";
  {
    CCadDoc doc;
    ASSERT_TRUE(doc.CreateNew(2));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) doc.Bank().SetPixelEx(x, y, 3, false);
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }

  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  {
    CMainWindow window;
    CCadApp app;
    window.SetApp(&app);
    app.SetCommandLine({path});
    app.SetProgramFolder(dir);
    app.SetFrameHost(&window);
    ASSERT_TRUE(app.InitInstance());
    // Lets queued Qt events run, so the child window made during InitInstance is laid out before
    // it is inspected.
    QApplication::processEvents();

    ASSERT_EQ(app.CharacterTemplate()->Documents().size(), 1u);
    ASSERT_EQ(window.MdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = window.MdiArea()->subWindowList().front();
    EXPECT_EQ(sub->windowTitle().toStdString(), " Character[look.acg]");

    CFrameWnd* frame = app.GetMainFrame()->GetActiveFrame();
    ASSERT_NE(frame, nullptr);
    CViewWidget* view = window.ViewWidgetOf(frame);
    ASSERT_NE(view, nullptr);
    QImage img = view->Render();
    // Zoom 3: the white character covers the first 24 x 24 pixels (grid lines aside), black
    // follows.
    EXPECT_EQ(img.pixel(12, 12) & 0xFFFFFF, 0xFFFFFFu);
    // (22, 22) is still inside the 8 × 3 = 24 pixels of the first character. (36, 36) is dot 12
    // across and down, which lies in a neighbouring character that was left black.
    EXPECT_EQ(img.pixel(22, 22) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(36, 36) & 0xFFFFFF, 0x000000u);
    // The application is shut down and detached from the window while both still exist, before the
    // scope destroys them.
    app.ExitInstance();
    window.SetApp(nullptr);
  }
  SetPlatform(nullptr);
}
