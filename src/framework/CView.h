#pragma once
// A view: draws its document into a surface through a draw context, takes input in framework
// terms (points, key codes, Shift/Ctrl flags) and keeps its scroll state. The window system
// behind it is reached through IViewHost, so views run and are tested without one.
#include <memory>
#include <string>
#include <utility>

#include "framework/CCmdTarget.h"
#include "framework/CDataObject.h"
#include "framework/CPrintLayout.h"
#include "framework/Geometry.h"

namespace zq {

class CDocument;
class CDrawContext;
class CFrameWnd;

// Mouse and key flags (the framework's MK_ values).
enum : unsigned { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
enum DropEffect : int { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2 };

// What a window system offers a view.
class IViewHost {
public:
  virtual ~IViewHost() = default;
  virtual void Invalidate(const CRect* rect) = 0;  // logical coordinates; null: all
  virtual CSize ClientSize() const = 0;
  virtual void ScrollStateChanged() = 0;
  virtual void SetCursorShape(int shape) = 0;
  virtual void SetMouseCapture(bool on) = 0;
};

struct CScrollState {
  CSize total{0, 0};
  CSize page{0, 0};
  CSize line{0, 0};
  CPoint pos{0, 0};
};

class CView : public CCmdTarget {
public:
  CView() = default;
  ~CView() override;
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  CDocument* GetDocument() const { return m_document; }
  void AttachDocument(CDocument* doc);  // also registers with the document
  void DetachDocument();
  CFrameWnd* GetParentFrame() const { return m_frame; }
  void SetParentFrame(CFrameWnd* f) { m_frame = f; }
  IViewHost* Host() const { return m_host; }
  void SetHost(IViewHost* host) { m_host = host; }

  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* /*sender*/, int /*hint*/, const void* /*arg*/) { Invalidate(); }
  // Paints the part of the view inside the context's clip box (logical coordinates).
  virtual void OnDraw(CDrawContext& dc) = 0;
  // What the view prints on sheets of the given size; nullptr: it does not print.
  virtual std::unique_ptr<CPrintLayout> CreatePrintLayout(const PrintSheet& /*sheet*/) const { return nullptr; }
  virtual void OnActivateView(bool /*active*/) {}

  // A drag the view offered on a press or a move: the window system takes it, runs it with
  // these data and reports the result with EndDrag.
  bool TakePendingDrag(CDataObject& data);
  virtual void EndDrag(DropEffect /*effect*/) {}

  // Input (points in client coordinates).
  virtual void OnLButtonDown(unsigned /*flags*/, CPoint /*p*/) {}
  virtual void OnLButtonUp(unsigned /*flags*/, CPoint /*p*/) {}
  virtual void OnLButtonDblClk(unsigned /*flags*/, CPoint /*p*/) {}
  virtual void OnRButtonDown(unsigned /*flags*/, CPoint /*p*/) {}
  virtual void OnRButtonUp(unsigned /*flags*/, CPoint /*p*/) {}
  virtual void OnMouseMove(unsigned /*flags*/, CPoint /*p*/) {}
  virtual bool OnMouseWheel(unsigned /*flags*/, int /*delta*/, CPoint /*p*/) { return false; }
  virtual void OnKeyDown(int /*key*/, unsigned /*flags*/) {}
  virtual void OnKeyUp(int /*key*/, unsigned /*flags*/) {}
  virtual DropEffect OnDragEnter(const CDataObject& /*data*/, unsigned /*keys*/, CPoint /*p*/) {
    return DROPEFFECT_NONE;
  }
  virtual DropEffect OnDragOver(const CDataObject& /*data*/, unsigned /*keys*/, CPoint /*p*/) {
    return DROPEFFECT_NONE;
  }
  virtual void OnDragLeave() {}
  virtual bool OnDrop(const CDataObject& /*data*/, DropEffect /*effect*/, CPoint /*p*/) { return false; }

  // Scrolling.
  const CScrollState& Scroll() const { return m_scroll; }
  void SetScrollSizes(CSize total, CSize page, CSize line);
  // Clamped into the scrollable range.
  virtual void ScrollToPosition(CPoint pos);
  CPoint GetScrollPosition() const { return m_scroll.pos; }
  // Client point to logical point.
  CPoint ClientToLogical(CPoint p) const { return {p.x + m_scroll.pos.x, p.y + m_scroll.pos.y}; }

  void Invalidate(const CRect* logical = nullptr) {
    if (m_host) m_host->Invalidate(logical);
  }
  CSize ClientSize() const { return m_host ? m_host->ClientSize() : CSize{0, 0}; }

protected:
  // Offers a drag of `data` to the window system, which takes it at once.
  void OfferDrag(CDataObject data) {
    m_pendingDrag = std::move(data);
    m_dragPending = true;
  }
  void CancelPendingDrag() {
    m_pendingDrag.Clear();
    m_dragPending = false;
  }
  bool DragPending() const { return m_dragPending; }
  // The window took the offered drag and runs it now.
  virtual void OnDragTaken() {}

private:
  CDocument* m_document = nullptr;
  CFrameWnd* m_frame = nullptr;
  IViewHost* m_host = nullptr;
  CScrollState m_scroll;
  CDataObject m_pendingDrag;
  bool m_dragPending = false;
};

}  // namespace zq
