#pragma once
// The application base: the document templates, the main frame, the recent-file list and the
// last stop of the command chain.
#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"

namespace zq {

class CDocTemplate;
class CDocument;
class CMainFrame;

class CWinApp : public CCmdTarget {
public:
  CWinApp();
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance();

  // Takes ownership; templates stay in the order they are added.
  CDocTemplate* AddDocTemplate(std::unique_ptr<CDocTemplate> t);
  const std::vector<std::unique_ptr<CDocTemplate>>& Templates() const { return m_templates; }

  CMainFrame* GetMainFrame() const { return m_main.get(); }
  void SetMainFrame(std::unique_ptr<CMainFrame> main);

  virtual CDocument* OpenDocumentFile(const std::string& path);

  // Recent-file list, kept in the settings store under "Recent File List".
  void LoadStdProfileSettings(int maxRecent);
  void AddToRecentFileList(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return m_recent; }
  void SaveRecentFileList();

  bool SaveAllModified();
  void CloseAllDocuments();

  // The full command chain (active view, document, frame, main frame, application).
  std::vector<CCmdTarget*> CommandChain();
  bool Execute(int id) { return RouteCommand(CommandChain(), id); }
  CCmdUI Update(int id) { return RouteUpdate(CommandChain(), id); }

private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::unique_ptr<CMainFrame> m_main;
  std::vector<std::string> m_recent;
  int m_maxRecent = 0;
};

// The process's application object (nullptr before one exists).
CWinApp* AfxGetApp();

}  // namespace zq
