/*
 * Shows the screen document's cell map enlarged by the zoom, where each cell is 8 map pixels and 8
 * × zoom window pixels, and turns mouse, key, drag-and-drop and command input into calls on the
 * document. A left press fixes the tool and sets m_mode, recording the press point, cell and
 * scroll position. Mouse moves then update the rubber band, stamp target, block resize or hand
 * scroll. The release acts on the saved mode after resetting it to None. A drag from outside
 * builds m_dragPicture and m_dragTarget in AcceptDrag, and leave or drop clears them. Drawing
 * paints in layers: the area beyond the map, the tiled picture, its labels, the floating block,
 * the grid or the map's edge, then frames and previews.
 */
#include "screen/CScrView.h"

#include <algorithm>

#include "charedit/EditorKeys.h"
#include "common/TextFormat.h"
#include "framework/CBitmapFont.h"
#include "framework/CDrawContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/IPlatform.h"
#include "screen/CScrDoc.h"
#include "screen/CScrPrintLayout.h"
#include "screen/ScrClipboard.h"
#include "screen/ScrCommandIds.h"

namespace zq {
namespace {

// Client pixels of movement on either axis past which a press counts as a drag: a move of (3,3)
// stays a click, (4,0) becomes a drag.
constexpr int kDragThreshold = 3;
constexpr COLORREF kLabelColour = RGB(255, 255, 255);

// Works on inclusive cell rectangles and returns the default rectangle when either input is empty
// or they do not overlap; (0,0,5,5) with (3,4,9,9) gives (3,4,5,5).
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  if (a.IsEmpty() || b.IsEmpty()) return PixelRect();
  PixelRect r(std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2));
  return r.IsEmpty() ? PixelRect() : r;
}

}  // namespace

// Assumes the attached document is a CScrDoc; the cast does no checking.
CScrDoc* CScrView::GetDocument() const { return static_cast<CScrDoc*>(CView::GetDocument()); }

// ---------------------------------------------------------------------------------------------
// Set-up, hints, placement

void CScrView::OnInitialUpdate() {
  CMeasureView::OnInitialUpdate();
  CScrDoc* doc = GetDocument();
  CPlacement p;
  int index = 0;
  if (doc) {
    const auto& views = doc->Views();
    // The view's position among the document's views selects which stored placement it gets; a
    // view not in the list gets an index equal to the list's size.
    index = int(std::find(views.begin(), views.end(), this) - views.begin());
  }
  const std::string path = doc ? doc->GetPathName() : std::string();
  // The environment being loaded or the stored document list; else the record the window
  // left when it closed.
  const bool stored = doc &&
                      (Services().screenWindows->StoredViewPlacement(path, index, p) || TakeWindowStatus(path, p));
  const ScreenWindowDefaults d = Services().screenSettings->DefaultScreenWindow();
  // The default zoom is clamped to 1–16; a stored zoom then replaces it only when it lies in that
  // range.
  m_zoom = std::clamp(d.zoom, 1, 16);
  if (stored) {
    if (p.zoom >= 1 && p.zoom <= 16) m_zoom = p.zoom;
    m_grid = p.grid != 0;
  }
  // Scroll sizes must match the chosen zoom before the frame is placed and the stored scroll
  // position is applied.
  UpdateScrollSizes();
  if (GetMeasureFrame()) {
    PlaceFrame(stored, p, {m_zoom, d.x, d.y, d.width, d.height});
  } else if (CFrameWnd* f = GetParentFrame()) {
    // A frame without a window keeps the record; by default the client area of the default
    // size.
    if (!stored) {
      p.left = d.x;
      p.top = d.y;
      // The default client size is cells × 8 × zoom: 32 cells wide at zoom 2 gives 512 pixels.
      p.right = d.x + d.width * 8 * m_zoom;
      p.bottom = d.y + d.height * 8 * m_zoom;
      p.zoom = m_zoom;
      p.grid = m_grid ? 1 : 0;
    }
    f->SetPlacement(p);
  }
  // Runs after UpdateScrollSizes so the restored position is checked against the new scroll range.
  if (stored) ScrollToPosition(CPoint(p.scrollX, p.scrollY));
  if (!path.empty()) Services().windows->ViewOpened(path);
  Invalidate();
}

void CScrView::UpdateScrollSizes() {
  CScrDoc* doc = GetDocument();
  // Without a document the scroll area is sized for a 64 × 64 cell map.
  const int w = doc ? doc->Width() : 64, h = doc ? doc->Height() : 64;
  // The extra pixel keeps the grid line at the right and bottom edge (w × c) inside the scroll
  // area; at zoom 2 a 64-cell map gives 1025 pixels, a page of 128 and a line step of 16.
  SetScrollSizes(CSize(w * CellPixels() + 1, h * CellPixels() + 1), CSize(8 * CellPixels(), 8 * CellPixels()),
                 CSize(CellPixels(), CellPixels()));
  SetRulers(m_zoom, CSize(w * CellPixels(), h * CellPixels()));
}

