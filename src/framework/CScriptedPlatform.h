#pragma once
// A platform without windows: message boxes are recorded and answered from a queue, file
// dialogs and dialog models take queued answers, the clipboard lives in memory, timers fire
// only when asked. Used by the tests and by zqcad (which echoes messages to standard error).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"

namespace zq {

class CScriptedPlatform : public IPlatform {
public:
  struct Message {
    std::string text;
    std::string caption;
    unsigned type = 0;
  };

  CScriptedPlatform();

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  bool FileDialog(const FileDialogRequest& request, std::string& path) override;
  int RunDialog(CDialogModel& model) override;
  bool ChooseColor(uint32_t& colour) override;
  void SetClipboard(const CDataObject& data) override { m_clipboard = data; }
  CDataObject GetClipboard() override { return m_clipboard; }
  bool IsKeyDown(int key) override { return m_keys.count(key) != 0; }
  int SetTimer(int milliseconds, std::function<void()> callback) override;
  void KillTimer(int id) override { m_timers.erase(id); }
  CSettingsStore& Settings() override { return m_settings; }

  // Script.
  void QueueAnswer(int answer) { m_answers.push_back(answer); }
  void QueueFile(std::string path) { m_files.push_back(std::move(path)); }  // "" = cancel
  // A dialog answer: runs `fill` on the model (to set fields), then answers `result`.
  void QueueDialog(int result, std::function<void(CDialogModel&)> fill = {});
  void QueueColour(bool ok, uint32_t colour) { m_colours.push_back({ok, colour}); }
  void SetKeyDown(int key, bool down) { down ? (void)m_keys.insert(key) : (void)m_keys.erase(key); }
  void FireTimers();  // runs every live timer once; one-shot semantics are the caller's

  // Observations.
  const std::vector<Message>& Messages() const { return m_messages; }
  const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
  std::string LastMessage() const { return m_messages.empty() ? std::string() : m_messages.back().text; }
  void ClearMessages() { m_messages.clear(); }
  void SetEchoToStderr(bool echo) { m_echo = echo; }

private:
  std::vector<Message> m_messages;
  std::vector<FileDialogRequest> m_fileRequests;
  std::deque<int> m_answers;
  std::deque<std::string> m_files;
  std::deque<std::pair<int, std::function<void(CDialogModel&)>>> m_dialogs;
  std::deque<std::pair<bool, uint32_t>> m_colours;
  std::set<int> m_keys;
  std::map<int, std::function<void()>> m_timers;
  int m_nextTimer = 1;
  CDataObject m_clipboard;
  CSettingsStore m_settings;
  bool m_echo = false;
};

// Installs a fresh scripted platform for the life of the object (test fixtures).
class ScopedScriptedPlatform {
public:
  ScopedScriptedPlatform();
  ~ScopedScriptedPlatform();
  CScriptedPlatform& operator*() { return *m_platform; }
  CScriptedPlatform* operator->() { return m_platform.get(); }

private:
  std::unique_ptr<CScriptedPlatform> m_platform;
  IPlatform* m_previous;
};

}  // namespace zq
