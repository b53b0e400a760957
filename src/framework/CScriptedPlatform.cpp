/*
 * Implements the platform for runs without a window system: each prompt pops the next scripted
 * answer from its own queue and falls back to a cancelling or default answer when that queue is
 * empty. Message boxes and file requests are recorded for later inspection. ScopedScriptedPlatform
 * installs a fresh instance as the global platform and restores the previous one when it goes
 * away.
 */
#include "framework/CScriptedPlatform.h"

#include <cstdio>

#include "framework/CDialogModel.h"

namespace zq {

CScriptedPlatform::CScriptedPlatform() : m_settings(std::string()) {}

int CScriptedPlatform::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  m_messages.push_back({text, caption, type});
  if (m_echo) {
    std::fputs(text.c_str(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
  }
  if (!m_answers.empty()) {
    int a = m_answers.front();
    m_answers.pop_front();
    return a;
  }
  // Without a scripted answer: the safe choice of each button set.
  switch (type & 0xF) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
  }
}

bool CScriptedPlatform::FileDialog(const FileDialogRequest& request, std::string& path) {
  m_fileRequests.push_back(request);
  if (m_files.empty()) return false;
  std::string p = m_files.front();
  m_files.pop_front();
  // An empty queued path acts as the user cancelling; the request is still recorded.
  if (p.empty()) return false;
  path = p;
  return true;
}

void CScriptedPlatform::QueueDialog(int result, std::function<void(CDialogModel&)> fill) {
  m_dialogs.push_back({result, std::move(fill)});
}

int CScriptedPlatform::RunDialog(CDialogModel& model) {
  if (m_dialogs.empty()) {
    model.OnCancel();
    return IDCANCEL;
  }
  // The answer leaves the queue before fill runs, so a fill that queues further dialogs adds them
  // behind it.
  auto [result, fill] = std::move(m_dialogs.front());
  m_dialogs.pop_front();
  if (fill) fill(model);
  // An IDOK answer still goes through the model's OnOK; if that rejects the fields the dialog ends
  // as cancelled. Every other answer cancels.
  if (result == IDOK) {
    if (model.OnOK()) return IDOK;
    model.OnCancel();
    return IDCANCEL;
  }
  model.OnCancel();
  return IDCANCEL;
}

bool CScriptedPlatform::ChooseColor(uint32_t& colour) {
  if (m_colours.empty()) return false;
  auto [ok, c] = m_colours.front();
  m_colours.pop_front();
  if (ok) colour = c;
  return ok;
}

int CScriptedPlatform::SetTimer(int, std::function<void()> callback) {
  int id = m_nextTimer++;
  m_timers[id] = std::move(callback);
  return id;
}

void CScriptedPlatform::FireTimers() {
  // Iterating a copy lets callbacks set or kill timers; the count check skips a timer killed
  // earlier in this round, and timers set during the round first fire on the next call.
  auto copy = m_timers;
  for (auto& [id, cb] : copy)
    if (m_timers.count(id) && cb) cb();
}

ScopedScriptedPlatform::ScopedScriptedPlatform()
    : m_platform(std::make_unique<CScriptedPlatform>()), m_previous(&Platform()) {
  SetPlatform(m_platform.get());
}

ScopedScriptedPlatform::~ScopedScriptedPlatform() { SetPlatform(m_previous); }

}  // namespace zq