void CScrView::OnUpdate(CView*, int hint, const void* arg) {
  // The frame title is refreshed for every hint, including those the switch ignores.
  if (CFrameWnd* f = GetParentFrame()) f->OnUpdateFrameTitle();
  switch (hint) {
    case kScrHintRepaintAll: Invalidate(); break;
    case kScrHintCells:
      // For this hint, arg points at the changed cell rectangle; a null arg repaints nothing.
      if (arg) InvalidateCells(*static_cast<const PixelRect*>(arg));
      break;
    case kScrHintActivate:
      if (CFrameWnd* f = GetParentFrame())
        if (CMainFrame* m = f->GetMainFrame()) m->ActivateFrame(f);
      break;
    case kScrHintSizeChanged:
      // A new map size changes the scroll range and rulers, so they are rebuilt before the
      // repaint.
      UpdateScrollSizes();
      Invalidate();
      break;
    default: break;  // 7: what is invalid is repainted by the window system; 9: title only
  }
}

void CScrView::OnActivateView(bool active) {
  if (!active) return;
  // Only activation is reported to the screen windows; deactivation does nothing.
  if (CScrDoc* doc = GetDocument()) Services().screenWindows->ScreenViewActivated(*doc);
  Invalidate();
}

CRect CScrView::CellsToLogical(const PixelRect& cells) const {
  const int c = CellPixels();
  // Inclusive cells become an exclusive logical rectangle: at zoom 2 (c = 16) cells (1,2)–(3,2)
  // give (16,32)–(64,48).
  return CRect(cells.x1 * c, cells.y1 * c, (cells.x2 + 1) * c, (cells.y2 + 1) * c);
}

void CScrView::InvalidateCells(const PixelRect& cells) {
  if (cells.IsEmpty()) return;
  CRect r = CellsToLogical(cells);
  // A 5-pixel margin is repainted beyond the cells so that anything drawn just outside their edge
  // is redrawn too.
  r.Inflate(5);
  Invalidate(&r);
}

// ---------------------------------------------------------------------------------------------
// Zoom and grid

void CScrView::SetGrid(bool on) {
  m_grid = on;
  Invalidate();
}

void CScrView::SetZoom(int zoom) {
  CScrDoc* doc = GetDocument();
  if (doc && doc->Floating()) {
    const PixelRect& t = doc->Floating()->target;
    // The target's middle in map pixels is (x1 + x2 + 1) × 8 / 2; for cells 2–5 that is (2+5+1) ×
    // 4 = 32, the midpoint of pixels 16–48.
    SetZoomAt(zoom, CPoint((t.x1 + t.x2 + 1) * 4, (t.y1 + t.y2 + 1) * 4));
    return;
  }
  // The window centre is taken at the old zoom, before SetZoomAt changes m_zoom.
  SetZoomAt(zoom, WindowCentre(m_zoom));
}

