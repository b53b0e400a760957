#pragma once
// The OBJ editor frame: the sequence bar above two panes side by side, the editor view
// (CObjView) on the left and the entry list (CObjTree) on the right. The frame's sequence is
// the one its editor view claims. The window system behind it is reached through
// IObjFrameWindow; without one the frame works all the same.
#include <memory>
#include <string>
#include <vector>

#include "framework/CFrameWnd.h"
#include "framework/Geometry.h"

namespace zq {

class CObjDoc;
class CObjTree;
class CObjView;
class IObjViewHost;

// What the frame tells its window.
class IObjFrameWindow {
public:
  virtual ~IObjFrameWindow() = default;
  // The bar's lines, its current line or the check box changed.
  virtual void BarChanged() = 0;
  // The keyboard focus goes to pane 0 (editor) or 1 (entry list).
  virtual void FocusPane(int pane) = 0;
  // The frame's placement was set (first opening, restored record, fixed layout).
  virtual void PlacementChanged() = 0;
  // The fixed layout shows or hides the window, and places it (outer rectangle, main window
  // client coordinates).
  virtual void ShowFrameWindow(bool /*show*/) {}
  virtual void MoveFrameWindow(const CRect& /*rect*/) {}
  // The size of the main window's client area the frame lives in; zero when unknown.
  virtual CSize MainClientSize() const { return CSize{0, 0}; }
};

class CObjFrame : public CFrameWnd {
public:
  enum Pane : int { kEditorPane = 0, kTreePane = 1 };

  explicit CObjFrame(IObjViewHost* host = nullptr);
  ~CObjFrame() override;

  IObjViewHost& ViewHost() const { return *m_host; }
  CObjDoc* GetObjDocument() const;
  CObjView* EditorView() const;
  CObjTree* Tree() const { return m_tree.get(); }
  // The frame's sequence (-1 while it has none).
  int Sequence() const;
  // Where the editor starts looking for a free sequence when it opens.
  int StartSequence() const { return m_start; }
  void SetStartSequence(int n) { m_start = n; }
  // The editor view was set up: the entry list joins the document.
  void AttachTree();

  // ---- sequence bar
  // "OBJ%d" per sequence, "*OBJ%d" for one open in some editor.
  std::vector<std::string> SequenceLines() const;
  int CurrentLine() const { return Sequence(); }
  // The check box: whether the entry list pane is shown.
  bool TreeShown() const { return m_treeShown; }
  void SetTreeShown(bool shown);
  void ChooseSequence(int line);
  void PreviousSequence();
  void NextSequence();
  void AddSequence();
  void DeleteSequence();
  // "Window": another editor frame for the document.
  void OpenWindow();
  void BarChanged();

  // ---- panes
  int FocusedPane() const { return m_pane; }
  // Tab: the focus goes to the other pane (the command routing follows).
  void SwitchPane();
  void FocusPane(int pane);

  // While the entry list has the focus, commands it leaves go to the editor pane.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  // "Obj[" + file name + "]", " *]" while modified.
  void OnUpdateFrameTitle() override;
  static std::string ObjTitle(const std::string& path, bool modified);

  // Before the frame goes: the claim is released and the window records are handed over.
  void OnDestroy() override;
  // Sets the placement and tells the window.
  void ApplyPlacement(const CPlacement& placement);

  void SetWindow(IObjFrameWindow* window) { m_window = window; }
  IObjFrameWindow* Window() const { return m_window; }

private:
  IObjViewHost* m_host;
  std::unique_ptr<CObjTree> m_tree;
  IObjFrameWindow* m_window = nullptr;
  int m_start = 0;
  int m_pane = kEditorPane;
  bool m_treeShown = true;
  bool m_destroyed = false;
};

}  // namespace zq
