/*
 * Shows one character document's 256 x 256 bank at an integer zoom of 1 to 16 and turns mouse,
 * key, drag-and-drop and menu input into calls on CCadDoc. Client points go through
 * ClientToLogical and are divided by the zoom to give bank pixels. A left press fixes the tool in
 * m_tool, so moves and the release follow that tool. Shape tools show an inverted rubber band
 * until the release, when the document gets the final stroke, then a checkpoint and the live
 * preview. The Mark and Reorder tools build a marquee that becomes the floating selection on
 * release, or resize or drag an existing selection chosen by HitTest. The marquee, drop frame and
 * band live in members whose setters repaint both the old and the new area.
 */
#include "charedit/CCadView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "charedit/CCadDoc.h"
#include "charedit/CCadPrintLayout.h"
#include "charedit/CMeasureFrame.h"
#include "charedit/CadCommands.h"
#include "charedit/EditorKeys.h"
#include "common/TextFormat.h"
#include "framework/CDrawContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/CWinApp.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

constexpr int kBankPixels = 256;
constexpr int kDragThreshold = 3;

// Rounds down toward negative infinity: 13 gives 8 and -1 gives -8, where plain division would
// give 0.
int FloorTo8(int v) { return v >= 0 ? v / 8 * 8 : -((-v + 7) / 8) * 8; }

CPoint ClampToBank(CPoint p) {
  return CPoint(std::clamp(p.x, 0, kBankPixels - 1), std::clamp(p.y, 0, kBankPixels - 1));
}

// The selection frame's handles stand outside the frame; a repaint must reach them.
constexpr int kFrameReach = CDrawContext::kTrackerHandleSize + 1;

// The pixels of a line, each once.
std::vector<CPoint> LinePixels(CPoint a, CPoint b) {
  std::vector<CPoint> out;
  // Integer line stepping with a negative dy. From (0,0) to (3,1) it yields (0,0), (1,0), (2,1),
  // (3,1).
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  CPoint p = a;
  for (;;) {
    out.push_back(p);
    if (p == b) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.y += sy;
    }
  }
  return out;
}

