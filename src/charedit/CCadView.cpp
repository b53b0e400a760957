#include "charedit/CCadView.h"

#include <algorithm>
#include <vector>

#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "charedit/ICadAppServices.h"
#include "framework/CDrawContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

int FloorTo8(int v) { return v >= 0 ? v / 8 * 8 : -((-v + 7) / 8) * 8; }

// The selection frame's handles stand outside the frame; a repaint must reach them.
constexpr int kFrameReach = CDrawContext::kTrackerHandleSize + 1;

}  // namespace

CCadDoc* CCadView::GetDocument() const { return static_cast<CCadDoc*>(CView::GetDocument()); }

void CCadView::OnInitialUpdate() {
  // Without a restored placement the view opens at the default character window's zoom.
  if (!m_zoomRestored) m_zoom = std::clamp(CadAppServices().DefaultCharacterZoom(), 1, 16);
  SetZoom(m_zoom);
  CView::OnInitialUpdate();
}

void CCadView::SetZoom(int zoom) {
  if (zoom < 1 || zoom > 16) return;
  m_zoom = zoom;
  m_zoomRestored = true;
  SetScrollSizes(CSize(256 * zoom + 1, 256 * zoom + 1), CSize(64 * zoom, 64 * zoom), CSize(8 * zoom, 8 * zoom));
  Invalidate();
}

void CCadView::SetGridOn(bool on) {
  m_gridOn = on;
  Invalidate();
}

void CCadView::SetMarquee(bool active, const PixelRect& bankRect) {
  // The old and the new frame are repainted.
  if (m_marqueeActive) {
    CRect old = SelectionToView(m_marquee.Normalized());
    Invalidate(&old);
  }
  m_marqueeActive = active;
  m_marquee = bankRect;
  if (active) {
    PixelRect shown = CCharPainter::OrderedMarquee(bankRect, CadAppServices().SelectByCharUnit());
    CRect now = SelectionToView(shown.Normalized());
    Invalidate(&now);
  }
}

void CCadView::SetDropFrame(bool show, const PixelRect& bankRect) {
  if (m_hasDropFrame) {
    CRect old = SelectionToView(m_dropFrame);
    Invalidate(&old);
  }
  m_hasDropFrame = show;
  m_dropFrame = bankRect;
  if (show) {
    CRect now = SelectionToView(bankRect);
    Invalidate(&now);
  }
}

CRect CCadView::CellsToView(const PixelRect& c) const {
  const int s = 8 * m_zoom;
  return CRect(c.x1 * s, c.y1 * s, (c.x2 + 1) * s, (c.y2 + 1) * s);
}

CRect CCadView::SelectionToView(const PixelRect& p) const {
  if (p.IsEmpty()) return CRect();
  CRect r((FloorTo8(p.x1)) * m_zoom, FloorTo8(p.y1) * m_zoom, (FloorTo8(p.x2) + 8) * m_zoom,
          (FloorTo8(p.y2) + 8) * m_zoom);
  r.Inflate(kFrameReach);
  return r;
}

CPoint CCadView::BankPoint(CPoint client) const {
  CPoint l = ClientToLogical(client);
  return CPoint(l.x / m_zoom, l.y / m_zoom);
}

bool CCadView::IsActiveView() const {
  CFrameWnd* frame = GetParentFrame();
  return !frame || frame->GetActiveView() == this;
}

void CCadView::OnUpdate(CView* sender, int hint, const void* arg) {
  switch (hint) {
    case kHintRepaintAll: Invalidate(); break;
    case kHintCellsChanged:
      if (arg) {
        CRect r = CellsToView(*static_cast<const PixelRect*>(arg));
        Invalidate(&r);
      } else {
        Invalidate();
      }
      break;
    case kHintSelectionMoved:
      if (arg) {
        CRect r = SelectionToView(*static_cast<const PixelRect*>(arg));
        Invalidate(&r);
      } else {
        Invalidate();
      }
      break;
    case kHintActivate:
      if (CFrameWnd* frame = GetParentFrame())
        if (CMainFrame* main = frame->GetMainFrame()) main->ActivateFrame(frame);
      break;
    default: break;  // 7: the window system paints what is pending; 9: the title below
  }
  if (CFrameWnd* frame = GetParentFrame()) frame->OnUpdateFrameTitle();
}

