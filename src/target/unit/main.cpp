// zqztr-unit: the emulated development unit. Answers as one device on its socket, keeps the
// console's memory and video state, does the companion program's work once it is started,
// and shows the console's picture in a window (or, with --headless or without a display,
// only answers).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/CConsole.h"
#include "target/lib/UnitSocketDir.h"
#include "target/unit/CAnimationClock.h"
#include "target/unit/CUnitServer.h"
#include "target/unit/CUnitView.h"
#ifdef ZQ_UNIT_WINDOW
#include "target/unit/UnitWindowRun.h"
#endif

namespace {

zq::target::CUnitServer* g_server = nullptr;

void OnStopSignal(int) {
  if (g_server) g_server->RequestStop();
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--headless] [--device N] [--scale 1-6]\n", program);
  return 2;
}

// A whole number in [low, high] from the argument, or false.
bool Number(const char* text, long low, long high, int& out) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (!*text || *end || n < low || n > high) return false;
  out = int(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using zq::target::CUnitView;
  int device = -1;
  int scale = 3;
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--device" && i + 1 < argc) {
      if (!Number(argv[++i], zq::target::kFirstDeviceNumber, zq::target::kLastDeviceNumber, device))
        return Usage(argv[0]);
    } else if (arg == "--scale" && i + 1 < argc) {
      if (!Number(argv[++i], CUnitView::kMinScale, CUnitView::kMaxScale, scale)) return Usage(argv[0]);
    } else {
      return Usage(argv[0]);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  zq::console::CConsole console;
  zq::target::CAnimationClock clock;
  zq::target::CUnitServer server(console, clock);
  std::string error;
  if (!server.Start(zq::target::UnitSocketDirectory(), device, error)) {
    std::fprintf(stderr, "zqztr-unit: %s\n", error.c_str());
    return 1;
  }
  g_server = &server;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
  int code = 0;
#ifdef ZQ_UNIT_WINDOW
  // Started by the library without a display, the unit still answers: it never fails for
  // want of a screen.
  if (!headless && zq::target::DisplayNamed()) {
    code = zq::target::RunUnitWindow(argv[0], console, clock, server, scale);
    if (code != zq::target::kNoDisplay) {
      g_server = nullptr;
      return code;
    }
    code = 0;
  }
#else
  (void)headless;
  (void)scale;
#endif
  server.Run();
  g_server = nullptr;
  return code;
}
