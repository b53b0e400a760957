// The program exits and starts again: its documents, their windows and the main window come
// back where they were.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "framework/CDocTemplate.h"
#include "framework/CSettingsStore.h"
#include "gui/CMainWindow.h"
#include "gui/CQtPlatform.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

struct AppRun {
  CMainWindow window;
  CCadApp app;
  explicit AppRun(const std::string& dir) {
    window.SetApp(&app);
    app.SetCommandLine({});
    app.SetProgramFolder(dir);
    app.SetFrameHost(&window);
  }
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
    window.SetApp(nullptr);
  }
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
  const std::string acg = dir + "/look.acg", asc = dir + "/map.asc";
  {
    CCadDoc c;
    ASSERT_TRUE(c.CreateNew(2));
    ASSERT_TRUE(c.OnSaveDocument(acg));
    CScrDoc s;
    s.CreateNew();
    ASSERT_TRUE(s.OnSaveDocument(asc));
  }
  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  QRect mainPlace;
  QRect charPlace;
  {
    AppRun run(dir);
    ASSERT_TRUE(run.Start());
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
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
  EXPECT_EQ(platform.Settings().GetString("Document", "CharFile0Path"), acg);
  EXPECT_EQ(platform.Settings().GetInt("DialogBar-Summary", "Version", 0), 3);
  {
    AppRun run(dir);
    ASSERT_TRUE(run.Start());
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

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(FileFilters, ThePatternComesFromTheDescriptionWhenItIsMissing) {
  const std::vector<std::pair<std::string, QString>> cases = {
      {"Env files (*.env)||", "Env files (*.env)"},
      {"ZTR files (*.acg;*.asc)|*.acg;*.asc||", "ZTR files (*.acg *.asc)"},
      {"Palette (*.acl)|*.acl|All (*.*)|*.*||", "Palette (*.acl);;All (*.*)"},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(CQtPlatform::ToQtFilter(filter), expected) << filter;
}

}  // namespace
}  // namespace zq
