/*
 * Makes and owns the documents of one document type. It builds them through the factories, gives
 * visible ones a frame and view inside the application's main frame, and removes them again when
 * they fail or close. Documents are held by unique_ptr in m_docs. A document's own close calls
 * back into RemoveDocument, and the destructor closes whatever is still open.
 */
#include "framework/CDocTemplate.h"

#include <algorithm>

#include "common/PathRules.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/IPlatform.h"

namespace zq {

CDocTemplate::CDocTemplate(int resourceId, std::string docString, DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_resourceId(resourceId),
      m_docString(std::move(docString)),
      m_docFactory(std::move(doc)),
      m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)) {}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(); }

// Fields are separated by newlines, and index n skips n of them. For example, "Title\nDoc\n" with
// docName gives "Doc", and an index past the last field gives an empty string.
std::string CDocTemplate::GetDocString(DocStringIndex index) const {
  size_t start = 0;
  for (int i = 0; i < int(index); ++i) {
    size_t nl = m_docString.find('\n', start);
    if (nl == std::string::npos) return std::string();
    start = nl + 1;
  }
  size_t end = m_docString.find('\n', start);
  return m_docString.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

CDocument* CDocTemplate::AdoptDocument(std::unique_ptr<CDocument> doc) {
  // The document learns its template before it is stored, so that its later close can reach
  // RemoveDocument.
  doc->SetDocTemplate(this);
  CDocument* d = doc.get();
  m_docs.push_back(std::move(doc));
  return d;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_docFactory) return nullptr;
  auto doc = m_docFactory();
  if (!doc) return nullptr;
  return AdoptDocument(std::move(doc));
}

// Numbers from the count of untitled documents made so far, so the first is "Untitled1" or e.g.
// "Doc1". OpenDocumentFile raises the count only after OnNewDocument succeeds.
void CDocTemplate::SetDefaultTitle(CDocument* doc) {
  std::string name = GetDocString(docName);
  if (name.empty()) name = "Untitled";
  doc->SetTitle(name + std::to_string(m_untitled + 1));
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc) {
  // Without both factories, an application and its main frame there is nothing to host a frame, so
  // nothing is made.
  if (!HasFrames() || !m_app || !m_app->GetMainFrame()) return nullptr;
  auto frame = m_frameFactory();
  auto view = m_viewFactory();
  if (!frame || !view) return nullptr;
  // The view is attached to the document before the frame joins the main frame and builds its
  // title. The view's initial update comes last, once frame, view and document are linked.
  frame->SetDocument(doc);
  CView* v = frame->AddView(std::move(view));
  v->AttachDocument(doc);
  CFrameWnd* f = m_app->GetMainFrame()->AddFrame(std::move(frame));
  f->OnUpdateFrameTitle();
  v->OnInitialUpdate();
  return f;
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, bool visible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) {
    ShowMessage("Failed to create empty document.", MB_OK | MB_ICONERROR);
    return nullptr;
  }
  // An empty path makes a new untitled document; a hidden one is marked embedded before
  // OnNewDocument runs.
  if (path.empty()) {
    SetDefaultTitle(doc);
    if (!visible) doc->SetEmbedded(true);
    if (!doc->OnNewDocument()) {
      // A document that failed to initialise is dropped from the list, which frees it; a failed
      // read below does the same.
      RemoveDocument(doc);
      return nullptr;
    }
    ++m_untitled;
  } else {
    Platform().BeginWaitCursor();
    bool ok = doc->OnOpenDocument(path);
    Platform().EndWaitCursor();
    if (!ok) {
      RemoveDocument(doc);
      return nullptr;
    }
    doc->SetPathName(path);
    doc->SetHasFile(true);
  }
  // When the frame cannot be made, the document is closed the full way, which also removes it from
  // this template.
  if (visible && HasFrames() && !CreateNewFrame(doc)) {
    doc->OnCloseDocument();
    return nullptr;
  }
  return doc;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  auto it = std::find_if(m_docs.begin(), m_docs.end(), [&](const auto& p) { return p.get() == doc; });
  if (it == m_docs.end()) return;
  // Moving the pointer out first means the document is destroyed only when `owned` leaves scope,
  // after the vector no longer holds it.
  std::unique_ptr<CDocument> owned = std::move(*it);
  m_docs.erase(it);
}

// Documents with no path yet never match, so an untitled document is never found by path.
CDocument* CDocTemplate::FindDocument(const std::string& path) const {
  for (const auto& d : m_docs)
    if (!d->GetPathName().empty() && PathEqualNoCase(d->GetPathName(), path)) return d.get();
  return nullptr;
}

// Stops at the first document whose prompt was cancelled or whose save failed; later documents are
// not asked.
bool CDocTemplate::SaveAllModified() {
  for (const auto& d : m_docs)
    if (!d->SaveModified()) return false;
  return true;
}

void CDocTemplate::CloseAllDocuments() {
  // Each round closes the current last document, so the list shrinks by one whether or not the
  // document removed itself.
  while (!m_docs.empty()) {
    CDocument* d = m_docs.back().get();
    d->OnCloseDocument();
    // A document that did not remove itself is dropped here.
    if (!m_docs.empty() && m_docs.back().get() == d) m_docs.pop_back();
  }
}

}  // namespace zq