void CScrView::SetZoomAt(int zoom, CPoint centre) {
  // Out-of-range values are ignored, so zooming in at 16 or out at 1 changes nothing.
  if (zoom < 1 || zoom > 16) return;
  m_zoom = zoom;
  // The order matters: scroll sizes for the new zoom, then the frame fitted to them, then the
  // scroll that centres the point.
  UpdateScrollSizes();
  FitFrameToView();
  ScrollCentreTo(centre, zoom);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Positions and status

CPoint CScrView::ClientToMapPixel(CPoint client) const { return ClientToUnzoomed(client, m_zoom); }

// FloorDiv keeps negative pixels in negative cells: map pixel -1 gives cell -1, not 0.
CPoint CScrView::PixelToCell(CPoint px) { return CPoint(FloorDiv(px.x, 8), FloorDiv(px.y, 8)); }

CPoint CScrView::ClampCell(CPoint cell) const {
  CScrDoc* doc = GetDocument();
  if (!doc) return cell;
  return CPoint(std::clamp(cell.x, 0, doc->Width() - 1), std::clamp(cell.y, 0, doc->Height() - 1));
}

std::string CScrView::StatusText(CPoint client) const {
  CScrDoc* doc = GetDocument();
  if (!doc) return std::string();
  // The cell is clamped, so a point outside the map reports the nearest edge cell.
  const CPoint cell = ClampCell(PixelToCell(ClientToMapPixel(client)));
  const ScrCell& s = doc->Cell(cell.x, cell.y).Shown(doc->ClearCode());
  // A cell showing character 0x1A with palette 3 reads "CharNo. = 1a, Palette = 3".
  return Format("CharNo. = %02x, Palette = %x", s.character, s.palette);
}

const ScreenServices& CScrView::Services() const {
  // A static default set, so a reference can be returned even when the view has no document.
  static const ScreenServices neutral;
  const CScrDoc* doc = GetDocument();
  return doc ? doc->Services() : neutral;
}

ScrStroke CScrView::StampStroke(const PixelRect& cells) const {
  ScrStroke stroke;
  stroke.action = ScrToolAction::kStamp;
  stroke.cells = cells;
  const CScrDoc* doc = GetDocument();
  // The pattern comes from the document linked first; with no document or a failed lookup, the
  // stroke stays a stamp with an empty pattern.
  if (!doc || !Services().characterDocuments->StampPattern(doc->LinkPath(0), stroke.stampPattern, stroke.stampOnlyData))
    stroke.stampPattern.clear();
  return stroke;
}

void CScrView::ShowStatus(CPoint client) const { Services().windows->SetStatusText(StatusText(client)); }

int CScrView::ActiveTool() const {
  CScrDoc* doc = GetDocument();
  // The document decides the tool in force from the chosen tool and whether a selection exists.
  return CScrDoc::EffectiveTool(Services().tools->CurrentTool(), doc && doc->HasSelection());
}

// The remembered key-down covers the case where the platform does not report the space bar.
bool CScrView::SpaceHeld() const { return m_spaceDown || Platform().IsKeyDown(VK_SPACE); }

void CScrView::UpdateCursor() {
  if (!Host()) return;
  const int tool = ActiveTool();
  // Precedence: a hand drag in progress gives the closed hand, the hand tool or held space the
  // open hand, the zoom tool the cross, and anything else the arrow.
  int shape = kCursorArrow;
  if (m_mode == Mode::Hand) {
    shape = kCursorClosedHand;
  } else if (tool == kToolHand || SpaceHeld()) {
    shape = kCursorOpenHand;
  } else if (tool == kToolZoom) {
    shape = kCursorCross;
  }
  Host()->SetCursorShape(shape);
}

// ---------------------------------------------------------------------------------------------
// Tracker hit tests

int CScrView::HitHandle(CPoint logical) const {
  CScrDoc* doc = GetDocument();
  if (!doc || !doc->Floating()) return -1;
  const CRect r = CellsToLogical(doc->Floating()->target);
  // Handles 0–7 around the target are tested in order and the first one containing the point wins;
  // -1 means no floating block or no handle hit.
  for (int i = 0; i < 8; ++i)
    if (CDrawContext::TrackerHandleRect(r, i).PtInRect(logical)) return i;
  return -1;
}

bool CScrView::HitTracker(CPoint logical) const {
  CScrDoc* doc = GetDocument();
  return doc && doc->Floating() && CellsToLogical(doc->Floating()->target).PtInRect(logical);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CScrView::OnLButtonDown(unsigned /*flags*/, CPoint p) {
  CScrDoc* doc = GetDocument();
  if (!doc) return;
  // The tool is fixed at press time; the release uses m_tool, so a tool change mid-drag does not
  // change what the release does.
  m_tool = ActiveTool();
  m_pressClient = p;
  // Left unclamped here; each mode clamps it where it needs to.
  m_pressCell = PixelToCell(ClientToMapPixel(p));
  // The scroll position at press is the base for hand scrolling, which is always computed from the
  // press point rather than step by step.
  m_scrollAtPress = GetScrollPosition();
  m_dragged = false;
  // Capture keeps moves and the release arriving while the pointer is outside the window.
  if (Host()) Host()->SetMouseCapture(true);

  // Holding space turns any tool into the hand.
  if (m_tool == kToolHand || SpaceHeld()) {
    m_mode = Mode::Hand;
    UpdateCursor();
    return;
  }
  switch (m_tool) {
    case kToolMark: {
      const CPoint logical = ClientToLogical(p);
      if (doc->Floating()) {
        // Handles are tested before the tracker body, so a press on a handle resizes instead of
        // dragging.
        const int handle = HitHandle(logical);
        if (handle >= 0) {
          m_mode = Mode::Resize;
          m_handle = handle;
          doc->BeginResize();
          return;
        }
        if (HitTracker(logical)) {
          // The block goes out as a drag; the window system runs it.
          CDataObject drag;
          // The grab point in map pixels travels with the data; only a successful copy marks the
          // block as dragged and hands it to the window system.
          if (doc->CopyFloatingForDrag(drag, ClientToMapPixel(p))) {
            doc->SetBeingDragged(true);
            OfferDrag(std::move(drag));
          }
          // The release after a drag start has nothing to do, so the mode is left as None.
          m_mode = Mode::None;
          return;
        }
        // A press outside the floating block commits it before a new band starts.
        doc->CommitFloating();
      }
      // The press cell also becomes the paste position used by a later Paste command.
      m_pasteCell = ClampCell(m_pressCell);
      m_mode = Mode::Band;
      // The band starts as the single clamped press cell; its first corner stays fixed while the
      // mouse moves.
      m_band = PixelRect(m_pasteCell.x, m_pasteCell.y, m_pasteCell.x, m_pasteCell.y);
      InvalidateCells(m_band);
      return;
    }
    case kToolPalette: {
      const CPoint c = ClampCell(m_pressCell);
      m_mode = Mode::Band;
      m_band = PixelRect(c.x, c.y, c.x, c.y);
      InvalidateCells(m_band);
      return;
    }
    case kToolStamp: {
      m_mode = Mode::Stamp;
      const ScrStroke stamp = StampStroke(PixelRect());
      // The pattern is composed once at press time so the preview can be drawn on every move.
      m_havePattern = doc->StampPattern(stamp.stampPattern, stamp.stampOnlyData, m_stampPattern);
      if (m_havePattern) doc->ComposePicture(m_stampPattern);
      m_stampTarget = StampRectAt(m_pressCell);
      InvalidateCells(m_stampTarget);
      return;
    }
    // The zoom tool acts only on release.
    case kToolZoom: m_mode = Mode::Zoom; return;
    default: m_mode = Mode::None; return;
  }
}

PixelRect CScrView::StampRectAt(CPoint cell) const {
  // With stampDrag the target spans from the press cell to the current cell in any direction;
  // otherwise it is the pattern's size at the cell, 1 × 1 without a pattern, so a 3 × 2 pattern at
  // (4,5) gives (4,5)–(6,6).
  if (Services().screenSettings->ViewOptions().stampDrag)
    return PixelRect(m_pressCell.x, m_pressCell.y, cell.x, cell.y).Normalized();
  const int w = m_havePattern ? m_stampPattern.Width() : 1;
  const int h = m_havePattern ? m_stampPattern.Height() : 1;
  return PixelRect(cell.x, cell.y, cell.x + w - 1, cell.y + h - 1);
}

void CScrView::OnMouseMove(unsigned flags, CPoint p) {
  // The base class sees every move before the checks below, even without a document.
  CMeasureView::OnMouseMove(flags, p);
  CScrDoc* doc = GetDocument();
  if (!doc) return;
  ShowStatus(p);
  if (std::abs(p.x - m_pressClient.x) > kDragThreshold || std::abs(p.y - m_pressClient.y) > kDragThreshold)
    m_dragged = true;
  const CPoint cell = PixelToCell(ClientToMapPixel(p));
  switch (m_mode) {
    case Mode::Hand:
      // The content follows the pointer: scroll (100,40), press (10,10) and pointer (30,5) give
      // scroll (80,45).
      ScrollToPosition(
          CPoint(m_scrollAtPress.x - (p.x - m_pressClient.x), m_scrollAtPress.y - (p.y - m_pressClient.y)));
      break;
    case Mode::Band: {
      if (!m_dragged) break;  // a click with a shaky hand stays one cell
      const PixelRect old = m_band;
      const CPoint c = ClampCell(cell);
      // Only the far corner moves, and it is clamped to the map; the band is normalised wherever
      // it is used.
      m_band.x2 = c.x;
      m_band.y2 = c.y;
      // Both the old and the new band are repainted so that no frame remnants are left behind.
      InvalidateCells(old.Normalized());
      InvalidateCells(m_band.Normalized());
      break;
    }
    // The current cell is passed unclamped to the document's resize.
    case Mode::Resize: doc->ResizeFloating(m_handle, cell); break;
    case Mode::Stamp: {
      const PixelRect old = m_stampTarget;
      m_stampTarget = StampRectAt(cell);
      InvalidateCells(old);
      InvalidateCells(m_stampTarget);
      break;
    }
    default: break;
  }
}

void CScrView::OnLButtonUp(unsigned flags, CPoint p) {
  CScrDoc* doc = GetDocument();
  // Capture is released first so it ends even when there is no document.
  if (Host()) Host()->SetMouseCapture(false);
  const Mode mode = m_mode;
  // The mode is cleared before acting, so repaints caused by the action no longer draw the band or
  // stamp preview.
  m_mode = Mode::None;
  if (!doc) return;
  const CPoint cell = PixelToCell(ClientToMapPixel(p));
  switch (mode) {
    case Mode::Band: {
      // Normalised because the band may have been dragged up or left of the press cell.
      const PixelRect band = m_band.Normalized();
      m_band = PixelRect();
      InvalidateCells(band);
      if (m_tool == kToolPalette) {
        ScrStroke stroke;
        stroke.action = ScrToolAction::kPaletteRect;
        stroke.cells = band;
        int colour = 0;
        // The current palette is written into the stroke before the palette rectangle is applied.
        Services().palettes->CurrentColor(stroke.palette, colour);
        doc->ToolAction(stroke);
      } else {
        doc->Lift(band);
      }
      break;
    }
    case Mode::Stamp: {
      // The target is recomputed at the release point instead of reusing the last one shown.
      const PixelRect target = StampRectAt(cell);
      InvalidateCells(m_stampTarget);
      m_stampTarget = PixelRect();
      doc->ToolAction(StampStroke(target));
      break;
    }
    case Mode::Zoom: {
      const CPoint centre = ClientToMapPixel(p);
      // A plain click zooms in and Ctrl+click zooms out around the clicked map pixel, so zoom 4
      // becomes 5 or 3; steps past 1 or 16 are ignored.
      SetZoomAt(m_zoom + ((flags & MK_CONTROL) ? -1 : 1), centre);
      break;
    }
    case Mode::Hand: UpdateCursor(); break;
    default: break;
  }
}

void CScrView::OnRButtonDown(unsigned /*flags*/, CPoint p) {
  CScrDoc* doc = GetDocument();
  if (!doc) return;
  const int tool = ActiveTool();
  // With right-button zoom and the zoom tool, the press shows no menu; OnRButtonUp zooms out
  // instead.
  if (tool == kToolZoom && Services().screenSettings->ViewOptions().rightButtonZoom) return;
  // The clicked cell becomes the paste position, so Paste from this menu puts the block's corner
  // there.
  m_pasteCell = ClampCell(PixelToCell(ClientToMapPixel(p)));
  Services().screenWindows->ShowContextMenu(ContextMenu(), p);
}

void CScrView::OnRButtonUp(unsigned /*flags*/, CPoint p) {
  if (ActiveTool() == kToolZoom && Services().screenSettings->ViewOptions().rightButtonZoom)
    SetZoomAt(m_zoom - 1, ClientToMapPixel(p));
}

std::vector<ScreenMenuItem> CScrView::ContextMenu() {
  ScreenMenuItem palette{"Palette", 0, {}};
  static const char* kDigits = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i)
    palette.children.push_back({std::string("Palette") + kDigits[i], kCmdScrPalette0 + i, {}});
  ScreenMenuItem preview{"Preview Set", 0, {}};
  // Items "Screen0" to "Screen3" map to 4 consecutive ids from kCmdScrScreen0.
  for (int i = 0; i < 4; ++i) preview.children.push_back({Format("Screen%d", i), kCmdScrScreen0 + i, {}});
  // In the labels, '&' marks the menu mnemonic and the text after '\t' is the shortcut shown.
  return {
      {"Vertical Flip", kCmdScrFlipVertical, {}},
      {"Horizontal Flip", kCmdScrFlipHorizontal, {}},
      palette,
      preview,
      {"Cu&t\tCtrl+X", ID_EDIT_CUT, {}},
      {"&Copy\tCtrl+C", ID_EDIT_COPY, {}},
      {"&Paste\tCtrl+V", ID_EDIT_PASTE, {}},
      {"&Delete\tDel", kCmdScrDelete, {}},
      {"SelectAll(&L)\tCtrl+A", kCmdScrSelectAll, {}},
      {"Properties", kCmdScrProperties, {}},
  };
}

// ---------------------------------------------------------------------------------------------
// Keys

void CScrView::OnKeyDown(int key, unsigned /*flags*/) {
  CScrDoc* doc = GetDocument();
  if (!doc) return;
  switch (key) {
    case kKeyBack:
    // Backspace and Delete both delete the floating block.
    case kKeyDelete: doc->DeleteFloating(); break;
    case kKeyEscape: doc->CommitFloating(); break;
    case kKeyLeft: doc->MoveFloating(-1, 0); break;
    case kKeyUp: doc->MoveFloating(0, -1); break;
    case kKeyRight: doc->MoveFloating(1, 0); break;
    case kKeyDown: doc->MoveFloating(0, 1); break;
    // F toggles the grid and R undoes.
    case 'F': SetGrid(!m_grid); break;
    case 'R': doc->Undo(); break;
    case 'Z':
      // With zKeyZooms, Z and X zoom in and out around the block or view centre; otherwise Z
      // selects the zoom tool and X does nothing.
      if (Services().screenSettings->ViewOptions().zKeyZooms) {
        SetZoom(m_zoom + 1);
      } else {
        Services().tools->SelectTool(kToolZoom);
      }
      break;
    case 'X':
      if (Services().screenSettings->ViewOptions().zKeyZooms) SetZoom(m_zoom - 1);
      break;
    case 'M': Services().tools->SelectTool(kToolMark); break;
    case 'O': Services().windows->TogglePaletteBar(); break;
    case 'P': Services().windows->TogglePreviewBar(); break;
    case VK_SPACE:
      m_spaceDown = true;
      // The cursor changes at once to the open hand, without waiting for a mouse move.
      UpdateCursor();
      break;
    case VK_SHIFT:
    case VK_CONTROL: UpdateCursor(); break;
    default: break;
  }
}

void CScrView::OnKeyUp(int key, unsigned) {
  if (key == VK_SPACE) m_spaceDown = false;
  // The cursor is re-evaluated when a modifier or space is released, as it may depend on them.
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_SPACE) UpdateCursor();
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

void CScrView::EndDrag(DropEffect) {
  // Whatever the drop effect, capture ends and the document is told its block is no longer being
  // dragged.
  if (Host()) Host()->SetMouseCapture(false);
  if (CScrDoc* doc = GetDocument()) doc->SetBeingDragged(false);
}

bool CScrView::AcceptDrag(const CDataObject& data, CPoint p) {
  CScrDoc* doc = GetDocument();
  ScrBlock block;
  bool onlyData = false;
  CadRect rect;
  const Bytes* r = data.GetData(kFormatCadRect);
  // Both the rectangle data and a readable block are required; otherwise the drag is refused and
  // gets DROPEFFECT_NONE.
  if (!doc || !r || !DecodeCadRect(*r, rect) || !CScrDoc::ReadBlock(data, block, onlyData)) return false;
  const PixelRect old = m_dragTarget;
  // The preview picture is rebuilt only on entry (target still empty) or when the block's size
  // changes, not on every move.
  if (m_dragPicture.Width() != block.width || m_dragPicture.Height() != block.height || old.IsEmpty()) {
    m_dragPicture.Create(block.width, block.height);
    m_dragPicture.Cells() = doc->CellsFromBlock(block, onlyData);
    // The block's characters come from its own file, which the drop makes the screen's link.
    if (block.path0.empty())
      doc->ComposePicture(m_dragPicture);
    else
      doc->ComposePicture(m_dragPicture, block.path0);
  }
  // Where the drop would place it: the pointer plus the block's offset from the grab point.
  const CPoint px = ClientToMapPixel(p);
  // The rectangle's x and y are added in map pixels before the conversion to cells.
  const CPoint cell = PixelToCell(CPoint(px.x + rect.x, px.y + rect.y));
  // With flag 1 the size comes from the rectangle's pixel size, so a width of 23 gives (23+1)/8 =
  // 3 cells; otherwise the block's own size is used, with at least 1 cell either way.
  const int w = rect.flag == 1 ? (rect.width + 1) / 8 : block.width;
  const int h = rect.flag == 1 ? (rect.height + 1) / 8 : block.height;
  m_dragTarget = PixelRect(cell.x, cell.y, cell.x + std::max(w, 1) - 1, cell.y + std::max(h, 1) - 1);
  // Only a moved target is repainted, at both its old and new places.
  if (!(m_dragTarget == old)) {
    InvalidateCells(old);
    InvalidateCells(m_dragTarget);
  }
  return true;
}

DropEffect CScrView::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) {
  // Clearing the target makes AcceptDrag rebuild the preview picture for the new drag.
  m_dragTarget = PixelRect();
  return OnDragOver(data, keys, p);
}

