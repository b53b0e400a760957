#pragma once
// The character editor's view: shows the bank scaled by the zoom. Editing arrives with the
// interactive editor; for now it shows and scrolls.
#include "framework/CView.h"

namespace zq {

class CCadDoc;

class CCadView : public CView {
public:
  CCadDoc* GetDocument() const;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;

  int Zoom() const { return m_zoom; }
  void SetZoom(int zoom);

private:
  int m_zoom = 3;
};

}  // namespace zq