void CCadView::OnDraw(CDrawContext& dc) {
  CCadDoc* doc = GetDocument();
  CharPaintScene s;
  if (!doc || !doc->HasData()) {
    m_painter.Paint(dc, s);
    return;
  }
  ICadAppServices& app = CadAppServices();
  const CGridSetting grid = app.GridSetting();
  s.bank = &doc->Bank();
  s.zoom = m_zoom;
  s.gridOn = m_gridOn;
  s.characterGridColour = grid.thickGrid;
  s.dotGridColour = grid.thinGrid;
  s.dotGridMinZoom = grid.dotGridMinZoom;

  const bool ctrl = Platform().IsKeyDown(VK_CONTROL);
  const CFloatingSelection& f = doc->Floating();
  std::vector<uint8_t> opaque;
  if (f.Exists()) {
    if (m_dropping || doc->IsDragRunning() || doc->IsRotationPreview()) {
      // Shown on top, not in the bank; a selection carried away from this view is not shown.
      if (f.IsDrawnIn()) doc->PutBack();
      const bool carried = doc->IsDragRunning() && doc->DragSourceView() == this && !ctrl;
      if (!carried) {
        opaque.resize(256);
        for (int v = 0; v < 256; ++v) opaque[size_t(v)] = app.IsColorUsable(v) ? 1 : 0;
        s.overlayImage = f.Image();
        s.overlayRect = f.Rect();
        s.opaque = opaque.data();
      }
    } else if (!f.IsDrawnIn()) {
      doc->LiftAndDraw(true);
    }
  }
  s.marqueeActive = m_marqueeActive;
  s.marquee = m_marquee;
  s.characterUnit = app.SelectByCharUnit();
  if (f.Exists() && IsActiveView() && (!m_hasDropFrame || ctrl)) {
    s.selectionFrame = true;
    s.selection = f.Rect();
    s.selectionOnWindow = !(doc->IsDragRunning() || m_dropping);
  }
  s.dropFrame = m_hasDropFrame;
  s.drop = m_dropFrame;
  m_painter.Paint(dc, s);
}

DropEffect CCadView::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) {
  DropEffect effect = OnDragOver(data, keys, p);
  Invalidate();  // a floating selection here is now shown on top
  return effect;
}

DropEffect CCadView::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  CCadDoc* doc = GetDocument();
  if (!doc) return DROPEFFECT_NONE;
  const int tool = CadAppServices().EffectiveTool();
  const CPoint b = BankPoint(p);
  const DropEffect effect = doc->DropEffectFor(data, b, tool, keys);
  if (effect == DROPEFFECT_NONE) {
    if (m_hasDropFrame) SetDropFrame(false);
    return DROPEFFECT_NONE;
  }
  m_dropping = true;
  PixelRect r = doc->DropRect(data, b, tool);
  if (!m_hasDropFrame || !(r == m_dropFrame)) SetDropFrame(true, r);
  return effect;
}

void CCadView::EndDropping() {
  m_dropping = false;
  SetDropFrame(false);
  Invalidate();
}

void CCadView::OnDragLeave() { EndDropping(); }

bool CCadView::OnDrop(const CDataObject& data, DropEffect effect, CPoint p) {
  EndDropping();
  CCadDoc* doc = GetDocument();
  return doc && doc->Drop(data, BankPoint(p), effect, CadAppServices().EffectiveTool());
}

bool CCadView::OnCommand(int id) {
  CCadDoc* doc = GetDocument();
  if (id >= ID_VIEW_ZOOM_X1 && id <= ID_VIEW_ZOOM_X16) {
    SetZoom(id - ID_VIEW_ZOOM_X1 + 1);
    return true;
  }
  switch (id) {
    case ID_VIEW_ZOOM_IN: SetZoom(m_zoom + 1); return true;
    case ID_VIEW_ZOOM_OUT: SetZoom(m_zoom - 1); return true;
    case ID_VIEW_GRID: SetGridOn(!m_gridOn); return true;
    case ID_EDIT_PASTE:
      if (doc) doc->PasteFromClipboard(m_lastPress.x, m_lastPress.y);
      return true;
    case ID_CAD_SELECT_ALL:
      if (doc) doc->SelectAll();
      return true;
    default: return false;
  }
}

bool CCadView::OnUpdateCommand(CCmdUI& ui) {
  const int id = ui.Id();
  if (id >= ID_VIEW_ZOOM_X1 && id <= ID_VIEW_ZOOM_X16) {
    ui.Enable(true);
    ui.SetCheck(m_zoom == id - ID_VIEW_ZOOM_X1 + 1);
    return true;
  }
  switch (id) {
    case ID_VIEW_ZOOM_IN: ui.Enable(m_zoom < 16); return true;
    case ID_VIEW_ZOOM_OUT: ui.Enable(m_zoom > 1); return true;
    case ID_VIEW_GRID:
      ui.Enable(true);
      ui.SetCheck(m_gridOn);
      return true;
    case ID_EDIT_PASTE: ui.Enable(Platform().GetClipboard().HasFormat(kFormatPackedBitmap)); return true;
    case ID_CAD_SELECT_ALL: ui.Enable(GetDocument() && GetDocument()->HasData()); return true;
    default: return false;
  }
}

}  // namespace zq