DropEffect CScrView::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  if (!AcceptDrag(data, p)) return DROPEFFECT_NONE;
  CScrDoc* doc = GetDocument();
  // A move is offered only for this document's own floating block without Ctrl; any other case is
  // a copy.
  return doc->IsBeingDragged() && doc->Floating() && !(keys & MK_CONTROL) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void CScrView::OnDragLeave() {
  InvalidateCells(m_dragTarget);
  m_dragTarget = PixelRect();
}

bool CScrView::OnDrop(const CDataObject& data, DropEffect effect, CPoint p) {
  // The preview is removed before the drop, whether or not the drop succeeds.
  OnDragLeave();
  CScrDoc* doc = GetDocument();
  if (!doc || effect == DROPEFFECT_NONE) return false;
  // The block is placed relative to the pointer's map pixel; a move effect tells the document to
  // remove the source block.
  return doc->DropBlock(data, ClientToMapPixel(p), effect == DROPEFFECT_MOVE);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CScrView::OnCommand(int id) {
  CScrDoc* doc = GetDocument();
  // Sixteen consecutive ids select a zoom directly: kCmdScrZoomX1 + k gives zoom k + 1.
  if (id >= kCmdScrZoomX1 && id < kCmdScrZoomX1 + 16) {
    SetZoom(id - kCmdScrZoomX1 + 1);
    return true;
  }
  switch (id) {
    case kCmdScrZoomIn: SetZoom(m_zoom + 1); return true;
    case kCmdScrZoomOut: SetZoom(m_zoom - 1); return true;
    case kCmdScrGrid: SetGrid(!m_grid); return true;
    case ID_EDIT_PASTE:
      // The block goes to the cell of the last mark-tool press or right click.
      if (doc) doc->PasteBlock(Platform().GetClipboard(), m_pasteCell);
      return true;
    case kCmdScrSelectAll:
      if (doc) doc->SelectAll();
      return true;
    default: return false;
  }
}

bool CScrView::OnUpdateCommand(CCmdUI& ui) {
  const int id = ui.Id();
  if (id >= kCmdScrZoomX1 && id < kCmdScrZoomX1 + 16) {
    ui.Enable(true);
    // Only the item matching the current zoom is checked.
    ui.SetCheck(m_zoom == id - kCmdScrZoomX1 + 1);
    return true;
  }
  switch (id) {
    case kCmdScrZoomIn: ui.Enable(m_zoom < 16); return true;
    case kCmdScrZoomOut: ui.Enable(m_zoom > 1); return true;
    case kCmdScrGrid:
      ui.Enable(true);
      ui.SetCheck(m_grid);
      return true;
    case ID_EDIT_PASTE: {
      const CDataObject clip = Platform().GetClipboard();
      // Paste is enabled when the clipboard holds either of the screen block formats.
      ui.Enable(clip.HasFormat(kFormatScrData) || clip.HasFormat(kFormatScrOnlyData));
      return true;
    }
    case kCmdScrSelectAll: ui.Enable(GetDocument() != nullptr); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CScrView::DrawLabel(CDrawContext& dc, const CRect& cellBox, const ScrCell& cell, ITextRenderer& font,
                         bool joined) const {
  CScrDoc* doc = GetDocument();
  const ScrCell& s = cell.Shown(doc->ClearCode());
  // Clear cells read "CLR"; others show the low 9 bits of the shown character in 3 hex digits, so
  // 0x2A5 reads "0A5".
  const std::string first = cell.clear ? std::string("CLR") : Format("%03X", s.character & 0x1FF);
  const std::string palette = Format("%d", s.palette);
  // Always two characters, with a space for each flip that is off, such as "V " or " H".
  const std::string flips = std::string(s.vflip ? "V" : " ") + (s.hflip ? "H" : " ");
  // Inside the grid line of the cell's top and left edge.
  CRect box = cellBox;
  // Inset by one pixel so the text starts inside the grid line.
  box.left += 1;
  box.top += 1;
  dc.DrawTextInRect(box, first, kLabelColour);
  CRect second = box;
  second.top += font.LineHeight();
  if (joined) {
    dc.DrawTextInRect(second, palette + flips, kLabelColour);
    return;
  }
  dc.DrawTextInRect(second, palette, kLabelColour);
  // Unjoined, the flips start one digit's width after the palette text.
  second.left += font.MeasureText(palette).cx + font.MeasureText("0").cx;
  dc.DrawTextInRect(second, flips, kLabelColour);
}

void CScrView::DrawLabels(CDrawContext& dc, const CScrMap& cells, const PixelRect& where, const PixelRect& visible,
                          bool tiled, bool joined) const {
  const PixelRect v = Intersect(where, visible);
  if (v.IsEmpty()) return;
  // The font scale grows with the zoom and is never below 1.
  CBitmapFont font(std::max(1, 2 * m_zoom / CBitmapFont::kCellHeight));
  ITextRenderer& previous = dc.TextRenderer();
  // The previous renderer is restored after the loop.
  dc.SetTextRenderer(&font);
  const int c = CellPixels();
  for (int y = v.y1; y <= v.y2; ++y)
    for (int x = v.x1; x <= v.x2; ++x) {
      // When tiled, cell indices wrap around the source: with where.x1 = 10 and width 3, x = 14
      // gives (14-10) mod 3 = 1.
      const int bx = tiled ? PositiveMod(x - where.x1, cells.Width()) : x;
      const int by = tiled ? PositiveMod(y - where.y1, cells.Height()) : y;
      // Cells whose Presence is set get no label.
      if (cells.Presence(bx, by)) continue;
      DrawLabel(dc, CRect(x * c, y * c, (x + 1) * c, (y + 1) * c), cells.Cell(bx, by), font, joined);
    }
  dc.SetTextRenderer(&previous);
}

void CScrView::DrawTiled(CDrawContext& dc, const CScrMap& picture, const PixelRect& target,
                         const PixelRect& visible) const {
  const PixelRect v = Intersect(target, visible);
  if (v.IsEmpty() || picture.IsEmpty()) return;
  CScrDoc* doc = GetDocument();
  CIndexedImage image{picture.Image(), picture.ImageWidth(), picture.ImageHeight(), picture.ImageStride(), false};
  const int c = CellPixels();
  // When the target is the picture's size, the visible part is copied in one blit; source
  // coordinates are 8 image pixels per cell.
  if (target.Width() == picture.Width() && target.Height() == picture.Height()) {
    const CRect src((v.x1 - target.x1) * 8, (v.y1 - target.y1) * 8, (v.x2 - target.x1 + 1) * 8,
                    (v.y2 - target.y1 + 1) * 8);
    dc.BlitIndexed8(CellsToLogical(v), image, src, doc->ColorTable());
    return;
  }
  for (int y = v.y1; y <= v.y2; ++y)
    for (int x = v.x1; x <= v.x2; ++x) {
      // A target larger or smaller than the picture is filled cell by cell, repeating the picture
      // from the target's top-left corner.
      const int bx = PositiveMod(x - target.x1, picture.Width()), by = PositiveMod(y - target.y1, picture.Height());
      dc.BlitIndexed8(CRect(x * c, y * c, (x + 1) * c, (y + 1) * c), image,
                      CRect(bx * 8, by * 8, bx * 8 + 8, by * 8 + 8), doc->ColorTable());
    }
}

void CScrView::OnDraw(CDrawContext& dc) {
  CScrDoc* doc = GetDocument();
  const ScreenViewOptions opt = Services().screenSettings->ViewOptions();
  const CRect clip = dc.ClipBox();
  if (!doc) {
    // Without a document the whole clip is filled with the button face colour.
    dc.FillRect(clip, opt.buttonFace);
    return;
  }
  const int c = CellPixels();
  const int mapW = doc->Width() * c, mapH = doc->Height() * c;

  // 1. Beyond the map.
  if (clip.right > mapW)
    dc.FillRect(CRect(std::max(clip.left, mapW), clip.top, clip.right, clip.bottom), opt.buttonFace);
  // Below the map only up to mapW is filled, as the part to the right is already covered.
  if (clip.bottom > mapH)
    dc.FillRect(CRect(clip.left, std::max(clip.top, mapH), std::min(clip.right, mapW), clip.bottom), opt.buttonFace);

  // The cells the clip touches.
  const PixelRect visible(std::max(0, FloorDiv(clip.left, c)), std::max(0, FloorDiv(clip.top, c)),
                          std::min(doc->Width() - 1, FloorDiv(clip.right - 1, c)),
                          std::min(doc->Height() - 1, FloorDiv(clip.bottom - 1, c)));
  // The range is empty when the clip lies wholly outside the map, and then no cells are drawn.
  if (!visible.IsEmpty()) {
    // 2. The composed picture; 3. labels of characters that are not available.
    const CScrMap& map = doc->Map();
    DrawTiled(dc, map, map.Bounds(), visible);
    DrawLabels(dc, map, map.Bounds(), visible, false, false);
    // 4. The floating block over the map.
    if (const ScrFloatingBlock* f = doc->Floating()) {
      // The floating block is tiled, so a resized target repeats its cells.
      DrawTiled(dc, f->cells, f->target, visible);
      DrawLabels(dc, f->cells, f->target, visible, true, false);
    }
  }

  // 5. Grid and available region, or the map's edge.
  if (m_grid) {
    // At least 1, so the modulo below never divides by zero.
    const int interval = std::max(1, opt.thickInterval);
    // The range runs one line past the last visible cell, so the line at the cell's right edge is
    // drawn, but never beyond the map's edge.
    const int x0 = std::max(0, FloorDiv(clip.left, c)), x1 = std::min(doc->Width(), FloorDiv(clip.right - 1, c) + 1);
    const int y0 = std::max(0, FloorDiv(clip.top, c)), y1 = std::min(doc->Height(), FloorDiv(clip.bottom - 1, c) + 1);
    const int top = std::max(clip.top, 0), bottom = std::min(clip.bottom - 1, mapH);
    const int left = std::max(clip.left, 0), right = std::min(clip.right - 1, mapW);
    for (int i = x0; i <= x1; ++i)
      if (top <= bottom) dc.SolidLine(i * c, top, i * c, bottom, i % interval == 0 ? opt.thickGrid : opt.thinGrid);
    for (int j = y0; j <= y1; ++j)
      if (left <= right) dc.SolidLine(left, j * c, right, j * c, j % interval == 0 ? opt.thickGrid : opt.thinGrid);
    // The region is 30 × 20 cells from (regionX, regionY); the +1 includes its last pixel column
    // and row.
    if (opt.showRegion)
      dc.Rectangle(CRect(opt.regionX * c, opt.regionY * c, (opt.regionX + 30) * c + 1, (opt.regionY + 20) * c + 1),
                   opt.regionColor);
  } else {
    // Without the grid, only the map's right and bottom edges are drawn, in the button face
    // colour.
    dc.SolidLine(mapW, 0, mapW, mapH, opt.buttonFace);
    dc.SolidLine(0, mapH, mapW, mapH, opt.buttonFace);
  }

  // 6. Rubber band, the block's tracker, the stamp or a dragged block.
  if (m_mode == Mode::Band) dc.TrackerFrame(CellsToLogical(m_band.Normalized()), false, TrackerLine::Dotted);
  if (const ScrFloatingBlock* f = doc->Floating())
    dc.TrackerFrame(CellsToLogical(f->target), true, TrackerLine::Dotted);
  // The preview may start off the map, but the picture and labels are drawn only inside the map,
  // while the black outline covers the whole target.
  auto preview = [&](const CScrMap& picture, const PixelRect& target) {
    if (target.IsEmpty()) return;
    const PixelRect all(FloorDiv(clip.left, c), FloorDiv(clip.top, c), FloorDiv(clip.right - 1, c),
                        FloorDiv(clip.bottom - 1, c));
    if (!picture.IsEmpty()) {
      DrawTiled(dc, picture, target, Intersect(all, visible));
      DrawLabels(dc, picture, target, Intersect(all, visible), true, true);
    }
    dc.Rectangle(CellsToLogical(target), RGB(0, 0, 0));
  };
  // Without a pattern the stamp preview is only the outline.
  if (m_mode == Mode::Stamp) preview(m_havePattern ? m_stampPattern : CScrMap(), m_stampTarget);
  if (!m_dragTarget.IsEmpty()) preview(m_dragPicture, m_dragTarget);
}

std::unique_ptr<CPrintLayout> CScrView::CreatePrintLayout(const PrintSheet& sheet) const {
  const CScrDoc* doc = GetDocument();
  // Nothing to print when there is no document or the map is empty.
  if (!doc || doc->Map().IsEmpty()) return nullptr;
  const ScreenViewOptions opt = Services().screenSettings->ViewOptions();
  ScreenPrintSource source;
  source.map = &doc->Map();
  source.colourTable = doc->ColorTable();
  source.clearCode = doc->ClearCode();
  // An unsaved document is printed under its title.
  source.path = doc->GetPathName().empty() ? doc->GetTitle() : doc->GetPathName();
  source.linkPath = doc->LinkPath(0);
  source.palettePath = doc->PalettePath();
  source.thickGrid = opt.thickGrid;
  source.thinGrid = opt.thinGrid;
  source.thickInterval = opt.thickInterval;
  return std::make_unique<CScrPrintLayout>(sheet, source);
}

}  // namespace zq
