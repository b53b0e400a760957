/*
 * Owns the child frames in creation order and tracks the active one, reporting each creation,
 * destruction, activation and title change to the optional IFrameHost. AddFrame takes a frame over
 * and activates it; DestroyFrame notifies the frame and the host while the frame is still listed,
 * removes it, and if it was active makes the most recently added remaining frame active.
 * CloseFrame lets the frame veto, then either closes the document or destroys only this frame. The
 * main title, the active document and the command chain all derive from the active frame's active
 * view, falling back to the frame's own document.
 */
#include "framework/CMainFrame.h"

#include <algorithm>

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/IPlatform.h"

namespace zq {

// Works from the back; the loop ends only because each DestroyFrame call removes the frame it is
// given.
CMainFrame::~CMainFrame() {
  while (!m_frames.empty()) DestroyFrame(m_frames.back().get());
}

CFrameWnd* CMainFrame::AddFrame(std::unique_ptr<CFrameWnd> frame) {
  frame->SetMainFrame(this);
  CFrameWnd* f = frame.get();
  m_frames.push_back(std::move(frame));
  // The host learns of the frame before ActivateFrame, so FrameActivated always names a frame the
  // host has already seen.
  if (m_host) m_host->FrameCreated(f);
  ActivateFrame(f);
  return f;
}

void CMainFrame::DestroyFrame(CFrameWnd* frame) {
  auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const auto& p) { return p.get() == frame; });
  // A pointer not held in m_frames is ignored, so a second call for the same frame does nothing.
  if (it == m_frames.end()) return;
  frame->OnDestroy();
  if (m_host) m_host->FrameDestroying(frame);
  // Ownership moves out before erase, keeping the frame alive until the end, after the next active
  // frame has been chosen.
  std::unique_ptr<CFrameWnd> owned = std::move(*it);
  m_frames.erase(it);
  if (m_active == frame) {
    // Clearing m_active first means ActivateFrame finds no old frame and never calls
    // OnActivateView on the dying frame's view.
    m_active = nullptr;
    if (!m_frames.empty())
      ActivateFrame(m_frames.back().get());
    else if (m_host)
      m_host->MainTitleChanged(MainTitle());
  }
  owned.reset();
}

bool CMainFrame::CloseFrame(CFrameWnd* frame) {
  // The veto comes before any document or frame state changes.
  if (!frame->OnClose()) return false;
  CDocument* doc = frame->GetDocument();
  // last stays true only when the frame has a document and every view of that document has this
  // frame as parent; a document with no views also counts as last.
  bool last = doc != nullptr;
  if (doc)
    for (CView* v : doc->Views())
      if (v->GetParentFrame() != frame) last = false;
  if (last) {
    doc->OnCloseDocument();  // destroys this frame too
  } else {
    DestroyFrame(frame);
  }
  return true;
}

// A veto stops the loop at that frame; frames closed before it stay closed and the rest stay open.
bool CMainFrame::CloseAllFrames() {
  while (!m_frames.empty())
    if (!CloseFrame(m_frames.back().get())) return false;
  return true;
}

void CMainFrame::ActivateFrame(CFrameWnd* frame) {
  // Activating the already active frame skips view activation but still reports FrameActivated to
  // the host; passing null clears the active frame.
  if (m_active == frame) {
    if (m_host && frame) m_host->FrameActivated(frame);
    return;
  }
  CFrameWnd* old = m_active;
  // The old active view is told it lost activation before m_active changes, and only then does the
  // new view gain it.
  if (old && old->GetActiveView()) old->GetActiveView()->OnActivateView(false);
  m_active = frame;
  if (frame && frame->GetActiveView()) frame->GetActiveView()->OnActivateView(true);
  if (m_host) {
    if (frame) m_host->FrameActivated(frame);
    m_host->MainTitleChanged(MainTitle());
  }
}

CView* CMainFrame::GetActiveView() const { return m_active ? m_active->GetActiveView() : nullptr; }

CDocument* CMainFrame::GetActiveDocument() const {
  if (!m_active) return nullptr;
  // The active view's document wins over the frame's own document.
  if (CView* v = m_active->GetActiveView()) return v->GetDocument();
  return m_active->GetDocument();
}

void CMainFrame::NotifyTitleChanged(CFrameWnd* frame) {
  if (!m_host) return;
  m_host->FrameTitleChanged(frame);
  if (frame == m_active) m_host->MainTitleChanged(MainTitle());
}

void CMainFrame::SetStatusText(const std::string& text) {
  // Unchanged text is not sent to the host again.
  if (text == m_statusText) return;
  m_statusText = text;
  if (m_host) m_host->StatusTextChanged(text);
}

std::string CMainFrame::MainTitle() const {
  std::string t = kAppCaption;
  // With an active document titled "a" the result is "a - " followed by kAppCaption; with none,
  // kAppCaption alone.
  if (CDocument* d = GetActiveDocument()) t = d->GetTitle() + " - " + t;
  return t;
}

// Targets run from most specific to most general, and this main frame is always last; a frame
// without an active view contributes its own document instead.
std::vector<CCmdTarget*> CMainFrame::CommandChain() {
  std::vector<CCmdTarget*> chain;
  if (m_active) {
    if (CView* v = m_active->GetActiveView()) {
      chain.push_back(v);
      if (v->GetDocument()) chain.push_back(v->GetDocument());
    } else if (m_active->GetDocument()) {
      chain.push_back(m_active->GetDocument());
    }
    chain.push_back(m_active);
  }
  chain.push_back(this);
  return chain;
}

}  // namespace zq
