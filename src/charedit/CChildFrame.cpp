/*
 * Builds the character window's title from the document's path, its 8-bit mode and its modified
 * state, and handles the frame's move and close events. A move does one of two things: while the
 * fixed layout is on, it lays out the windows of the view's kind again, with m_layingOut blocking
 * re-entry; otherwise it stores the view's current placement and refreshes its track size. Once
 * the base frame agrees to close, the placement is written under the document's path, and with
 * dynamic sizing it becomes the kind's default window through DefaultsFromPlacement.
 */
#include "charedit/CChildFrame.h"

#include "charedit/CCadDoc.h"
#include "charedit/CMeasureView.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"

namespace zq {

std::string CChildFrame::CharacterTitle(const std::string& path, bool full8Bit, bool modified) {
  // Only the file name of the path goes into the title; an empty path gets the fixed untitled
  // name.
  std::string name = path.empty() ? std::string("無題") : PathFileName(path);
  // The mode label appears only for full 8-bit documents; otherwise the leading %s is empty and
  // the title starts with a space.
  std::string t = Format("%s Character[%s", full8Bit ? "BG専用8bit 1024ｷｬﾗﾓｰﾄﾞ" : "", name.c_str());
  return t + (modified ? " *]" : "]");
}

void CChildFrame::OnUpdateFrameTitle() {
  // Without an active view the title is left as it is.
  if (!GetActiveView()) return;
  if (auto* doc = dynamic_cast<CCadDoc*>(GetDocument())) {
    SetTitle(CharacterTitle(doc->GetPathName(), doc->IsFull8Bit(), doc->IsModified()));
    return;
  }
  // Documents of any other type get the framework's own title.
  CFrameWnd::OnUpdateFrameTitle();
}

CMeasureView* CChildFrame::MeasureView() const { return dynamic_cast<CMeasureView*>(GetActiveView()); }

void CChildFrame::OnFrameMoved() {
  // The base records the new placement before the view is asked for anything.
  CMeasureFrame::OnFrameMoved();
  CMeasureView* view = MeasureView();
  if (!view) return;
  IWindowServices& app = *view->Services().windows;
  if (app.FixedLayoutOn()) {
    // The layout moves this frame too; that move must not start it again.
    if (m_layingOut) return;
    m_layingOut = true;
    app.LayOutFixedWindows(view->WindowKind());
    m_layingOut = false;
    return;
  }
  view->StorePlacement(view->CurrentPlacement());
  view->UpdateTrackSize();
}

CPlacement CChildFrame::ClosingPlacement() const {
  CMeasureView* view = MeasureView();
  CPlacement p = view ? view->CurrentPlacement() : WindowPlacement();
  // OR keeps whatever other flags the placement already carries.
  if (IsMaximized()) p.flags |= 2;
  return p;
}

std::array<int, 5> CChildFrame::DefaultsFromPlacement(const CPlacement& p, int kind) {
  // A zoom below 1 counts as 1, so the divisions cannot be by zero. For example, left 0, right 480
  // and zoom 3 give 480 / 3 / 8 = 20 characters.
  const int zoom = p.zoom >= 1 ? p.zoom : 1;
  int width = (p.right - p.left) / zoom / 8, height = (p.bottom - p.top) / zoom / 8;
  if (kind == CMeasureView::kScreenWindow) {
    // Only an inverted rectangle gives a negative size; a zero size is kept as zero.
    if (width < 0) width = 20;
    if (height < 0) height = 18;
  } else {
    if (width < 0) width = 16;
    if (height < 0) height = 16;
  }
  // The stored zoom is p.zoom as given, not the clamped value used for the sizes.
  return {p.zoom, p.left, p.top, width, height};
}

bool CChildFrame::OnClose() {
  // If the base refuses, nothing is recorded and the frame stays open.
  if (!CMeasureFrame::OnClose()) return false;
  CMeasureView* view = MeasureView();
  CDocument* doc = GetDocument();
  // Without a view or a document, the frame still closes but records nothing.
  if (!view || !doc) return true;
  const CPlacement p = ClosingPlacement();
  const std::string& path = doc->GetPathName();
  // A new document that was never saved has no file to remember the window for.
  if (!path.empty() && path.find("ZQ-ZTR-CAD") == std::string::npos)
    Platform().Settings().WriteString("WindowStatus", path, p.ToString());
  IEditorSettings& settings = *view->Services().settings;
  // The defaults are taken from the same placement record that was stored above.
  if (settings.DynamicSizing())
    settings.SetDefaultWindow(view->WindowKind(), DefaultsFromPlacement(p, view->WindowKind()));
  return true;
}

}  // namespace zq
