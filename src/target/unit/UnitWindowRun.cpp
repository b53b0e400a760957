/*
 * Runs the unit's Qt window on the calling thread while the server's Run loop works on a second
 * thread. The platform list is rebuilt from the environment with offscreen appended last. A named
 * display that fails to open therefore lands on offscreen, and the function returns kNoDisplay
 * before anything is shown or served.
 */
#include "target/unit/UnitWindowRun.h"

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <memory>
#include <thread>

#include "target/unit/CUnitView.h"
#include "target/unit/CUnitWindow.h"

namespace zq::target {

namespace {

// True only for a variable that is both set and non-empty.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool DisplayNamed() { return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

int RunUnitWindow(const char* program, console::CConsole& console, CAnimationClock& clock, CUnitServer& server,
                  int scale) {
  // A display that is named but cannot be opened would end the program inside Qt. The
  // offscreen platform, tried last, catches that case; landing there unasked means no display.
  QString platforms = Set("QT_QPA_PLATFORM") ? QString::fromLocal8Bit(std::getenv("QT_QPA_PLATFORM")) : QString();
  if (platforms.isEmpty()) {
    if (Set("WAYLAND_DISPLAY")) platforms += "wayland;";
    if (Set("DISPLAY")) platforms += "xcb;";
  }
  const bool offscreenAsked = platforms.split(';').contains("offscreen");
  // With only DISPLAY set, the list becomes "xcb;offscreen". With QT_QPA_PLATFORM set to
  // "wayland", it becomes "wayland;offscreen".
  if (!offscreenAsked) platforms += platforms.endsWith(';') || platforms.isEmpty() ? "offscreen" : ";offscreen";
  qputenv("QT_QPA_PLATFORM", platforms.toLocal8Bit());

  int argc = 1;
  char* argv[] = {const_cast<char*>(program), nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  if (!offscreenAsked && QGuiApplication::platformName() == "offscreen") return kNoDisplay;

  CUnitView view(console, clock, server.Device(), 0);
  view.SetScale(scale);
  CUnitWindow window(view);
  window.show();
  // When Run finishes, it queues a quit onto Qt's event loop. If the window is closed first, exec
  // ends instead, and RequestStop lets Run return so that join can finish.
  std::thread loop([&server, &app] {
    server.Run();
    QMetaObject::invokeMethod(
        app.get(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
  });
  int code = app->exec();
  server.RequestStop();
  loop.join();
  return code;
}

}  // namespace zq::target
