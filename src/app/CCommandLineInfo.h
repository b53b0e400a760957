#pragma once
// The command line as the program reads it: one file name and the standard flags
// (print, print-to, DDE, embedding, automation, unregister), plus this platform's start-up
// options in place of keys held at start: --reset-settings (Alt) and --default-layout (Shift).
#include <string>
#include <vector>

namespace zq {

class CCommandLineInfo {
public:
  enum Shell { FileNothing, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

  void Parse(const std::vector<std::string>& args);

  Shell shellCommand = FileNothing;
  std::string fileName;
  std::string printerName, driverName, portName;
  bool showSplash = true;
  bool runEmbedded = false;
  bool runAutomated = false;
  bool resetSettings = false;
  bool defaultLayout = false;
};

}  // namespace zq
