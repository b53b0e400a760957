// The splash screen over the main window, and the lock key panes of the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include "gui/CLockIndicators.h"
#include "gui/CSplashWindow.h"

namespace zq {
namespace {

// The test counts pixels brighter than grey 220 in rows 30 to 149 across the full width, and
// checks that the corner at (5, 5) stays darker than 80.
TEST(Splash, ThePictureShowsBrightLetteringOnItsDarkGround) {
  const QImage img = CSplashWindow::Picture();
  ASSERT_FALSE(img.isNull());
  int bright = 0;
  for (int y = 30; y < 150; ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) > 220) ++bright;
  EXPECT_GT(bright, 500) << "the title's letters";
  EXPECT_LT(qGray(img.pixel(5, 5)), 80) << "the ground";
}

TEST(Splash, AnyKeyOrClickClosesItAtOnce) {
  // The same check runs once closing by key and once by click, each time with a fresh main window.
  for (const bool key : {true, false}) {
    QMainWindow main;
    main.resize(600, 400);
    main.show();
    QPointer<CSplashWindow> splash = CSplashWindow::ShowOver(&main);
    QApplication::processEvents();
    ASSERT_TRUE(splash && splash->isVisible());
    // The splash must be centred on the main window's frame within 2 pixels of Manhattan distance.
    EXPECT_LE((splash->geometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    if (key)
      QTest::keyClick(&main, Qt::Key_A);
    else
      QTest::mouseClick(&main, Qt::LeftButton);
    // Running deferred deletes lets a deleted splash clear the QPointer. The check accepts either
    // a null pointer or a hidden window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull() || !splash->isVisible()) << (key ? "key" : "click");
  }
}

TEST(Splash, ItGoesByItselfAfterItsTime) {
  QPointer<CSplashWindow> splash = CSplashWindow::ShowOver(nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(splash && splash->isVisible());
  // The wait runs 200 ms past kShowMs, so the splash's own timer has had time to fire.
  QTest::qWait(CSplashWindow::kShowMs + 200);
  EXPECT_TRUE(splash.isNull() || !splash->isVisible());
}

TEST(LockIndicators, TheLockKeysTurnTheirPanesOnAndOff) {
  QMainWindow main;
  auto* locks = new CLockIndicators(main.statusBar());
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // When the panes read the real keyboard, synthetic key clicks cannot be checked, so the test is
  // skipped.
  if (locks->ReadsKeyboard()) GTEST_SKIP() << "the panes follow the real keyboard here";
  const auto labels = main.statusBar()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 3);
  EXPECT_FALSE(locks->IsOn(0));
  QTest::keyClick(main.windowHandle(), Qt::Key_CapsLock);
  EXPECT_TRUE(locks->IsOn(0));
  EXPECT_TRUE(labels[0]->isEnabled());
  EXPECT_FALSE(labels[1]->isEnabled());
  // Each key toggles only its own pane: Scroll Lock turns pane 2 on, and Caps Lock turns pane 0
  // off again.
  QTest::keyClick(main.windowHandle(), Qt::Key_ScrollLock);
  QTest::keyClick(main.windowHandle(), Qt::Key_CapsLock);
  EXPECT_FALSE(locks->IsOn(0));
  EXPECT_TRUE(locks->IsOn(2));
}

}  // namespace
}  // namespace zq
