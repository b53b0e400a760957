/*
 * Turns the argument list into start-up options. Flags led by / or - set a shell command or a
 * mode, matched without regard to case. The first other argument becomes the file to open.
 */
#include "app/CCommandLineInfo.h"

#include <strings.h>

namespace zq {
namespace {
bool FlagIs(const std::string& a, const char* name) {
  if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) return false;
  return ::strcasecmp(a.c_str() + 1, name) == 0;
}
}  // namespace

void CCommandLineInfo::Parse(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--reset-settings") {
      resetSettings = true;
    } else if (a == "--default-layout") {
      defaultLayout = true;
    } else if (FlagIs(a, "p")) {
      shellCommand = FilePrint;
    } else if (FlagIs(a, "pt")) {
      shellCommand = FilePrintTo;
      // The printer, driver and port names are taken from the following arguments only as far as
      // they exist. Each one is consumed so it is not read as a file name.
      if (i + 1 < args.size()) printerName = args[++i];
      if (i + 1 < args.size()) driverName = args[++i];
      if (i + 1 < args.size()) portName = args[++i];
    } else if (FlagIs(a, "dde")) {
      shellCommand = FileDDE;
    } else if (FlagIs(a, "Embedding")) {
      runEmbedded = true;
      showSplash = false;
    } else if (FlagIs(a, "Automation")) {
      runAutomated = true;
      showSplash = false;
    } else if (FlagIs(a, "Unregister") || FlagIs(a, "Unregserver")) {
      shellCommand = AppUnregister;
    } else if (fileName.empty() && !(a.size() > 1 && a[0] == '-')) {
      fileName = a;
      if (shellCommand == FileNothing) shellCommand = FileOpen;
    }
  }
}

}  // namespace zq
