/*
 * Carries a document's path, title and modified flag, and keeps its views' frame titles current.
 * It also runs the new, open, save, save-as and close operations, including the save prompt and
 * the file dialog for new names. Views register through AddView, but the document does not own
 * them. On close it has the main frame destroy each view's frame, then hands itself back to its
 * template, which frees it.
 */
#include "framework/CDocument.h"

#include <algorithm>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Any view still listed is detached from this document as it goes.
  for (CView* v : m_views) v->DetachDocument();
}

void CDocument::SetPathName(const std::string& path, bool addToRecent) {
  m_path = path;
  // The title becomes the file name part of the path, and each view's frame rebuilds its caption.
  SetTitle(PathFileName(path));
  if (addToRecent && AfxGetApp()) AfxGetApp()->AddToRecentFileList(path);
}

void CDocument::SetTitle(const std::string& title) {
  m_title = title;
  for (CView* v : m_views)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle();
}

void CDocument::SetModifiedFlag(bool modified) {
  // Setting the same value again does nothing, so frames are not retitled without a change.
  if (m_modified == modified) return;
  m_modified = modified;
  for (CView* v : m_views)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle();
}

void CDocument::AddView(CView* view) {
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CDocument::RemoveView(CView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::UpdateAllViews(CView* sender, int hint, const void* arg) {
  auto views = m_views;  // a view may close itself while updating
  for (CView* v : views)
    if (v != sender) v->OnUpdate(sender, hint, arg);
}

bool CDocument::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const std::string&) {
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnSaveDocument(const std::string&) {
  SetModifiedFlag(false);
  return true;
}

void CDocument::OnCloseDocument() {
  // Frames first: they own the views, which detach themselves from this document.
  CWinApp* app = AfxGetApp();
  CMainFrame* main = app ? app->GetMainFrame() : nullptr;
  // Each pass relies on DestroyFrame or DetachDocument taking the view out of m_views, which is
  // what lets the loop end.
  while (!m_views.empty()) {
    CView* v = m_views.back();
    CFrameWnd* f = v->GetParentFrame();
    if (main && f) {
      main->DestroyFrame(f);
    } else {
      v->DetachDocument();
    }
  }
  DeleteContents();
  // This has to be the last step: no member may be touched once RemoveDocument returns.
  if (m_template) {
    m_template->RemoveDocument(this);  // frees this object
  }
}

bool CDocument::SaveModified() {
  if (!IsModified()) return true;
  // The prompt names the full path, or the title for a document that has no path yet.
  std::string name = m_path.empty() ? m_title : m_path;
  int answer = ShowMessage(Format("Save changes to %s?", name.c_str()), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  // Cancel stops the close, No closes without saving, and Yes closes only if the save succeeds.
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) return true;
  return DoFileSave();
}

std::string CDocument::SaveFilter() const {
  // Falls back to all files when there is no template or either filter field is empty. For
  // example, filter "Text (*.txt)" with ext ".txt" gives "Text (*.txt)|*.txt||".
  if (!m_template) return "All files (*.*)|*.*||";
  std::string filter = m_template->GetDocString(CDocTemplate::filterName);
  std::string ext = m_template->GetDocString(CDocTemplate::filterExt);
  if (filter.empty() || ext.empty()) return "All files (*.*)|*.*||";
  return filter + "|*" + ext + "||";
}

bool CDocument::DoSave(const std::string& path, bool replace) {
  std::string target = path;
  // No path means Save As. The template's extension is appended only when the chosen file name has
  // none, so "notes" becomes "notes.txt" for ".txt".
  if (target.empty()) {
    FileDialogRequest req;
    req.open = false;
    req.filter = SaveFilter();
    req.defaultExt = m_template ? m_template->GetDocString(CDocTemplate::filterExt) : std::string();
    req.initialPath = m_path.empty() ? m_title : m_path;
    if (!Platform().FileDialog(req, target)) return false;
    if (!req.defaultExt.empty() && PathExtension(PathFileName(target)).empty()) target += req.defaultExt;
  }
  if (!OnSaveDocument(target)) return false;
  // After a successful write, `replace` makes the new path the document's own. A copy saved
  // elsewhere without `replace` leaves the path and HasFile unchanged, unless it went to the
  // document's own path.
  if (replace && !PathEqualNoCase(target, m_path)) SetPathName(target);
  if (replace || PathEqualNoCase(target, m_path)) m_hasFile = true;
  return true;
}

bool CDocument::CheckFileToRevertTo() const {
  // Reverting needs a path that was read from or written to a file that still exists; in every
  // other case the path is reported as not found.
  if (!m_path.empty() && m_hasFile && FileExists(m_path)) return true;
  ReportNotFound(m_path);
  return false;
}

bool CDocument::DoFileSave() {
  // A new or imported document, or one whose file has gone, asks for a name first.
  if (m_path.empty() || !m_hasFile || !FileExists(m_path)) return DoSave(std::string());
  return DoSave(m_path);
}

// Claims the three file commands even when the save or close is cancelled, so they go no further
// down the chain.
bool CDocument::OnCommand(int id) {
  switch (id) {
    case ID_FILE_SAVE: DoFileSave(); return true;
    case ID_FILE_SAVE_AS: DoSave(std::string()); return true;
    case ID_FILE_CLOSE:
      if (SaveModified()) OnCloseDocument();
      return true;
    default: return false;
  }
}

// The three file commands are always enabled while a document is in the chain.
bool CDocument::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.Id()) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE: ui.Enable(true); return true;
    default: return false;
  }
}

}  // namespace zq
