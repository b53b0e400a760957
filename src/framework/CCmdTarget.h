#pragma once
// Commands by numeric id, routed view → document → frame → main frame → application; each
// command has an update rule that sets its enabled state and check mark before a menu or
// tool button is shown.
#include <string>
#include <vector>

namespace zq {

class CCmdUI {
public:
  explicit CCmdUI(int id) : m_id(id) {}
  int Id() const { return m_id; }
  void Enable(bool on = true) {
    m_enabled = on;
    m_handled = true;
  }
  void SetCheck(bool on = true) {
    m_checked = on;
    m_handled = true;
  }
  void SetText(std::string text) {
    m_text = std::move(text);
    m_handled = true;
  }
  bool Enabled() const { return m_enabled; }
  bool Checked() const { return m_checked; }
  const std::string& Text() const { return m_text; }
  bool Handled() const { return m_handled; }
  void SetHandled() { m_handled = true; }

private:
  int m_id;
  bool m_enabled = true;
  bool m_checked = false;
  bool m_handled = false;
  std::string m_text;
};

class CCmdTarget {
public:
  virtual ~CCmdTarget() = default;
  // True when this target handled the command.
  virtual bool OnCommand(int /*id*/) { return false; }
  // True when this target owns the command's update rule (and has set `ui`).
  virtual bool OnUpdateCommand(CCmdUI& /*ui*/) { return false; }
};

// Runs the command on the first target of the chain that handles it.
bool RouteCommand(const std::vector<CCmdTarget*>& chain, int id);
// Asks the chain for the command's state. A command that nobody handles is disabled.
CCmdUI RouteUpdate(const std::vector<CCmdTarget*>& chain, int id);

// Standard command ids of the framework.
enum : int {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_MRU_FIRST = 57616,
  ID_FILE_MRU_LAST = 57631,
  ID_EDIT_CLEAR = 57632,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_SELECT_ALL = 57642,
  ID_EDIT_UNDO = 57643,
  ID_EDIT_REDO = 57644,
  ID_APP_EXIT = 57665,
  ID_APP_ABOUT = 57664,
};

}  // namespace zq
