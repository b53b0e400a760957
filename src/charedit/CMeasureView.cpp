/*
 * Keeps the rulers of the parent CMeasureFrame in step with the view and manages the frame's size
 * and placement. Scrolls, mouse moves and zoom changes are passed on as the rulers' origin,
 * marker, unit, label interval and extent. Resizes and ruler changes end in UpdateTrackSize, which
 * hands the host the largest frame size. The frame is found by casting the parent frame, so each
 * step does nothing when the parent is not a CMeasureFrame. PlaceFrame runs once the scroll sizes
 * are set: it lays out, restores or builds the first placement, then records it with
 * StorePlacement.
 */
#include "charedit/CMeasureView.h"

#include <algorithm>

#include "charedit/CMeasureFrame.h"
#include "charedit/IMeasureFrameHost.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"

namespace zq {

// Null when the parent frame is not a CMeasureFrame, and each caller in this file checks for that
// before using it.
CMeasureFrame* CMeasureView::GetMeasureFrame() const { return dynamic_cast<CMeasureFrame*>(GetParentFrame()); }

void CMeasureView::OnInitialUpdate() {
  SetScrollSizes(CSize(100, 100), CSize(10, 10), CSize(1, 1));
  CView::OnInitialUpdate();
}

void CMeasureView::ScrollToPosition(CPoint pos) {
  CView::ScrollToPosition(pos);
  // The origin is read back after the base call, so the rulers take the position the base settled
  // on; scrolled 30 pixels right, content x 0 sits at ruler position -30.
  if (CMeasureFrame* f = GetMeasureFrame()) f->SetRulerOrigin(-GetScrollPosition());
}

void CMeasureView::OnMouseMove(unsigned, CPoint p) {
  if (CMeasureFrame* f = GetMeasureFrame()) f->SetRulerMarker(p);
}

void CMeasureView::OnSize() {
  // Scrolling to where the view is clamps it to the new size and moves the rulers.
  ScrollToPosition(GetScrollPosition());
  // The limit depends on the client size through MaxViewWindowSize, so it is recomputed after
  // every resize.
  UpdateTrackSize();
}

void CMeasureView::SetRulers(int zoom, CSize content) {
  if (CMeasureFrame* f = GetMeasureFrame()) {
    // Zoom 2 gives a tick every 16 pixels with every 8th labelled; zoom 4 gives 32 pixels with
    // every tick labelled. The extents are content + 1 so that a tick at the content's far edge
    // still falls below the end.
    f->SetRulerUnit(8 * zoom);
    f->SetRulerLabelInterval(zoom < 3 ? 8 : 1);
    f->SetRulerExtent(content.cx + 1, content.cy + 1);
    f->SetRulerOrigin(-GetScrollPosition());
  }
  UpdateTrackSize();
}

CPlacement CMeasureView::CurrentPlacement() const {
  CPlacement p;
  if (CMeasureFrame* f = GetMeasureFrame())
    p = f->WindowPlacement();
  else if (CFrameWnd* frame = GetParentFrame())
    p = frame->Placement();
  // Scroll position, zoom and grid flag overwrite whatever the frame's placement held, so these
  // four always come from this view.
  p.scrollX = GetScrollPosition().x;
  p.scrollY = GetScrollPosition().y;
  p.zoom = ZoomFactor();
  p.grid = GridFlag() ? 1 : 0;
  return p;
}

CSize CMeasureView::ViewWindowForClient(CSize client, int edge, int scrollBar) const {
  const CSize total = Scroll().total;
  // A scroll bar takes room from the other direction, which may call for the second bar.
  bool vertical = client.cy < total.cy, horizontal = client.cx < total.cx;
  return CSize(client.cx + 2 * edge + (vertical ? scrollBar : 0), client.cy + 2 * edge + (horizontal ? scrollBar : 0));
}

CSize CMeasureView::MaxViewWindowSize(int edge, int scrollBar) const {
  const CSize total = Scroll().total, client = ClientSize();
  // Which bars count is decided by the view's current client size, so the limit includes a bar's
  // width only while that bar is needed now.
  return CSize(total.cx + 2 * edge + (client.cy < total.cy ? scrollBar : 0),
               total.cy + 2 * edge + (client.cx < total.cx ? scrollBar : 0));
}

const CadServices& CMeasureView::Services() const {
  // A single default-constructed instance shared by every view that does not override Services.
  static const CadServices neutral;
  return neutral;
}

void CMeasureView::UpdateTrackSize() {
  CMeasureFrame* f = GetMeasureFrame();
  IMeasureFrameHost* host = f ? f->Host() : nullptr;
  if (!host) return;
  // An empty size is handed over under the fixed layout, which the host takes as no limit.
  if (Services().windows->FixedLayoutOn()) {
    host->SetMaxTrackSize(CSize());
    return;
  }
  // The limit is built outward: the scroll size plus edges and bars gives the view window, and
  // WindowSizeForView adds the rulers and frame borders.
  host->SetMaxTrackSize(f->WindowSizeForView(MaxViewWindowSize(host->ViewEdge(), host->ScrollBarExtent())));
}

void CMeasureView::FitFrameToView() {
  // Grows or shrinks the frame to the content, within the main window (the frame's rule).
  if (CMeasureFrame* f = GetMeasureFrame()) f->FitToView(Scroll().total);
}

void CMeasureView::ShowStatusText(const std::string& text) const {
  if (CFrameWnd* f = GetParentFrame())
    if (CMainFrame* main = f->GetMainFrame()) main->SetStatusText(text);
}

bool CMeasureView::TakeWindowStatus(const std::string& path, CPlacement& out) {
  // An empty path has no record.
  if (path.empty()) return false;
  CSettingsStore& store = Platform().Settings();
  if (!store.HasValue("WindowStatus", path)) return false;
  const std::string text = store.GetString("WindowStatus", path);
  // The record is deleted before it is parsed, so it is taken once even when parsing fails.
  store.DeleteValue("WindowStatus", path);
  return CPlacement::Parse(text, out);
}

void CMeasureView::PlaceFrame(bool restored, const CPlacement& placement, const std::array<int, 5>& defaults) {
  IWindowServices& app = *Services().windows;
  CMeasureFrame* f = GetMeasureFrame();
  if (app.FixedLayoutOn()) {
    app.LayOutFixedWindows(WindowKind());
  } else if (restored) {
    if (f) f->ApplyPlacement(placement);
  } else if (f) {
    IMeasureFrameHost* host = f->Host();
    // A zoom below 1 counts as 1, so the default size cannot collapse to zero or turn negative.
    const int zoom = std::max(1, ZoomFactor());
    // Width and height are in characters of 8 pixels at zoom 1: width 16 at zoom 2 gives a client
    // 256 pixels wide.
    const CSize client(defaults[3] * 8 * zoom, defaults[4] * 8 * zoom);
    // Without a host there are no edge or bar sizes, so the client size stands for the view
    // window.
    const CSize view = host ? ViewWindowForClient(client, host->ViewEdge(), host->ScrollBarExtent()) : client;
    const CSize size = f->WindowSizeForView(view);
    CPlacement p;
    p.showCmd = 1;
    p.left = defaults[1];
    p.top = defaults[2];
    p.right = p.left + size.cx;
    p.bottom = p.top + size.cy;
    f->ApplyPlacement(p);
    // The second pass starts from the window size the first one left.
    FitFrameToView();
    FitFrameToView();
  }
  // The placement is recorded only with a measure frame; the track size is refreshed in every case
  // so the limit matches the new window.
  if (f) StorePlacement(CurrentPlacement());
  UpdateTrackSize();
}

CPoint CMeasureView::WindowCentre(int zoom) const {
  const CSize client = ClientSize();
  const CPoint pos = GetScrollPosition();
  // Integer division truncates: scroll x 10 and client width 300 at zoom 4 give (10 + 150) / 4 =
  // 40.
  return CPoint((pos.x + client.cx / 2) / zoom, (pos.y + client.cy / 2) / zoom);
}

void CMeasureView::ScrollCentreTo(CPoint centre, int zoom) {
  const CSize client = ClientSize();
  // The inverse of WindowCentre up to rounding: centre 40 at zoom 4 with client width 300 scrolls
  // to 160 - 150 = 10.
  ScrollToPosition(CPoint(centre.x * zoom - client.cx / 2, centre.y * zoom - client.cy / 2));
}

CPoint CMeasureView::ClientToUnzoomed(CPoint client, int zoom) const {
  const CPoint l = ClientToLogical(client);
  // Rounding down keeps points left of the content origin negative: logical -1 at zoom 4 becomes
  // -1, not 0.
  return CPoint(FloorDiv(l.x, zoom), FloorDiv(l.y, zoom));
}

}  // namespace zq