// The outline pixels of the ellipse inscribed in a rectangle (right and bottom exclusive),
// each once.
std::vector<CPoint> EllipsePixels(const CRect& r) {
  std::vector<CPoint> out;
  if (r.IsEmpty()) return out;
  // The centre and radii are taken over the pixel centres, so a rectangle 10 wide gives cx 4.5 and
  // rx 4.5, and the samples reach x 0 and x 9.
  const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  const double rx = (r.Width() - 1) / 2.0, ry = (r.Height() - 1) / 2.0;
  // The number of samples grows with the perimeter so neighbouring samples stay close; rounding
  // repeats many points, and sorting first lets unique drop every duplicate.
  const int steps = std::max(16, 4 * (r.Width() + r.Height()));
  for (int i = 0; i < steps; ++i) {
    const double t = 6.283185307179586 * i / steps;
    out.push_back(CPoint(int(std::lround(cx + rx * std::cos(t))), int(std::lround(cy + ry * std::sin(t)))));
  }
  std::sort(out.begin(), out.end(), [](CPoint a, CPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void InvertPixels(CDrawContext& dc, const std::vector<CPoint>& pixels) {
  // The inversion is applied once per pixel; a listed pixel repeated would invert back, which is
  // why the point lists hold each pixel once.
  for (CPoint p : pixels) dc.InvertRect(CRect(p.x, p.y, p.x + 1, p.y + 1));
}

}  // namespace

CRect CCadView::RubberBand::Bounds() const {
  switch (kind) {
    case kLine:
      // Both ends of a line are inside its bounds, hence the +1 on the right and bottom.
      return CRect(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                   std::max(from.y, to.y) + 1);
    case kRect:
    case kEllipse: return rect;
    default: return CRect();
  }
}

CCadDoc* CCadView::GetDocument() const { return static_cast<CCadDoc*>(CView::GetDocument()); }

const CadServices& CCadView::Services() const {
  const CCadDoc* doc = GetDocument();
  // Without a document the services come from the base view.
  return doc ? doc->Services() : CMeasureView::Services();
}

CadStroke CCadView::Stroke(CadToolAction action, CPoint point) const {
  const CadServices& services = Services();
  CadStroke stroke;
  stroke.action = action;
  stroke.point = point;
  stroke.penWidth = services.tools->PenWidth();
  // The current palette and colour are written straight into the stroke.
  services.palettes->CurrentColor(stroke.palette, stroke.colour);
  if (action == CadToolAction::kColorShift) {
    ColorChangeRange& r = stroke.range;
    // Only a colour shift carries the range; valid is false when the tool state reports none.
    r.valid = services.tools->GetColorChangeRange(r.low, r.high, r.start);
  }
  return stroke;
}

// ---------------------------------------------------------------------------------------------
// Placement and zoom

void CCadView::OnInitialUpdate() {
  CMeasureView::OnInitialUpdate();
  RestorePlacement();
}

namespace {

// "%s:CharViewPos%d" of section "Document": the last of the values 0, 1, ... (up to the first
// empty one after 0) is taken and deleted.
bool TakeDocumentPlacement(const std::string& path, CPlacement& out, IWindowServices& windows) {
  CSettingsStore& store = Platform().Settings();
  auto key = [&](int n) { return Format("%s:CharViewPos%d", path.c_str(), n); };
  // Index 0 decides whether any value exists; the scan then goes on from 1 to the first empty
  // value. With values at 0, 1 and 2, value 2 is taken and deleted, so the next view finds 1.
  int last = store.GetString("Document", key(0)).empty() ? -1 : 0;
  for (int n = 1; !store.GetString("Document", key(n)).empty(); ++n) last = n;
  if (last < 0) return false;
  const std::string text = store.GetString("Document", key(last));
  store.DeleteValue("Document", key(last));
  if (last > 0) windows.StoredViewPlacementTaken(path, last);
  // The value has already been deleted even when it fails to parse.
  return CPlacement::Parse(text, out);
}

}  // namespace

void CCadView::RestorePlacement() {
  CCadDoc* doc = GetDocument();
  const std::string path = doc ? doc->GetPathName() : std::string();
  CPlacement p;
  bool restored = false;
  if (!path.empty()) {
    IWindowServices& windows = *Services().windows;
    // The three sources are tried in this order, and the first that succeeds wins.
    restored = windows.EnvironmentViewPlacement("Cv:", path, p) || TakeDocumentPlacement(path, p, windows) ||
               TakeWindowStatus(path, p);
  }
  const std::array<int, 5> defaults = Services().settings->DefaultWindow(kCharacterWindow);
  // The default zoom is clamped into 1-16; a restored zoom replaces it only when it is already in
  // that range.
  int zoom = std::clamp(defaults[0], 1, 16);
  if (restored) {
    if (p.zoom >= 1 && p.zoom <= 16) zoom = p.zoom;
    m_gridOn = p.grid != 0;
  }
  ApplyZoom(zoom);
  PlaceFrame(restored, p, defaults);
  // The scroll position is applied after the zoom and the frame, so it is checked against the new
  // scroll sizes.
  if (restored) ScrollToPosition(CPoint(p.scrollX, p.scrollY));
  if (!path.empty()) Services().windows->ViewOpened(path);
  Invalidate();
}

void CCadView::ApplyZoom(int zoom) {
  m_zoom = zoom;
  // One pixel beyond 256 times the zoom leaves room for the closing grid line; a page scroll is 64
  // bank pixels and a line scroll one 8-pixel character.
  SetScrollSizes(CSize(256 * zoom + 1, 256 * zoom + 1), CSize(64 * zoom, 64 * zoom), CSize(8 * zoom, 8 * zoom));
  SetRulers(zoom, CSize(256 * zoom, 256 * zoom));
}

void CCadView::SetZoom(int zoom, const CPoint* bankPoint) {
  if (zoom < 1 || zoom > 16) return;
  CCadDoc* doc = GetDocument();
  CPoint focus;
  if (bankPoint) {
    focus = *bankPoint;
  } else if (doc && doc->HasSelection()) {
    const PixelRect& r = doc->Floating().Rect();
    // The point to keep in view is the selection's centre or, without one, the client centre
    // converted with the old zoom.
    focus = CPoint(r.x1 + (r.x2 - r.x1) / 2, r.y1 + (r.y2 - r.y1) / 2);
  } else {
    const CSize c = ClientSize();
    const CPoint s = GetScrollPosition();
    focus = CPoint((s.x + c.cx / 2) / m_zoom, (s.y + c.cy / 2) / m_zoom);
  }
  ApplyZoom(zoom);
  FitFrameToView();
  const CSize c = ClientSize();
  // The focus is centred and clamped into the scroll range. Example: focus x 128 at zoom 4 in a
  // 400-wide client gives 512 - 200 = 312, within 0 to 1024 - 400 = 624.
  const int x = std::clamp(focus.x * zoom - c.cx / 2, 0, std::max(0, 256 * zoom - c.cx));
  const int y = std::clamp(focus.y * zoom - c.cy / 2, 0, std::max(0, 256 * zoom - c.cy));
  ScrollToPosition(CPoint(x, y));
  Invalidate();
}

void CCadView::SetGridOn(bool on) {
  m_gridOn = on;
  Invalidate();
}

CSize CCadView::MaxViewWindowSize(int edge, int scrollBar) const {
  const CSize total = Scroll().total, client = ClientSize();
  return CSize(total.cx + 2 * edge + (client.cy < 192 * m_zoom ? scrollBar : 0),
               total.cy + 2 * edge + (client.cx < 128 * m_zoom ? scrollBar : 0));
}

// ---------------------------------------------------------------------------------------------
// Paint state

void CCadView::SetMarquee(bool active, const PixelRect& bankRect) {
  // The old and the new frame are repainted.
  if (m_marqueeActive) {
    // The old frame is worked out through OrderedMarquee exactly as the painter shows it, so the
    // invalidated area covers what was drawn.
    CRect old = SelectionToView(CCharPainter::OrderedMarquee(m_marquee, m_marqueeCells).Normalized());
    Invalidate(&old);
  }
  m_marqueeActive = active;
  m_marquee = bankRect;
  if (active) {
    PixelRect shown = CCharPainter::OrderedMarquee(bankRect, m_marqueeCells);
    CRect now = SelectionToView(shown.Normalized());
    Invalidate(&now);
  }
}

void CCadView::SetDropFrame(bool show, const PixelRect& bankRect) {
  if (m_hasDropFrame) {
    // The drop frame follows the same pattern: repaint where it was, then where it is now.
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

void CCadView::SetBand(const RubberBand& band) {
  CRect old = m_band.Bounds();
  // A band of no kind has empty bounds and needs no repaint.
  if (!old.IsEmpty()) Invalidate(&old);
  m_band = band;
  CRect now = m_band.Bounds();
  if (!now.IsEmpty()) Invalidate(&now);
}

CPoint CCadView::PastePoint() const {
  // With whole-character selection the paste point snaps to the cell, so a press at (13, 20)
  // pastes at (8, 16).
  if (Services().tools->SelectByCharUnit()) return CPoint(FloorTo8(m_lastPress.x), FloorTo8(m_lastPress.y));
  return m_lastPress;
}

CRect CCadView::CellsToView(const PixelRect& c) const {
  const int s = 8 * m_zoom;
  // Cells are inclusive. Example: cells (1,0)-(2,0) at zoom 2 give the view rectangle (16, 0, 48,
  // 16).
  return CRect(c.x1 * s, c.y1 * s, (c.x2 + 1) * s, (c.y2 + 1) * s);
}

CRect CCadView::SelectionToView(const PixelRect& p) const {
  if (p.IsEmpty()) return CRect();
  // Every character cell the selection touches is covered, plus the reach of the handles outside
  // the frame.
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
  // A view without a parent frame counts as active.
  return !frame || frame->GetActiveView() == this;
}

int CCadView::HitTest(CPoint client) const {
  CCadDoc* doc = GetDocument();
  // The result is -1 for nothing, 0-7 for a handle and 8 for inside the selection.
  if (!doc || !doc->HasSelection()) return -1;
  const PixelRect& r = doc->Floating().Rect();
  const CRect frame = CCharPainter::FrameRect(r, m_zoom);
  const CPoint l = ClientToLogical(client);
  // The handles as the frame draws them: an edge handle that would overlap a corner is left out.
  CRect corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = CDrawContext::TrackerHandleRect(frame, i);
  static const int kNeighbours[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  for (int i = 0; i < 8; ++i) {
    const CRect h = i < 4 ? corners[i] : CDrawContext::TrackerHandleRect(frame, i);
    // Edge handle 4 + k is dropped when it overlaps either corner named in kNeighbours, so a small
    // selection offers only its corners.
    if (i >= 4 && (h.Intersects(corners[kNeighbours[i - 4][0]]) || h.Intersects(corners[kNeighbours[i - 4][1]])))
      continue;
    if (h.PtInRect(l)) return i;
  }
  // The selection rectangle may have reversed ends, hence Normalized before the test.
  const CRect inside(r.x1 * m_zoom, r.y1 * m_zoom, (r.x2 + 1) * m_zoom, (r.y2 + 1) * m_zoom);
  return inside.Normalized().PtInRect(l) ? 8 : -1;
}

std::string CCadView::StatusText(CPoint b) const {
  CCadDoc* doc = GetDocument();
  if (!doc || !doc->HasData() || b.x < 0 || b.y < 0 || b.x >= kBankPixels || b.y >= kBankPixels) return std::string();
  const int column = b.x / 8, row = b.y / 8;
  const CharAttr& attr = doc->Bank().Attr(column, row);
  if (attr.IsEmpty()) return "No Character";
  const int n = doc->CharNumberAt(column, row);
  const int v = doc->Bank().GetPixel(b.x, b.y);
  if (attr.IsEightBit()) return Format("Mode = 8bit, CharNo. = %02x, Color = %x", n, v);
  // A 4-bit value holds the palette in its high nibble and the colour in its low one: 0x37 shows
  // palette 3, colour 7.
  return Format("Mode = 4bit, CharNo. = %02x, Palette = %x, Color = %x", n, v / 16, v % 16);
}

// ---------------------------------------------------------------------------------------------
// Hints and painting

void CCadView::OnUpdate(CView* /*sender*/, int hint, const void* arg) {
  switch (hint) {
    case kHintRepaintAll: Invalidate(); break;
    case kHintCellsChanged:
      if (arg) {
        // The hint's rectangle is in character cells and is converted to view pixels.
        CRect r = CellsToView(*static_cast<const PixelRect*>(arg));
        Invalidate(&r);
      } else {
        Invalidate();
      }
      break;
    case kHintSelectionMoved:
      if (arg) {
        // The hint's rectangle is in bank pixels and goes through SelectionToView.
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
  // The frame title is refreshed after every hint, whatever its kind.
  if (CFrameWnd* frame = GetParentFrame()) frame->OnUpdateFrameTitle();
}

std::unique_ptr<CPrintLayout> CCadView::CreatePrintLayout(const PrintSheet& sheet) const {
  const CCadDoc* doc = GetDocument();
  // Without data there is nothing to print and no layout is made.
  if (!doc || !doc->HasData()) return nullptr;
  return std::make_unique<CCadPrintLayout>(sheet, doc->Bank(), doc->GetTitle(), doc->GetRelatedPalette());
}

void CCadView::OnDraw(CDrawContext& dc) {
  CCadDoc* doc = GetDocument();
  CharPaintScene s;
  // Without data an empty default scene is painted.
  if (!doc || !doc->HasData()) {
    m_painter.Paint(dc, s);
    return;
  }
  const CGridSetting grid = Services().settings->GridSetting();
  s.bank = &doc->Bank();
  s.zoom = m_zoom;
  s.gridOn = m_gridOn;
  s.characterGridColour = grid.thickGrid;
  s.dotGridColour = grid.thinGrid;
  s.dotGridMinZoom = grid.dotGridMinZoom;

  const bool ctrl = Platform().IsKeyDown(VK_CONTROL) || m_ctrlDown;
  const CFloatingSelection& f = doc->Floating();
  std::vector<uint8_t> opaque;
  if (f.Exists()) {
    // While a drop, a handle resize, a drag or a rotation preview runs, the selection lives
    // outside the bank and is painted as an overlay.
    if (m_dropping || m_drawingSelection || doc->IsDragRunning() || doc->IsRotationPreview()) {
      // Shown on top, not in the bank; a selection carried away from this view is not shown.
      if (f.IsDrawnIn()) doc->PutBack();
      const bool carried = doc->IsDragRunning() && doc->DragSourceView() == this && !ctrl;
      if (!carried) {
        opaque.resize(256);
        // The overlay covers the bank only with values whose colours the palette service reports
        // usable.
        for (int v = 0; v < 256; ++v) opaque[size_t(v)] = Services().palettes->IsColorUsable(v) ? 1 : 0;
        s.overlayImage = f.Image();
        s.overlayRect = f.Rect();
        s.opaque = opaque.data();
      }
    } else if (!f.IsDrawnIn()) {
      // Otherwise a selection not yet drawn in is drawn into the bank during painting.
      doc->LiftAndDraw(true);
    }
  }
  s.marqueeActive = m_marqueeActive;
  s.marquee = m_marquee;
  s.characterUnit = m_marqueeCells;
  // The frame shows only in the active view, and not while a drop frame is up unless Ctrl is held.
  if (f.Exists() && IsActiveView() && (!m_hasDropFrame || ctrl)) {
    s.selectionFrame = true;
    s.selection = f.Rect();
    // During a drag or a drop the frame is drawn as not lying on the window.
    s.selectionOnWindow = !(doc->IsDragRunning() || m_dropping);
  }
  s.dropFrame = m_hasDropFrame;
  s.drop = m_dropFrame;
  m_painter.Paint(dc, s);

  // The rubber band goes over the painted window, inverted, and never into the bank.
  switch (m_band.kind) {
    case RubberBand::kRect: dc.InvertFrame(m_band.rect, 1); break;
    case RubberBand::kLine: InvertPixels(dc, LinePixels(m_band.from, m_band.to)); break;
    case RubberBand::kEllipse: InvertPixels(dc, EllipsePixels(m_band.rect)); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

bool CCadView::SpaceHeld() const { return m_spaceDown || Platform().IsKeyDown(VK_SPACE); }

void CCadView::UpdateCursor(CPoint client) {
  // Without a host window there is no cursor to set.
  if (!Host()) return;
  CCadDoc* doc = GetDocument();
  const int tool = Services().tools->EffectiveTool();
  const CPoint b = BankPoint(client);
  const bool overBank = b.x >= 0 && b.y >= 0 && b.x < kBankPixels && b.y < kBankPixels;
  int shape = kCursorArrow;
  if (m_handDrag) {
    shape = kCursorClosedHand;
  } else if ((SpaceHeld() || tool == kToolHand) && overBank) {
    shape = kCursorOpenHand;
  } else if (tool == kToolZoom) {
    shape = m_ctrlDown || Platform().IsKeyDown(VK_CONTROL) ? kCursorZoomOut : kCursorZoomIn;
  } else if (doc && doc->HasSelection()) {
    // The hit is stored and mapped to cursors: corners 0/2 and 1/3 get the diagonals, edges 4/6
    // and 5/7 the vertical and horizontal arrows, inside the move cursor.
    m_trackerHit = HitTest(client);
    switch (m_trackerHit) {
      case 0:
      case 2: shape = kCursorSizeFDiag; break;
      case 1:
      case 3: shape = kCursorSizeBDiag; break;
      case 4:
      case 6: shape = kCursorSizeVer; break;
      case 5:
      case 7: shape = kCursorSizeHor; break;
      case 8: shape = kCursorSizeAll; break;
      default: break;
    }
  }
  Host()->SetCursorShape(shape);
}

void CCadView::OnLButtonDown(unsigned flags, CPoint p) {
  CCadDoc* doc = GetDocument();
  if (!doc || !doc->HasData()) return;
  m_ctrlDown = (flags & MK_CONTROL) != 0;
  // Capture keeps moves and the release coming when the mouse leaves the window.
  if (Host()) Host()->SetMouseCapture(true);
  m_lButtonDown = true;
  m_pressClient = m_lastMouse = p;
  m_moved = false;
  const CPoint b = BankPoint(p);
  // The tool is read once here; moves and the release use m_tool even if the tool state changes
  // meanwhile.
  m_tool = Services().tools->EffectiveTool();
  if (SpaceHeld()) {
    // m_spaceHand marks the hand as coming from Space, so the release ends it without any tool
    // action.
    m_handDrag = m_spaceHand = true;
    m_handStart = b;
    UpdateCursor(p);
    return;
  }
  switch (m_tool) {
    case kToolMark: {
      m_lastPress = ClampToBank(b);
      const int current = Services().tools->CurrentTool();
      // Marking switches the chosen tool to Mark unless Stamp or Mark is chosen already.
      if (current != kToolStamp && current != kToolMark) Services().tools->SelectTool(kToolMark);
      MarkPress(ClampToBank(b), p, false);
      break;
    }
    case kToolReorder:
      m_lastPress = ClampToBank(b);
      MarkPress(ClampToBank(b), p, true);
      break;
    case kToolPen: doc->ToolAction(Stroke(CadToolAction::kPenDot, b)); break;
    case kToolLine:
    case kToolBox:
    case kToolBoxFill:
      // The press gives the document the start point; the rubber band then shows the shape until
      // the release.
      doc->ToolAction(Stroke(CadToolAction::kPenDot, b));
      StartBand(b);
      break;
    case kToolCircle:
    case kToolCircleFill:
      doc->ToolAction(Stroke(CadToolAction::kAnchor, b));
      StartBand(b);
      break;
    case kToolPaint:
      doc->ToolAction(Stroke(CadToolAction::kFloodFill, b));
      // The fill is complete at the press, so its checkpoint and preview come here; the release
      // returns early for this tool.
      doc->Checkpoint();
      doc->UpdateLivePreview();
      break;
    case kToolPalette:
      doc->ToolAction(Stroke(CadToolAction::kAnchor, ClampToBank(b)));
      StartBand(ClampToBank(b));
      break;
    // The colour change gives the document nothing until the release; only the band shows.
    case kToolColorChange: StartBand(ClampToBank(b)); break;
    case kToolHand:
      m_handDrag = true;
      m_handStart = b;
      UpdateCursor(p);
      break;
    default: break;
  }
}

void CCadView::StartBand(CPoint point) {
  m_toolStart = point;
  SetBand(BandFor(point, point));
}

CCadView::RubberBand CCadView::BandFor(CPoint s, CPoint p) const {
  const int z = m_zoom;
  RubberBand band;
  // Builds the band's rectangle in view pixels over the inclusive range, widened to whole
  // characters when `cells` is set. Example: s (3,10), p (12,2), zoom 2, cells gives (0, 0, 32,
  // 32).
  auto ordered = [&](bool cells) {
    int x1 = std::min(s.x, p.x), x2 = std::max(s.x, p.x), y1 = std::min(s.y, p.y), y2 = std::max(s.y, p.y);
    if (cells) {
      x1 = FloorTo8(x1);
      y1 = FloorTo8(y1);
      x2 = FloorTo8(x2) + 7;
      y2 = FloorTo8(y2) + 7;
    }
    return CRect(x1 * z, y1 * z, (x2 + 1) * z, (y2 + 1) * z);
  };
  switch (m_tool) {
    case kToolLine:
      band.kind = RubberBand::kLine;
      // The line runs between the centres of the two pixels at the zoom.
      band.from = CPoint(s.x * z + z / 2, s.y * z + z / 2);
      band.to = CPoint(p.x * z + z / 2, p.y * z + z / 2);
      break;
    case kToolBox:
    case kToolBoxFill:
      band.kind = RubberBand::kRect;
      band.rect = ordered(false);
      break;
    case kToolCircle:
    case kToolCircleFill:
      band.kind = RubberBand::kEllipse;
      band.rect = CRect(s.x * z, s.y * z, (p.x + 1) * z, (p.y + 1) * z).Normalized();
      break;
    case kToolPalette:
      band.kind = RubberBand::kRect;
      band.rect = ordered(true);
      break;
    case kToolColorChange:
      band.kind = RubberBand::kRect;
      band.rect = ordered(Services().tools->SelectByCharUnit());
      break;
    default: break;
  }
  return band;
}

void CCadView::MarkPress(CPoint b, CPoint client, bool reorder) {
  CCadDoc* doc = GetDocument();
  // Reorder always marks whole characters.
  m_marqueeCells = Services().tools->SelectByCharUnit() || reorder;
  if (doc->HasSelection()) {
    m_trackerHit = HitTest(client);
    if (m_trackerHit >= 0 && m_trackerHit <= 7) {
      m_resizeHandle = m_trackerHit;
      // Taken out of the bank while the handles resize it; drawn in again on release.
      doc->CheckpointPending();
      // Pending changes are checkpointed first, then a checkpoint of its own, so the resize
      // becomes a separate undo step; the selection leaves the bank until MarkRelease.
      doc->Checkpoint();
      doc->PutBack();
      m_drawingSelection = true;
      CRect r = SelectionToView(doc->Floating().Rect());
      Invalidate(&r);
      return;
    }
    if (m_trackerHit == 8) {
      CDataObject drag;
      // A press inside the selection offers a drag when the document fills the data object.
      if (doc->BeginDrag(drag, b, this)) OfferDrag(std::move(drag));
      return;
    }
    // A press outside the selection finishes it, with a checkpoint, before a new marquee starts.
    doc->FinishSelection(true);
  }
  m_marqueePending = true;
  PixelRect r(b.x, b.y, b.x, b.y);
  if (m_marqueeCells) r = PixelRect(FloorTo8(b.x), FloorTo8(b.y), FloorTo8(b.x) + 7, FloorTo8(b.y) + 7);
  // Whole cells show at once (a click selects one); a frame of pixels once the mouse moved.
  SetMarquee(m_marqueeCells, r);
}

void CCadView::MarkMove(CPoint b) {
  CCadDoc* doc = GetDocument();
  if (m_drawingSelection) {
    // While a handle is held, each move resizes the selection toward the bank point.
    if (doc->HasSelection()) doc->ResizeSelection(m_resizeHandle, b, Services().tools->SelectByCharUnit());
    return;
  }
  // The marquee grows only once the mouse has moved past the drag threshold.
  if (!m_marqueePending || !m_moved) return;
  PixelRect r = m_marquee;
  CPoint c = b;
  // In cell mode the moving corner snaps to the last pixel of its cell.
  if (m_marqueeCells) c = CPoint(FloorTo8(c.x) + 7, FloorTo8(c.y) + 7);
  r.x2 = std::clamp(c.x, 0, kBankPixels - 1);
  r.y2 = std::clamp(c.y, 0, kBankPixels - 1);
  // A repaint happens only when the marquee actually changed.
  if (!m_marqueeActive || !(r == m_marquee)) SetMarquee(true, r);
}

void CCadView::MarkRelease() {
  CCadDoc* doc = GetDocument();
  if (m_drawingSelection) {
    m_drawingSelection = false;
    if (doc->HasSelection()) {
      // After a resize the selection is lifted and drawn into the bank again, and the preview
      // follows.
      doc->LiftAndDraw(true);
      doc->UpdateLivePreview();
      CRect r = SelectionToView(doc->Floating().Rect());
      Invalidate(&r);
    }
    return;
  }
  if (!m_marqueePending) return;
  m_marqueePending = false;
  // A marquee never shown (a pixel click without a move) selects nothing.
  if (!m_marqueeActive) return;
  const PixelRect r = CCharPainter::OrderedMarquee(m_marquee, m_marqueeCells).Normalized();
  SetMarquee(false, PixelRect());
  if (m_tool == kToolReorder) {
    // The marquee is turned into clamped cells; Reorder refuses a block whose cells do not share
    // one bit mode.
    const PixelRect cells(std::max(0, r.x1) / 8, std::max(0, r.y1) / 8, std::min(r.x2, kBankPixels - 1) / 8,
                          std::min(r.y2, kBankPixels - 1) / 8);
    if (!doc->Bank().IsUniformMode(cells.x1, cells.y1, cells.x2, cells.y2, -1)) {
      ShowMessage("BitMode Mix");
      return;
    }
  }
  doc->SelectRect(r.x1, r.y1, r.x2, r.y2);
}

void CCadView::HandMove(CPoint b) {
  // The difference in bank pixels moves the scroll position by as many window pixels.
  const CPoint s = GetScrollPosition();
  ScrollToPosition(CPoint(s.x + m_handStart.x - b.x, s.y + m_handStart.y - b.y));
}

void CCadView::OnMouseMove(unsigned flags, CPoint p) {
  CMeasureView::OnMouseMove(flags, p);
  m_lastMouse = p;
  m_ctrlDown = (flags & MK_CONTROL) != 0;
  CCadDoc* doc = GetDocument();
  if (!doc || !doc->HasData()) return;
  const CPoint b = BankPoint(p);
  ShowStatusText(StatusText(b));
  if (!m_lButtonDown) {
    UpdateCursor(p);
    return;
  }
  // Once the mouse leaves the 3-pixel square around the press, m_moved stays set until the next
  // press.
  if (!m_moved &&
      (std::abs(p.x - m_pressClient.x) > kDragThreshold || std::abs(p.y - m_pressClient.y) > kDragThreshold))
    m_moved = true;
  if (m_handDrag) {
    HandMove(b);
    return;
  }
  switch (m_tool) {
    case kToolMark:
    case kToolReorder: MarkMove(b); break;
    case kToolPen: doc->ToolAction(Stroke(CadToolAction::kLineTo, b)); break;
    case kToolLine:
    case kToolBox:
    case kToolBoxFill:
    case kToolCircle:
    case kToolCircleFill: SetBand(BandFor(m_toolStart, b)); break;
    case kToolPalette:
    // The palette and colour-change bands are kept inside the bank.
    case kToolColorChange: SetBand(BandFor(m_toolStart, ClampToBank(b))); break;
    default: break;
  }
  UpdateCursor(p);
}

void CCadView::OnLButtonUp(unsigned flags, CPoint p) {
  if (!m_lButtonDown) return;
  m_lButtonDown = false;
  m_ctrlDown = (flags & MK_CONTROL) != 0;
  if (Host()) Host()->SetMouseCapture(false);
  CCadDoc* doc = GetDocument();
  if (DragPending()) {
    // Nobody ran the drag the press asked for: it ends without a drop.
    CancelPendingDrag();
    if (doc) doc->EndDrag(DROPEFFECT_NONE, DragTool());
  }
  if (!doc || !doc->HasData()) return;
  const CPoint b = BankPoint(p);
  if (m_handDrag) {
    const bool space = m_spaceHand;
    m_handDrag = m_spaceHand = false;
    UpdateCursor(p);
    // A Space hand ends here; the hand tool goes on and returns in the switch below.
    if (space) return;
  }
  // The band is cleared before the document draws the final shape.
  SetBand(RubberBand());
  switch (m_tool) {
    // The zoom steps around the release point; Ctrl steps out.
    case kToolZoom: SetZoom(m_zoom + ((flags & MK_CONTROL) ? -1 : 1), &b); return;
    case kToolMark:
    case kToolReorder: MarkRelease(); return;
    case kToolHand: return;
    case kToolPen:
    case kToolLine: doc->ToolAction(Stroke(CadToolAction::kLineTo, b)); break;
    case kToolBox: doc->ToolAction(Stroke(CadToolAction::kBox, b)); break;
    case kToolBoxFill: doc->ToolAction(Stroke(CadToolAction::kFilledBox, b)); break;
    case kToolCircle: doc->ToolAction(Stroke(CadToolAction::kEllipse, b)); break;
    case kToolCircleFill: doc->ToolAction(Stroke(CadToolAction::kFilledEllipse, b)); break;
    case kToolPalette: doc->ToolAction(Stroke(CadToolAction::kPaletteRect, ClampToBank(b))); break;
    case kToolColorChange: {
      const CPoint e = ClampToBank(b);
      // The ends are ordered and, in cell mode, widened to whole characters, then sent as an
      // anchor at the top left and a shift at the bottom right.
      PixelRect r = PixelRect(m_toolStart.x, m_toolStart.y, e.x, e.y).Normalized();
      if (Services().tools->SelectByCharUnit())
        r = PixelRect(FloorTo8(r.x1), FloorTo8(r.y1), FloorTo8(r.x2) + 7, FloorTo8(r.y2) + 7);
      doc->ToolAction(Stroke(CadToolAction::kAnchor, CPoint(r.x1, r.y1)));
      doc->ToolAction(Stroke(CadToolAction::kColorShift, CPoint(r.x2, r.y2)));
      break;
    }
    default: return;  // Paint did all at the press
  }
  // Each finished stroke makes one checkpoint and one live preview.
  doc->Checkpoint();
  doc->UpdateLivePreview();
}

void CCadView::OnRButtonDown(unsigned flags, CPoint p) {
  CCadDoc* doc = GetDocument();
  if (!doc || !doc->HasData()) return;
  if (Host()) Host()->SetMouseCapture(true);
  m_rButtonDown = true;
  const CPoint b = BankPoint(p);
  const int tool = Services().tools->EffectiveTool();
  m_rightAction = RightAction::kNone;
  if (tool == kToolZoom && Services().settings->RightClickZoomsOut()) {
    m_rightAction = RightAction::kZoomOut;
    return;
  }
  // The eyedropper acts with any tool but Mark and Zoom, unless Shift is held; the release then
  // does nothing more.
  if (tool != kToolMark && tool != kToolZoom && Services().tools->EyedropperMode() && !(flags & MK_SHIFT)) {
    int column = 0, row = 0;
    if (doc->PickColor(b, column, row)) Services().palettes->SelectColorCell(column, row);
    m_rightAction = RightAction::kPicked;
    return;
  }
  // The toggle is offered only when the click misses the selection and its handles.
  if (tool == kToolMark && HitTest(p) == -1 && Services().settings->RightClickTogglesCharUnit()) {
    m_rightAction = RightAction::kToggleUnit;
    return;
  }
  m_rightAction = RightAction::kMenu;
  m_lastPress = ClampToBank(b);
  // The menu takes the mouse; the button's release goes to it.
  m_rButtonDown = false;
  if (Host()) Host()->SetMouseCapture(false);
  ShowContextMenu(p);
}

void CCadView::OnRButtonUp(unsigned /*flags*/, CPoint p) {
  // Only a press that kept the capture acts on release; the menu path cleared the flag already.
  if (!m_rButtonDown) return;
  m_rButtonDown = false;
  if (Host()) Host()->SetMouseCapture(false);
  const RightAction action = m_rightAction;
  m_rightAction = RightAction::kNone;
  const CPoint b = BankPoint(p);
  switch (action) {
    case RightAction::kToggleUnit: Services().tools->ToggleSelectByCharUnit(); break;
    case RightAction::kZoomOut: SetZoom(m_zoom - 1, &b); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Context menu

std::vector<CCmdTarget*> CCadView::CommandChain() {
  // The command targets in order: view, document, parent frame, main frame, application.
  std::vector<CCmdTarget*> chain{this};
  if (GetDocument()) chain.push_back(GetDocument());
  if (CFrameWnd* frame = GetParentFrame()) {
    chain.push_back(frame);
    if (CMainFrame* main = frame->GetMainFrame()) chain.push_back(main);
  }
  if (CWinApp* app = AfxGetApp()) chain.push_back(app);
  return chain;
}

std::vector<CMenuSpec> CCadView::ContextMenu() {
  const std::vector<CCmdTarget*> chain = CommandChain();
  auto item = [&](const std::string& text, int id) {
    CMenuSpec m;
    m.text = text;
    m.command = id;
    // Each item's enabled and checked state comes from routing its update through the chain.
    const CCmdUI ui = RouteUpdate(chain, id);
    m.enabled = ui.Enabled();
    m.checked = ui.Checked();
    return m;
  };
  auto submenu = [](const std::string& text, std::vector<CMenuSpec> children) {
    CMenuSpec m;
    m.text = text;
    m.children = std::move(children);
    return m;
  };
  static const char* kDigits = "0123456789ABCDEF";
  std::vector<CMenuSpec> palettes;
  // The 16 palette commands are consecutive from ID_CAD_PALETTE0.
  for (int i = 0; i < 16; ++i) palettes.push_back(item(std::string("Palette") + kDigits[i], ID_CAD_PALETTE0 + i));
  // "Bank1" heads the preview slots; it has no command of its own.
  CMenuSpec bank1;
  bank1.text = "Bank1";
  bank1.enabled = false;
  std::vector<CMenuSpec> preview{bank1};
  for (int i = 0; i < 4; ++i) preview.push_back(item(Format("Block%d", i), ID_CAD_BLOCK0 + i));
  preview.push_back(item("Obj", ID_CAD_OBJ));
  return {
      item("Vertical Flip", ID_CAD_VFLIP),
      item("Horizontal Flip", ID_CAD_HFLIP),
      item("Color Change", ID_CAD_COLOR_CHANGE),
      submenu("Rotate", {item("Rot90", ID_CAD_ROT90), item("Rot180", ID_CAD_ROT180), item("Rot270", ID_CAD_ROT270),
                         item("Voluntary", ID_CAD_VOLUNTARY)}),
      submenu("Palette", std::move(palettes)),
      submenu("Preview Set", std::move(preview)),
      CMenuSpec(),
      item("Cu&t\tCtrl+X", ID_EDIT_CUT),
      item("&Copy\tCtrl+C", ID_EDIT_COPY),
      item("&Paste\tCtrl+V", ID_EDIT_PASTE),
      item("&Delete\tDel", ID_CAD_DELETE),
  };
}

void CCadView::ShowContextMenu(CPoint client) {
  CFrameWnd* frame = GetParentFrame();
  CMainFrame* main = frame ? frame->GetMainFrame() : nullptr;
  if (!main || !main->Host()) return;
  const int id = main->Host()->TrackPopupMenu(this, ContextMenu(), client);
  // An id of 0 means no item was chosen.
  if (id) RouteCommand(CommandChain(), id);
}

// ---------------------------------------------------------------------------------------------
// Keys

void CCadView::OnKeyDown(int key, unsigned flags) {
  CCadDoc* doc = GetDocument();
  if (!doc || !doc->HasData()) return;
  // Auto-repeated modifier presses do not update the cursor again.
  const bool repeat = (flags & kKeyRepeat) != 0;
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_SPACE) {
    if (key == VK_SPACE) m_spaceDown = true;
    if (key == VK_CONTROL) m_ctrlDown = true;
    if (!repeat) UpdateCursor(m_lastMouse);
    return;
  }
  switch (key) {
    case kKeyBack:
    case kKeyDelete:
      doc->DeleteSelection();
      Invalidate();
      return;
    case kKeyEscape:
      doc->FinishSelection(true);
      Invalidate();
      return;
    default: break;
  }
  // The arrow keys form one range, and the key code itself is passed as the nudge direction.
  if (key >= kKeyLeft && key <= kKeyDown) {
    doc->NudgeSelection(key);
    return;
  }
  // Letters with Ctrl belong to the menus' shortcuts.
  if (flags & MK_CONTROL) return;
  switch (key) {
    case 'D': Services().tools->ToggleSelectByCharUnit(); break;
    case 'F': SetGridOn(!m_gridOn); break;
    case 'I': Services().tools->ToggleEyedropperMode(); break;
    case 'K': Services().tools->SelectTool(kToolPaint); break;
    case 'M': Services().tools->SelectTool(kToolMark); break;
    case 'N': Services().tools->SelectTool(kToolPen); break;
    case 'O': Services().windows->TogglePaletteBar(); break;
    case 'P': Services().windows->TogglePreviewBar(); break;
    case 'R': doc->Undo(); break;
    // Z zooms in or chooses the zoom tool, depending on the setting; X zooms out only with that
    // setting.
    case 'Z':
      if (Services().settings->ZKeyZooms())
        SetZoom(m_zoom + 1);
      else
        Services().tools->SelectTool(kToolZoom);
      break;
    case 'X':
      if (Services().settings->ZKeyZooms()) SetZoom(m_zoom - 1);
      break;
    // Keys that did nothing return without a cursor update.
    default: return;
  }
  UpdateCursor(m_lastMouse);
}

void CCadView::OnKeyUp(int key, unsigned) {
  if (key == VK_SPACE) m_spaceDown = false;
  if (key == VK_CONTROL) m_ctrlDown = false;
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_SPACE) UpdateCursor(m_lastMouse);
}

void CCadView::OnKillFocus() {
  // The key-up may never arrive without focus, so the held flags are cleared here.
  m_spaceDown = false;
  m_ctrlDown = false;
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

CadDragTool CCadView::DragTool() {
  IToolServices& tools = *Services().tools;
  // A drag uses the effective tool together with the current selection unit.
  return CadDragTool(tools.EffectiveTool(), tools.SelectByCharUnit());
}

void CCadView::EndDrag(DropEffect effect) {
  // The drag took the button's release.
  m_lButtonDown = false;
  if (Host()) Host()->SetMouseCapture(false);
  if (CCadDoc* doc = GetDocument()) doc->EndDrag(effect, DragTool());
  Invalidate();
}

DropEffect CCadView::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) {
  DropEffect effect = OnDragOver(data, keys, p);
  Invalidate();  // a floating selection here is now shown on top
  return effect;
}

DropEffect CCadView::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  CCadDoc* doc = GetDocument();
  if (!doc) return DROPEFFECT_NONE;
  m_ctrlDown = (keys & MK_CONTROL) != 0;
  const CadDragTool tool = DragTool();
  const CPoint b = BankPoint(p);
  const DropEffect effect = doc->DropEffectFor(data, b, tool, keys);
  // A refused drop hides any drop frame it showed.
  if (effect == DROPEFFECT_NONE) {
    if (m_hasDropFrame) SetDropFrame(false);
    return DROPEFFECT_NONE;
  }
  // m_dropping makes OnDraw show the selection as an overlay.
  m_dropping = true;
  PixelRect r = doc->DropRect(data, b, tool);
  // The frame is only repainted when the landing rectangle changed.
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
  // The drop frame goes away before the drop, whatever the drop's result.
  EndDropping();
  CCadDoc* doc = GetDocument();
  return doc && doc->Drop(data, BankPoint(p), effect, DragTool());
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CCadView::OnCommand(int id) {
  CCadDoc* doc = GetDocument();
  // The zoom commands are consecutive, so X1 to X16 give zooms 1 to 16.
  if (id >= ID_VIEW_ZOOM_X1 && id <= ID_VIEW_ZOOM_X16) {
    SetZoom(id - ID_VIEW_ZOOM_X1 + 1);
    return true;
  }
  switch (id) {
    case ID_VIEW_ZOOM_IN: SetZoom(m_zoom + 1); return true;
    case ID_VIEW_ZOOM_OUT: SetZoom(m_zoom - 1); return true;
    case ID_VIEW_GRID: SetGridOn(!m_gridOn); return true;
    case ID_EDIT_PASTE:
      if (doc) {
        const CPoint at = PastePoint();
        doc->PasteFromClipboard(at.x, at.y);
      }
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
    // Paste is enabled only when the clipboard holds the packed bitmap format.
    case ID_EDIT_PASTE: ui.Enable(Platform().GetClipboard().HasFormat(kFormatPackedBitmap)); return true;
    case ID_CAD_SELECT_ALL: ui.Enable(GetDocument() && GetDocument()->HasData()); return true;
    default: return false;
  }
}

}  // namespace zq
