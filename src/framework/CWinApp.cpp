/*
 * Holds the application's document templates, main frame and recent-file list, and ends the
 * command chain. A path opens through the first template whose filter extension matches it. The
 * recent list is read from and written to the settings store under keys File1 to FileN, and
 * ExitInstance writes it back.
 */
#include "framework/CWinApp.h"

#include <algorithm>

#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {
CWinApp* g_app = nullptr;
constexpr const char* kRecentSection = "Recent File List";
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

// The newest application object becomes the one AfxGetApp returns; the destructor clears it only
// while it is still this one.
CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  // Windows go before documents, documents before their templates.
  if (m_main) m_main.reset();
  // Templates close their documents in reverse order of adding.
  for (auto it = m_templates.rbegin(); it != m_templates.rend(); ++it) (*it)->CloseAllDocuments();
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() {
  SaveRecentFileList();
  return 0;
}

CDocTemplate* CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> t) {
  t->SetApp(this);
  m_templates.push_back(std::move(t));
  return m_templates.back().get();
}

void CWinApp::SetMainFrame(std::unique_ptr<CMainFrame> main) { m_main = std::move(main); }

CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
  for (const auto& t : m_templates)
    if (ExtensionIs(path, t->GetDocString(CDocTemplate::filterExt))) return t->OpenDocumentFile(path);
  return nullptr;
}

void CWinApp::LoadStdProfileSettings(int maxRecent) {
  m_maxRecent = maxRecent;
  m_recent.clear();
  auto& s = Platform().Settings();
  for (int i = 1; i <= maxRecent; ++i) {
    std::string p = s.GetString(kRecentSection, Format("File%d", i));
    // Empty entries are skipped, so a gap moves later files up.
    if (!p.empty()) m_recent.push_back(p);
  }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (m_maxRecent <= 0 || path.empty()) return;
  // An equal path, compared by PathEqualNoCase, is removed before the new one goes first: with a
  // limit of 4, [a,b,c,d] plus c gives [c,a,b,d], and plus e gives [e,a,b,c].
  m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(),
                                [&](const std::string& p) { return PathEqualNoCase(p, path); }),
                 m_recent.end());
  m_recent.insert(m_recent.begin(), path);
  if (int(m_recent.size()) > m_maxRecent) m_recent.resize(size_t(m_maxRecent));
}

void CWinApp::SaveRecentFileList() {
  if (m_maxRecent <= 0) return;
  auto& s = Platform().Settings();
  // Deleting the section first drops keys beyond the current count.
  s.DeleteSection(kRecentSection);
  for (size_t i = 0; i < m_recent.size(); ++i) s.WriteString(kRecentSection, Format("File%d", int(i) + 1), m_recent[i]);
}

bool CWinApp::SaveAllModified() {
  for (const auto& t : m_templates)
    if (!t->SaveAllModified()) return false;
  return true;
}

void CWinApp::CloseAllDocuments() {
  for (const auto& t : m_templates) t->CloseAllDocuments();
}

std::vector<CCmdTarget*> CWinApp::CommandChain() {
  std::vector<CCmdTarget*> chain;
  if (m_main) chain = m_main->CommandChain();
  // The application is always the last target.
  chain.push_back(this);
  return chain;
}

}  // namespace zq
