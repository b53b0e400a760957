#pragma once
// The main frame: owns the child frames, knows the active one, and tells the window system
// (IFrameHost) when frames come, go, activate or change their titles.
#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"
#include "framework/Geometry.h"

namespace zq {

class CFrameWnd;
class CView;
class CDocument;

// One entry of a context menu; an entry with children is a submenu, one without text a
// separator.
struct CMenuSpec {
  std::string text;
  int command = 0;
  bool enabled = true;
  bool checked = false;
  std::vector<CMenuSpec> children;
};

class IFrameHost {
public:
  virtual ~IFrameHost() = default;
  virtual void FrameCreated(CFrameWnd* frame) = 0;
  virtual void FrameDestroying(CFrameWnd* frame) = 0;
  virtual void FrameActivated(CFrameWnd* frame) = 0;
  virtual void FrameTitleChanged(CFrameWnd* frame) = 0;
  virtual void MainTitleChanged(const std::string& /*title*/) {}
  // Start-up shows the main window once the templates exist.
  virtual void ShowMainWindow() {}
  // The status bar's editor pane.
  virtual void StatusTextChanged(const std::string& /*text*/) {}
  // Shows a context menu at a point of a view; the chosen command, 0 for none.
  virtual int TrackPopupMenu(CView* /*view*/, const std::vector<CMenuSpec>& /*items*/, CPoint /*client*/) { return 0; }
  // The tool bars' visibility lists changed: the edit and view tool bars are built again.
  virtual void ToolBarsChanged() {}
};

class CMainFrame : public CCmdTarget {
public:
  CMainFrame() = default;
  ~CMainFrame() override;

  void SetHost(IFrameHost* host) { m_host = host; }
  IFrameHost* Host() const { return m_host; }

  // Takes ownership, shows and activates the frame.
  CFrameWnd* AddFrame(std::unique_ptr<CFrameWnd> frame);
  // Destroys the frame and its views (the document stays).
  void DestroyFrame(CFrameWnd* frame);
  // The user closes a window: asks the frame, and closes the document with its last window.
  // False when the window stays open.
  bool CloseFrame(CFrameWnd* frame);
  // Closes every window (and so every document); false when the user kept one open.
  bool CloseAllFrames();
  void ActivateFrame(CFrameWnd* frame);
  CFrameWnd* GetActiveFrame() const { return m_active; }
  CView* GetActiveView() const;
  CDocument* GetActiveDocument() const;
  const std::vector<std::unique_ptr<CFrameWnd>>& Frames() const { return m_frames; }
  void NotifyTitleChanged(CFrameWnd* frame);
  // The main window's title: the program name and the active document's title.
  std::string MainTitle() const;

  // The editors' status text (the status bar's editor pane).
  void SetStatusText(const std::string& text);
  const std::string& StatusText() const { return m_statusText; }

  // The command chain: active view, its document, the active frame, this main frame.
  std::vector<CCmdTarget*> CommandChain();

private:
  std::vector<std::unique_ptr<CFrameWnd>> m_frames;
  CFrameWnd* m_active = nullptr;
  IFrameHost* m_host = nullptr;
  std::string m_statusText;
};

}  // namespace zq
