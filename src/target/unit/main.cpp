// zqztr-unit: the emulated development unit. Answers as one device on its socket, keeps the
// console's memory and video state, and does the companion program's work once it is started.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/CConsole.h"
#include "target/lib/UnitSocketDir.h"
#include "target/unit/CUnitServer.h"

namespace {

zq::target::CUnitServer* g_server = nullptr;

void OnStopSignal(int) {
  if (g_server) g_server->RequestStop();
}

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--headless] [--device N]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int device = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") {
      // No window exists yet; the option is taken so callers need not know.
    } else if (arg == "--device" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!*argv[i] || *end || n < zq::target::kFirstDeviceNumber || n > zq::target::kLastDeviceNumber)
        return Usage(argv[0]);
      device = int(n);
    } else {
      return Usage(argv[0]);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  zq::console::CConsole console;
  zq::target::CUnitServer server(console);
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
  server.Run();
  g_server = nullptr;
  return 0;
}
