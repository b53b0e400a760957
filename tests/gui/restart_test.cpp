// The program exits and starts again: its documents, their windows and the main window come
// back where they were.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "framework/CDocTemplate.h"
#include "framework/CSettingsStore.h"
#include "gui/CMainWindow.h"
#include "gui/CPaletteBar.h"
#include "gui/CQtPlatform.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

// The window is declared before app, so app is destroyed first. Each run wires the window and the
// application to each other with an empty command line and the temp folder as program folder.
struct AppRun {
  CMainWindow window;
  CCadApp app;
  explicit AppRun(const std::string& dir) {
    window.SetApp(&app);
    app.SetCommandLine({});
    app.SetProgramFolder(dir);
    app.SetFrameHost(&window);
  }
  // Returns the result of InitInstance, after letting pending window events run.
  bool Start() {
    const bool ok = app.InitInstance();
    QApplication::processEvents();
    return ok;
  }
  // The user closes the main window; the application ends.
  void Exit() {
    window.close();
    QApplication::processEvents();
    app.ExitInstance();
    // Unhooks the application from the window before either is destroyed.
    window.SetApp(nullptr);
  }
  // Returns the first MDI sub-window whose title contains the given text, or nullptr if none does.
  QMdiSubWindow* SubOf(const std::string& title) {
    for (QMdiSubWindow* s : window.MdiArea()->subWindowList())
      if (s->windowTitle().toStdString().find(title) != std::string::npos) return s;
    return nullptr;
  }
};

TEST(Restart, DocumentsAndWindowsComeBackWhereTheyWere) {
  test::TempFolder folder("zq-restart");
  const std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  // Both files are written to disk before any application run, so only a restart can reopen them.
  const std::string acg = dir + "/look.acg", asc = dir + "/map.asc";
  {
    CCadDoc c;
    ASSERT_TRUE(c.CreateNew(2));
    ASSERT_TRUE(c.OnSaveDocument(acg));
    CScrDoc s;
    s.CreateNew();
    ASSERT_TRUE(s.OnSaveDocument(asc));
  }
  // Both runs share one platform backed by settings.ini in the temp folder.
  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  QRect mainPlace;
  QRect charPlace;
  {
    AppRun run(dir);
    ASSERT_TRUE(run.Start());
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // Places the window inside the primary screen's available area, away from its origin and from
    // any default size.
    run.window.setGeometry(avail.x() + 60, avail.y() + 50, avail.width() / 2 + 100, avail.height() / 2 + 80);
    QApplication::processEvents();
    mainPlace = run.window.geometry();
    ASSERT_NE(run.app.OpenDocumentFile(acg), nullptr);
    ASSERT_NE(run.app.OpenDocumentFile(asc), nullptr);
    QApplication::processEvents();
    QMdiSubWindow* sub = run.SubOf("look.acg");
    ASSERT_NE(sub, nullptr);
    sub->setGeometry(40, 30, 320, 300);
    QApplication::processEvents();
    charPlace = sub->geometry();
    run.Exit();
  }
  // Everything is on disk; nothing of the first run's memory is used.
  platform.Settings() = CSettingsStore(dir + "/settings.ini");
  ASSERT_TRUE(platform.Settings().Load());
  // The first run stored the character document's path under CharFile0Path.
  EXPECT_EQ(platform.Settings().GetString("Document", "CharFile0Path"), acg);
  EXPECT_EQ(platform.Settings().GetInt("DialogBar-Summary", "Version", 0), 3);
  {
    AppRun run(dir);
    ASSERT_TRUE(run.Start());
    // The second run restores the main window and the character sub-window to the geometries
    // recorded before the exit.
    EXPECT_EQ(run.window.geometry(), mainPlace);
    ASSERT_EQ(run.app.CharacterDocuments().size(), 1u);
    ASSERT_EQ(run.app.ScreenDocuments().size(), 1u);
    QMdiSubWindow* sub = run.SubOf("look.acg");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->geometry(), charPlace);
    run.Exit();
  }
  SetPlatform(nullptr);
}

TEST(Restart, BarsComeBackAsTheyWereUnlessTheDefaultLayoutIsAsked) {
  test::TempFolder folder("zq-bars");
  const std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  const auto paletteBar = [](CMainWindow& w) -> QDockWidget* { return w.PaletteBarWidget(); };
  {
    AppRun run(dir);
    ASSERT_TRUE(run.Start());
    ASSERT_NE(paletteBar(run.window), nullptr);
    ASSERT_TRUE(paletteBar(run.window)->isVisible());
    // The first run ends with the palette bar hidden and the main window maximized.
    paletteBar(run.window)->hide();
    run.window.showMaximized();
    QApplication::processEvents();
    run.Exit();
  }
  // Each pass reloads the settings from disk. Without --default-layout the bar stays hidden. With
  // it the bar shows, Bars is written as 0, and the window is still maximized.
  for (const bool defaults : {false, true}) {
    platform.Settings() = CSettingsStore(dir + "/settings.ini");
    ASSERT_TRUE(platform.Settings().Load());
    AppRun run(dir);
    if (defaults) run.app.SetCommandLine({"--default-layout"});
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(paletteBar(run.window)->isVisible(), defaults) << defaults;
    EXPECT_TRUE(run.window.isMaximized()) << "the place is kept either way";
    if (defaults) {
      EXPECT_EQ(platform.Settings().GetInt("DialogBar-Summary", "Bars", -1), 0);
    }
    // Ends the run without closing the window, unlike Exit.
    run.app.ExitInstance();
    run.window.SetApp(nullptr);
  }
  SetPlatform(nullptr);
}

TEST(Restart, AStoredPlaceOfNineNumbersIsIgnored) {
  test::TempFolder folder("zq-pos9");
  const std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  CQtPlatform platform(dir + "/settings.ini");
  // A place stored as nine numbers must not move the main window to (33, 44) or maximize it.
  platform.Settings().WriteString("Settings", "WindowPos", "0,1,-1,-1,-1,-1,33,44,500");
  // Writes the setting to the file before the application starts and reads it.
  ASSERT_TRUE(platform.Settings().Flush());
  SetPlatform(&platform);
  {
    AppRun run(dir);
    ASSERT_TRUE(run.Start());
    EXPECT_NE(run.window.geometry().topLeft(), QPoint(33, 44));
    EXPECT_FALSE(run.window.isMaximized());
    run.app.ExitInstance();
    run.window.SetApp(nullptr);
  }
  SetPlatform(nullptr);
}
}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(FileFilters, ThePatternComesFromTheDescriptionWhenItIsMissing) {
  // A filter lists description and pattern pairs split by "|" and ends with "||". The Qt form
  // joins the descriptions with ";;", and semicolons inside the parentheses become spaces. An
  // empty pattern keeps the description alone.
  const std::vector<std::pair<std::string, QString>> cases = {
      {"Env files (*.env)||", "Env files (*.env)"},
      {"ZTR files (*.acg;*.asc)|*.acg;*.asc||", "ZTR files (*.acg *.asc)"},
      {"Palette (*.acl)|*.acl|All (*.*)|*.*||", "Palette (*.acl);;All (*.*)"},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(CQtPlatform::ToQtFilter(filter), expected) << filter;
}

}  // namespace
}  // namespace zq
