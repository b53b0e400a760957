#pragma once
// A child frame: holds the views of one document window, its title, placement record and
// size limits. The main frame (CMainFrame) keeps the child frames and knows the active one.
#include <memory>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"
#include "framework/CPlacement.h"
#include "framework/Geometry.h"

namespace zq {

class CDocument;
class CView;
class CMainFrame;

class CFrameWnd : public CCmdTarget {
public:
  CFrameWnd() = default;
  ~CFrameWnd() override;
  CFrameWnd(const CFrameWnd&) = delete;
  CFrameWnd& operator=(const CFrameWnd&) = delete;

  CDocument* GetDocument() const { return m_document; }
  void SetDocument(CDocument* d) { m_document = d; }
  CMainFrame* GetMainFrame() const { return m_main; }
  void SetMainFrame(CMainFrame* m) { m_main = m; }

  // Takes ownership; the first view added is the active one.
  CView* AddView(std::unique_ptr<CView> view);
  CView* GetActiveView() const { return m_active; }
  void SetActiveView(CView* v) { m_active = v; }
  const std::vector<std::unique_ptr<CView>>& Views() const { return m_views; }

  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title);
  // Recomputes the title from the document; the default is the document's title.
  virtual void OnUpdateFrameTitle();

  const CPlacement& Placement() const { return m_placement; }
  void SetPlacement(const CPlacement& p) { m_placement = p; }
  CSize MinTrackSize() const { return m_minSize; }
  CSize MaxTrackSize() const { return m_maxSize; }
  void SetTrackSizes(CSize minSize, CSize maxSize) {
    m_minSize = minSize;
    m_maxSize = maxSize;
  }

  // Asked before the window closes; false keeps it open.
  virtual bool OnClose();
  // Called just before the frame is destroyed (store placement and the like).
  virtual void OnDestroy() {}

private:
  CDocument* m_document = nullptr;
  CMainFrame* m_main = nullptr;
  std::vector<std::unique_ptr<CView>> m_views;
  CView* m_active = nullptr;
  std::string m_title;
  CPlacement m_placement;
  CSize m_minSize{0, 0};
  CSize m_maxSize{0, 0};
};

}  // namespace zq
