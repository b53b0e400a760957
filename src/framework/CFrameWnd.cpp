#include "framework/CFrameWnd.h"

#include "framework/CDocument.h"
#include "framework/CMainFrame.h"
#include "framework/CView.h"

namespace zq {

CFrameWnd::~CFrameWnd() {
  // Views go before the frame; each detaches itself from the document.
  m_active = nullptr;
  m_views.clear();
}

CView* CFrameWnd::AddView(std::unique_ptr<CView> view) {
  view->SetParentFrame(this);
  CView* v = view.get();
  m_views.push_back(std::move(view));
  if (!m_active) m_active = v;
  return v;
}

void CFrameWnd::SetTitle(const std::string& title) {
  if (title == m_title) return;
  m_title = title;
  if (m_main) m_main->NotifyTitleChanged(this);
}

void CFrameWnd::OnUpdateFrameTitle() {
  if (m_document) SetTitle(m_document->GetTitle());
}

bool CFrameWnd::OnClose() {
  // The last window of a document closes the document, after the save question.
  if (!m_document) return true;
  int windows = 0;
  for (CView* v : m_document->Views())
    if (v->GetParentFrame() != this) ++windows;
  if (windows > 0) return true;
  return m_document->SaveModified();
}

}  // namespace zq
