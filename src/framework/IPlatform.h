#pragma once
// The platform services the documents and views use: message boxes, file dialogs, dialog
// models, the colour chooser, the clipboard, key state, timers, the wait cursor and the
// settings store. The Qt edition lives in gui/; CScriptedPlatform serves tests and zqcad.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/CDataObject.h"

namespace zq {

class CSettingsStore;
class CDialogModel;

// Message box types and answers (values as the window framework numbers them).
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Key codes for the key state (the framework's virtual-key numbers).
enum : int { VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_SPACE = 0x20 };

struct FileDialogRequest {
  bool open = true;         // false: a save dialog
  std::string filter;       // "ZTR files (*.acg;...)|*.acg;...||"
  std::string defaultExt;   // ".acg"
  std::string initialPath;  // proposed file name or folder
  std::string title;
};

class IPlatform {
public:
  virtual ~IPlatform() = default;
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
  // True with the chosen path, false when the user cancelled.
  virtual bool FileDialog(const FileDialogRequest& request, std::string& path) = 0;
  // Runs a dialog model modally; IDOK or IDCANCEL.
  virtual int RunDialog(CDialogModel& model) = 0;
  // The platform's colour chooser; colour as 0x00BBGGRR.
  virtual bool ChooseColor(uint32_t& colour) = 0;

  virtual void SetClipboard(const CDataObject& data) = 0;
  virtual CDataObject GetClipboard() = 0;

  virtual bool IsKeyDown(int key) = 0;

  // One-shot or repeating timers; returns an id for KillTimer.
  virtual int SetTimer(int milliseconds, std::function<void()> callback) = 0;
  virtual void KillTimer(int id) = 0;

  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}

  virtual CSettingsStore& Settings() = 0;
};

// The process's platform. Set once at start-up (or by a test fixture).
IPlatform& Platform();
void SetPlatform(IPlatform* platform);

// Shows a message box with the program's caption; returns the answer.
int ShowMessage(const std::string& text, unsigned type = MB_OK | MB_ICONEXCLAMATION);

// The caption of the program's message boxes.
inline constexpr const char* kAppCaption = "ZQ-ZTR-CHARACTER";

}  // namespace zq
