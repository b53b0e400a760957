/*
 * Edits one sequence of an OBJ document in a zoomed square of kArea dots, with the sequence origin
 * at kOrigin. The view claims its sequence by marking it open in the document, so other editors
 * pick different ones, and it moves claims on switch, add, delete and hints. Entries are rendered
 * into an 8-bit image, which OnDraw enlarges and overlays with the grid, outlines, trackers, drag
 * feedback and the rubber band. Arrow keys build a pending offset that only ShownEntry and drawing
 * apply. CommitOffset writes it into the entries before any edit, copy, drag or selection change.
 * Most changes go through the document, then Record and a hint to the other panes; CObjTree
 * mirrors the selection.
 */
#include "obj/CObjView.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "charedit/EditorKeys.h"
#include "common/TextFormat.h"
#include "framework/CDrawContext.h"
#include "framework/CFrameWnd.h"
#include "framework/IPlatform.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjDoc.h"
#include "obj/CObjFrame.h"
#include "obj/CObjPropertiesDlg.h"
#include "obj/CObjTree.h"
#include "obj/ObjCommandIds.h"
#include "obj/ObjServices.h"

namespace zq {
namespace {

// Flip treats any value other than the first three as kFlipHCentre.
enum FlipKind : int { kFlipV = 0, kFlipH = 1, kFlipVCentre = 2, kFlipHCentre = 3 };

// Positions stay where the editor keeps them.
int32_t ClampPos(int v) { return std::clamp(v, -128, 127); }

// Gives the one-digit palette names; palette 10 appears as "PaletteA".
const char* const kHex = "0123456789ABCDEF";

// A leaf item starts enabled and unchecked. Decorate overwrites both from the command chain before
// the menu is shown.
CMenuSpec Item(const std::string& text, int id) { return CMenuSpec{text, id, true, false, {}}; }
// A submenu has command 0, so Decorate recurses into it instead of asking for its state.
CMenuSpec Sub(const std::string& text, std::vector<CMenuSpec> children) {
  return CMenuSpec{text, 0, true, false, std::move(children)};
}
// A default spec has no text, no command and no children. Decorate skips it.
CMenuSpec Separator() { return CMenuSpec{}; }

}  // namespace

// Shared by the OBJ menu and the short Ctrl menu.
std::vector<CMenuSpec> CObjView::FlipItems() {
  return {Item("Vertical Flip", kCmdObjFlipVertical), Item("Horizontal Flip", kCmdObjFlipHorizontal),
          Item("Vertical Flip(CenterLine)", kCmdObjFlipVerticalCentre),
          Item("Horizontal Flip(Center Line)", kCmdObjFlipHorizontalCentre)};
}

// Menu texts mark mnemonics with '&', so the ampersand of these names is doubled.
std::vector<CMenuSpec> CObjView::CopyFlipItems() {
  return {Item("Copy && Vertical Flip", kCmdObjCopyFlipVertical),
          Item("Copy && Horizontal Flip", kCmdObjCopyFlipHorizontal),
          Item("Copy && Vertical Flip(CenterLine)", kCmdObjCopyFlipVerticalCentre),
          Item("Copy && Horizontal Flip(Center Line)", kCmdObjCopyFlipHorizontalCentre)};
}

// Item i uses kCmdObjPreviewSet0 + i, matching the four-id range OnCommand turns into a preview
// slot.
CMenuSpec CObjView::PreviewSetMenu() {
  std::vector<CMenuSpec> items;
  for (int i = 0; i < 4; ++i) items.push_back(Item(Format("Obj%d", i), kCmdObjPreviewSet0 + i));
  return Sub("Preview Set", std::move(items));
}

std::vector<CMenuSpec> CObjView::AttributeItems() {
  auto sizes = [](int first) {
    std::vector<CMenuSpec> v;
    // Size item i is 8 << i dots (8, 16, 32, 64), and i is the size code OnCommand passes to
    // SetSizes.
    for (int i = 0; i < 4; ++i) v.push_back(Item(Format("%d dot", 8 << i), first + i));
    return v;
  };
  std::vector<CMenuSpec> palettes, params, priorities;
  for (int i = 0; i < 16; ++i) palettes.push_back(Item(std::string("Palette") + kHex[i], kCmdObjPalette0 + i));
  // The 32 rotation parameters form the id range that OnCommand maps to affineIndex 0 to 31.
  for (int i = 0; i < 32; ++i) params.push_back(Item(Format("%d", i), kCmdObjRotationParam0 + i));
  // Item "Priority1" has id kCmdObjPriority1 and sets priority 0, because OnCommand subtracts the
  // first id.
  for (int i = 0; i < 4; ++i) priorities.push_back(Item(Format("Priority%d", i + 1), kCmdObjPriority1 + i));
  return {Sub("Vertical Size", sizes(kCmdObjVerticalSize8)),
          Sub("Horizontal Size", sizes(kCmdObjHorizontalSize8)),
          Sub("Color Mode", {Item("4bit", kCmdObj4Bit), Item("8bit", kCmdObj8Bit)}),
          Sub("Mosaic", {Item("OFF", kCmdObjMosaicOff), Item("ON", kCmdObjMosaicOn)}),
          Sub("OBJ Mode", {Item("Normal OBJ", kCmdObjModeNormal), Item("Translucent OBJ", kCmdObjModeTranslucent),
                           Item("OBJ Window", kCmdObjModeWindow)}),
          Sub("Rotation", {Item("OFF", kCmdObjRotationOff), Item("ON", kCmdObjRotationOn)}),
          Sub("Double Flag", {Item("OFF", kCmdObjDoubleOff), Item("ON", kCmdObjDoubleOn)}),
          Sub("Rotation Parameter", std::move(params)),
          Sub("Palette", std::move(palettes)),
          Sub("Priority", std::move(priorities))};
}

// A null host falls back to the neutral host, so m_host is never null.
CObjView::CObjView(IObjViewHost* host) : m_host(host ? host : &NeutralObjViewHost()) {}

CObjView::~CObjView() = default;

CObjDoc* CObjView::GetDocument() const { return dynamic_cast<CObjDoc*>(CView::GetDocument()); }

CObjFrame* CObjView::GetObjFrame() const { return dynamic_cast<CObjFrame*>(GetParentFrame()); }

// ---------------------------------------------------------------------------------------------
// Set-up and hints

void CObjView::OnInitialUpdate() {
  CMeasureView::OnInitialUpdate();
  CObjDoc* doc = GetDocument();
  CObjFrame* frame = GetObjFrame();
  if (!doc) return;
  // The sequence is claimed before placement and image work, since both use m_seq.
  ClaimFirstFree(frame ? frame->StartSequence() : 0);

  // Counts the editor views of this document that come before this one. Each editor window of a
  // document thus has its own stored-placement index.
  int index = 0;
  for (CView* v : doc->Views()) {
    if (v == this) break;
    if (dynamic_cast<CObjView*>(v)) ++index;
  }
  CPlacement p;
  const bool stored = m_host->StoredViewPlacement(doc->GetPathName(), index, p);
  CObjViewRecord::NewWindowSize size;
  // The new-window size is consulted only when no stored placement exists.
  const bool sized = !stored && m_host->NewWindowSize(size);
  if (stored) {
    // Stored zoom values outside 1 to 16 are ignored, and the default zoom is kept.
    if (p.zoom >= 1 && p.zoom <= 16) m_zoom = p.zoom;
    m_grid = p.grid != 0;
  } else if (sized && size.zoom >= 1 && size.zoom <= 16) {
    m_zoom = size.zoom;
  }
  UpdateScrollSizes();
  if (frame) {
    if (!stored) {
      // Without a record the frame shows the whole area (or the size new windows keep), with
      // the entry list beside it.
      const int w = sized ? size.width * 8 * m_zoom : kArea * m_zoom;
      const int h = sized ? size.height * 8 * m_zoom : kArea * m_zoom;
      p = CPlacement();
      p.right = w + CObjViewRecord::kTreePaneWidth;
      p.bottom = h;
      p.zoom = m_zoom;
      p.grid = m_grid ? 1 : 0;
    }
    frame->ApplyPlacement(p);
  }
  if (stored) {
    ScrollToPosition(CPoint(p.scrollX, p.scrollY));
    // m_centred is set so OnSize does not re-centre over the restored scroll position.
    m_centred = true;
  } else {
    // Centring may happen before the window has a size, so m_centred stays false and OnSize
    // centres again once it does.
    CentreOrigin();
  }
  RebuildImage();
  if (frame) {
    // The list is attached only after the sequence and the image exist, because its first refresh
    // reads both through the editor.
    frame->AttachTree();
    frame->OnUpdateFrameTitle();
  }
  RefreshBar();
  Invalidate();
}

void CObjView::OnActivateView(bool active) {
  // Only activation is reported to the host; deactivation does nothing here.
  if (CObjDoc* doc = GetDocument(); doc && active) m_host->EditorActivated(*doc);
}

void CObjView::OnSize() {
  CMeasureView::OnSize();
  // The origin is centred once the window has its size.
  if (!m_centred && ClientSize().cx > 0 && ClientSize().cy > 0) {
    CentreOrigin();
    m_centred = true;
  }
}

void CObjView::OnUpdate(CView*, int hint, const void* arg) {
  CObjDoc* doc = GetDocument();
  CObjFrame* frame = GetObjFrame();
  if (!doc) return;
  const int* n = static_cast<const int*>(arg);
  switch (hint) {
    case kObjHintRefresh:
    case kObjHintPalette: RebuildImage(); break;
    case kObjHintSequenceData:
      // The argument names the changed sequence. Other sequences are skipped, and a null argument
      // means any.
      if (n && *n != m_seq) break;
      // The claim on this sequence is set again before rebuilding.
      if (doc->HasSequence(m_seq)) doc->SetSequenceOpen(m_seq, true);
      RebuildImage();
      break;
    case kObjHintTitle:
      if (frame) frame->OnUpdateFrameTitle();
      break;
    case kObjHintRestoreSelection:
      // The pending offset is dropped because the entries' positions may have changed under it.
      m_offset = CPoint(0, 0);
      if (doc->HasSequence(m_seq))
        m_sel.RebuildFrom(doc->Sequence(m_seq));
      else
        m_sel.Clear();
      RebuildImage();
      break;
    case kObjHintClearSelection:
      m_offset = CPoint(0, 0);
      // The document clears the flags and this selection list together.
      if (doc->HasSequence(m_seq)) doc->ClearSelection(m_seq, m_sel);
      RebuildImage();
      RefreshTree();
      break;
    case kObjHintActivate:
      // Only the editor holding the named sequence brings its frame forward. SwitchSequence sends
      // this when the wanted sequence is already open elsewhere.
      if (n && *n == m_seq && frame) m_host->ActivateFrame(*frame);
      break;
    case kObjHintSequenceAdded:
    case kObjHintRebuildLists: RefreshBar(); break;
    case kObjHintSequenceDeleted:
      // Sequences above the deleted one move down by one. For example, deleting 2 moves an editor
      // on 5 to 4.
      if (n && m_seq > *n) --m_seq;
      RefreshBar();
      break;
    case kObjHintReclaim:
      // Sent after a deletion, once numbers have shifted, so each remaining editor marks its
      // renumbered sequence open again.
      if (doc->HasSequence(m_seq)) doc->SetSequenceOpen(m_seq, true);
      break;
    case kObjHintSequenceGone:
      // An editor whose sequence no longer exists moves to a free one or closes.
      if (!doc->HasSequence(m_seq)) MoveToNearestFree();
      break;
    default: break;
  }
}

void CObjView::MoveToNearestFree() {
  CObjDoc* doc = GetDocument();
  const int count = doc->SequenceCount();
  // The search starts from the current number clamped into the existing range.
  const int from = std::clamp(m_seq, 0, std::max(0, count - 1));
  int got = -1;
  // Searches outward, lower side first at each distance. For example, from 4 it tries 4, 3, 5, 2,
  // 6 and so on until a sequence not open elsewhere is found.
  for (int d = 0; d < count && got < 0; ++d) {
    if (from - d >= 0 && !doc->IsSequenceOpen(from - d))
      got = from - d;
    else if (from + d < count && !doc->IsSequenceOpen(from + d))
      got = from + d;
  }
  m_sel.Clear();
  m_offset = CPoint(0, 0);
  // With no free sequence, the view holds no sequence and its frame is closed later, not inside
  // this hint.
  if (got < 0) {
    m_seq = -1;
    if (CObjFrame* frame = GetObjFrame()) m_host->CloseFrameLater(*frame);
    return;
  }
  Claim(got);
  m_sel.RebuildFrom(doc->Sequence(got));
  RebuildImage();
  RefreshBar();
}

void CObjView::RefreshBar() const {
  if (CObjFrame* frame = GetObjFrame()) frame->BarChanged();
}

void CObjView::RefreshTree() const {
  if (CObjFrame* frame = GetObjFrame())
    if (CObjTree* tree = frame->Tree()) tree->Refresh();
}

// ---------------------------------------------------------------------------------------------
// Sequences and claims

void CObjView::Claim(int n) {
  m_seq = n;
  // m_seq is set even for a missing sequence; only the open flag depends on HasSequence.
  if (CObjDoc* doc = GetDocument(); doc && doc->HasSequence(n)) doc->SetSequenceOpen(n, true);
}

void CObjView::Release() {
  // m_seq is left unchanged; callers either Claim another number or set -1 afterwards.
  if (CObjDoc* doc = GetDocument(); doc && doc->HasSequence(m_seq)) doc->SetSequenceOpen(m_seq, false);
}

void CObjView::ClaimFirstFree(int start) {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  // Scans upward for the first sequence not open in another editor. Reaching the end adds
  // sequences up to the number needed.
  int n = std::max(0, start);
  bool added = false;
  for (;; ++n) {
    // Beyond the document's sequence limit, sequence 0 is taken.
    if (n >= CObjDoc::kMaxSequences) {
      n = 0;
      break;
    }
    if (n >= doc->SequenceCount()) {
      // If adding fails before n exists, the loop stops and sequence 0 is taken instead.
      while (doc->SequenceCount() <= n)
        if (doc->AddSequence() < 0) break;
      added = true;
      if (!doc->HasSequence(n)) n = 0;
      break;
    }
    if (!doc->IsSequenceOpen(n)) break;
  }
  // Added sequences are recorded once, with -1 as the sequence, as AddSequence does.
  if (added) doc->Record(-1, true);
  Claim(n);
  m_offset = CPoint(0, 0);
  // The selection starts from whatever flags the claimed sequence already has.
  m_sel.RebuildFrom(doc->Sequence(n));
}

bool CObjView::SwitchSequence(int n) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(n) || n == m_seq) {
    // The bar is refreshed even on refusal so its choice returns to this editor's sequence.
    RefreshBar();
    return false;
  }
  if (doc->IsSequenceOpen(n)) {
    // That editor comes to the front; the bar goes back to this frame's sequence.
    doc->NotifySeq(this, kObjHintActivate, n);
    RefreshBar();
    return false;
  }
  // The old sequence's pending move is committed and its flags cleared before the claim moves.
  ClearSelection();
  Release();
  Claim(n);
  m_sel.RebuildFrom(doc->Sequence(n));
  RebuildImage();
  // Every pane rebuilds its lists, since the set of open sequences has changed.
  doc->Notify(nullptr, kObjHintRebuildLists);
  RefreshTree();
  return true;
}

bool CObjView::NextSequence() {
  CObjDoc* doc = GetDocument();
  if (!doc) return false;
  const int count = doc->SequenceCount();
  // Tries the sequences after the current one first, then wraps round from 0.
  for (int n = m_seq + 1; n < count; ++n)
    if (!doc->IsSequenceOpen(n)) return SwitchSequence(n);
  for (int n = 0; n < count; ++n)
    if (!doc->IsSequenceOpen(n)) return SwitchSequence(n);
  return false;
}

bool CObjView::PreviousSequence() {
  CObjDoc* doc = GetDocument();
  if (!doc) return false;
  const int count = doc->SequenceCount();
  // Starts below the current one. min keeps a number past the end in range, and m_seq -1 skips
  // straight to the wrap from the last sequence.
  for (int n = std::min(m_seq, count) - 1; n >= 0; --n)
    if (!doc->IsSequenceOpen(n)) return SwitchSequence(n);
  for (int n = count - 1; n >= 0; --n)
    if (!doc->IsSequenceOpen(n)) return SwitchSequence(n);
  return false;
}

void CObjView::AddSequence() {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  // The selection is cleared before adding. When adding fails, that is the only change.
  ClearSelection();
  const int n = doc->AddSequence();
  if (n < 0) return;
  Release();
  Claim(n);
  m_sel.Clear();
  // The new sequence is recorded with -1, as ClaimFirstFree does after adding.
  doc->Record(-1, true);
  RebuildImage();
  doc->Notify(nullptr, kObjHintRebuildLists);
  RefreshTree();
}

void CObjView::DeleteSequence() {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq)) return;
  const int old = m_seq;
  ClearSelection();
  Release();
  // The view drops its number before the deletion, so it holds no sequence while the document
  // renumbers.
  m_seq = -1;
  doc->DeleteSequence(old);
  // This view is the sender, so it skips the renumbering hint it would otherwise apply to itself.
  doc->NotifySeq(this, kObjHintSequenceDeleted, old);
  doc->Notify(this, kObjHintReclaim);
  // The first free sequence from the old number upward, else from the end downward.
  const int count = doc->SequenceCount();
  int got = -1;
  for (int n = old; n < count && got < 0; ++n)
    if (!doc->IsSequenceOpen(n)) got = n;
  for (int n = count - 1; n >= 0 && got < 0; --n)
    if (!doc->IsSequenceOpen(n)) got = n;
  if (got >= 0) Claim(got);
  doc->Notify(nullptr, kObjHintRebuildLists);
  if (got >= 0) {
    m_sel.RebuildFrom(doc->Sequence(got));
    // Preview slots are dropped, then the new state is recorded once everything is set.
    doc->DropAllPreviews();
    RebuildImage();
    doc->Record(-1, true);
    RefreshBar();
    RefreshTree();
    return;
  }
  // With no free sequence, the frame closes only if another editor of this document remains. The
  // last editor stays open with no sequence.
  bool others = false;
  for (CView* v : doc->Views())
    if (v != this && dynamic_cast<CObjView*>(v)) others = true;
  if (others)
    if (CObjFrame* frame = GetObjFrame()) m_host->CloseFrameLater(*frame);
}

void CObjView::ReleaseSequence() {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  Release();
  m_seq = -1;
  // Other panes rebuild their lists to show the freed sequence as available.
  doc->Notify(this, kObjHintRebuildLists);
}

// ---------------------------------------------------------------------------------------------
// Selection and the pending move

ObjEntry CObjView::ShownEntry(int index) const {
  CObjDoc* doc = GetDocument();
  // A missing sequence or an out-of-range index gives a default entry.
  if (!doc || !doc->HasSequence(m_seq) || index < 0 || index >= doc->Sequence(m_seq).count) return ObjEntry();
  ObjEntry e = doc->Sequence(m_seq)[index];
  // Only selected entries show the pending offset, clamped to -128..127. For example, x 120 with
  // offset 10 shows at 127.
  if (e.selected) {
    e.x = ClampPos(e.x + m_offset.x);
    e.y = ClampPos(e.y + m_offset.y);
  }
  return e;
}

void CObjView::CommitOffset() {
  CObjDoc* doc = GetDocument();
  // Nothing is written when there is no offset or no sequence; the offset is always reset.
  if (m_offset == CPoint(0, 0) || !doc || !doc->HasSequence(m_seq)) {
    m_offset = CPoint(0, 0);
    return;
  }
  ObjSequence& s = doc->Sequence(m_seq);
  // Positions are clamped as ShownEntry clamps them, so what was shown is what gets stored. Any
  // offset past the edge is lost.
  for (ObjEntry& e : s)
    if (e.selected) {
      e.x = ClampPos(e.x + m_offset.x);
      e.y = ClampPos(e.y + m_offset.y);
    }
  m_offset = CPoint(0, 0);
  // The trackers come from the new positions, so the selection is rebuilt. Recording is left to
  // callers.
  m_sel.RebuildFrom(s);
}

void CObjView::SelectionFromFlags() {
  CObjDoc* doc = GetDocument();
  if (doc && doc->HasSequence(m_seq))
    m_sel.RebuildFrom(doc->Sequence(m_seq));
  else
    m_sel.Clear();
}

void CObjView::ClearSelection() {
  CObjDoc* doc = GetDocument();
  // The pending move is committed first, so clearing the selection does not drop it.
  CommitOffset();
  m_hitCode = -1;
  if (doc)
    doc->ClearSelection(m_seq, m_sel);
  else
    m_sel.Clear();
}

void CObjView::SelectOnly(int index) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq)) return;
  ClearSelection();
  ToggleWithGroup(index);
}

void CObjView::ToggleWithGroup(int index) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq) || index < 0 || index >= doc->Sequence(m_seq).count) return;
  CommitOffset();
  ObjSequence& s = doc->Sequence(m_seq);
  // Group 0 means ungrouped. Otherwise every entry with the same group is toggled, so a group is
  // selected or released as a whole.
  const int group = s[index].group;
  if (group == 0) {
    doc->ToggleSelect(m_seq, index, m_sel);
  } else {
    for (int i = 0; i < s.count; ++i)
      if (s[i].group == group) doc->ToggleSelect(m_seq, i, m_sel);
  }
  // ToggleSelect appends, so the list is sorted back into index order.
  m_sel.Sort();
  RebuildImage();
}

void CObjView::SelectRange(int first, int last) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq)) return;
  ClearSelection();
  // The ends may come in either order and are clamped to the entries. For example, 5 to 2 with
  // four entries selects 2 and 3.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, doc->Sequence(m_seq).count - 1);
  for (int i = first; i <= last; ++i) doc->ToggleSelect(m_seq, i, m_sel);
  m_sel.Sort();
  RebuildImage();
}

void CObjView::MoveSelection(int dx, int dy) {
  if (m_sel.Empty()) return;
  // Only the pending offset changes. The document is not changed until CommitOffset.
  m_offset += CPoint(dx, dy);
  RebuildImage();
  RefreshTree();
}

void CObjView::DeleteSelected() {
  CObjDoc* doc = GetDocument();
  if (!doc || m_sel.Empty()) return;
  CommitOffset();
  // The document records and tells the panes (hint 4), which rebuilds this image too.
  doc->DeleteSelected(m_seq, m_sel);
}

CRect CObjView::FlipBounds() const {
  CObjDoc* doc = GetDocument();
  // Gives an empty rectangle when nothing is selected.
  if (!doc || m_sel.Empty()) return CRect();
  const int mode = doc->CharMode();
  bool first = true;
  CRect b;
  // Takes the bounds of the selected entries' shown top-left corners, including the pending
  // offset.
  for (int index : m_sel.Indices()) {
    const ObjEntry e = ShownEntry(index);
    if (first) {
      b = CRect(e.x, e.y, e.x, e.y);
      first = false;
    }
    b.left = std::min(b.left, int(e.x));
    b.top = std::min(b.top, int(e.y));
    b.right = std::max(b.right, int(e.x));
    b.bottom = std::max(b.bottom, int(e.y));
  }
  // The box is widened by one character: 8 dots across and 8 × CharMode down. For example, corners
  // (0,0) and (16,8) with mode 1 give (0,0,24,16).
  b.right += 8;
  b.bottom += 8 * mode;
  return b;
}

int CObjView::HitSelected(CPoint seqPoint) const {
  // Any selected entry's shown rectangle containing the point is a hit, reported as kHitInside.
  // Otherwise the result is -1.
  for (int index : m_sel.Indices())
    if (ShownEntry(index).Rect().PtInRect(seqPoint)) return kHitInside;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Zoom, scrolling, positions

void CObjView::UpdateScrollSizes() {
  // The scrolling area is kArea dots times the zoom. Page steps are 64 dots and line steps are one
  // 8-dot character.
  SetScrollSizes(CSize(kArea * m_zoom, kArea * m_zoom), CSize(64 * m_zoom, 64 * m_zoom), CSize(8 * m_zoom, 8 * m_zoom));
}

void CObjView::CentreOrigin() {
  const CSize c = ClientSize();
  // Scrolls so the sequence origin sits at the middle of the client area.
  ScrollToPosition(CPoint(kOrigin * m_zoom - c.cx / 2, kOrigin * m_zoom - c.cy / 2));
}

void CObjView::SetGrid(bool on) {
  m_grid = on;
  Invalidate();
}

void CObjView::SetZoom(int zoom) {
  // With a selection, zoom keeps the selection's shown bounds in the centre. The bounds are moved
  // from sequence to area coordinates by adding kOrigin.
  if (!m_sel.Empty()) {
    CRect b;
    for (int index : m_sel.Indices()) b.Union(ShownEntry(index).Rect());
    const CPoint c = b.CenterPoint();
    SetZoomAt(zoom, CPoint(c.x + kOrigin, c.y + kOrigin));
    return;
  }
  // Without a selection, the point now at the window's centre stays there.
  SetZoomAt(zoom, WindowCentre(m_zoom));
}

void CObjView::SetZoomAt(int zoom, CPoint centre) {
  // Zooms outside 1 to 16 are ignored, so zooming in at 16 or out at 1 does nothing.
  if (zoom < 1 || zoom > 16) return;
  m_zoom = zoom;
  UpdateScrollSizes();
  ScrollCentreTo(centre, zoom);
  Invalidate();
}

CPoint CObjView::ClientToArea(CPoint client) const { return ClientToUnzoomed(client, m_zoom); }

CPoint CObjView::ClientToSequence(CPoint client) const {
  const CPoint a = ClientToArea(client);
  // Area coordinates run 0..kArea; subtracting kOrigin gives sequence coordinates, where the
  // origin is 0,0.
  return CPoint(a.x - kOrigin, a.y - kOrigin);
}

CRect CObjView::SequenceToLogical(const CRect& r) const {
  // Adds kOrigin and multiplies by the zoom. At zoom 2, the 8x8 rectangle at the origin becomes
  // (2·kOrigin, 2·kOrigin) to (2·kOrigin+16, 2·kOrigin+16).
  return CRect((r.left + kOrigin) * m_zoom, (r.top + kOrigin) * m_zoom, (r.right + kOrigin) * m_zoom,
               (r.bottom + kOrigin) * m_zoom);
}

// ---------------------------------------------------------------------------------------------
// Image

void CObjView::RebuildImage() {
  // The image is created once on first use and afterwards cleared to index 0 on every rebuild.
  if (!m_image.IsCreated()) m_image.Create(kArea, kArea, 1, 8, 256);
  for (int y = 0; y < kArea; ++y) std::memset(m_image.Row(y), 0, size_t(kArea));
  CObjDoc* doc = GetDocument();
  if (doc && doc->HasSequence(m_seq)) {
    std::vector<ObjEntry> shown;
    shown.reserve(size_t(doc->Sequence(m_seq).count));
    // Shown entries are rendered, so a pending move is visible before it is committed.
    for (int i = 0; i < doc->Sequence(m_seq).count; ++i) shown.push_back(ShownEntry(i));
    doc->RenderEntries(shown, m_image, kOrigin, kOrigin);
  }
  Invalidate();
}

void CObjView::DrawOutline(CDrawContext& dc, const CRect& r, COLORREF colour) const {
  // Each side is one dot thick, which is the zoom in pixels.
  const int t = m_zoom;  // one dot wide
  dc.HatchedRect(CRect(r.left, r.top, r.right, r.top + t), colour, 2);
  dc.HatchedRect(CRect(r.left, r.bottom - t, r.right, r.bottom), colour, 2);
  dc.HatchedRect(CRect(r.left, r.top, r.left + t, r.bottom), colour, 2);
  dc.HatchedRect(CRect(r.right - t, r.top, r.right, r.bottom), colour, 2);
}

void CObjView::OnDraw(CDrawContext& dc) {
  const ObjViewOptions opt = m_host->Options();
  const CRect clip = dc.ClipBox();
  const int area = kArea * m_zoom;
  // 1. Beyond the area.
  if (clip.right > area)
    dc.FillRect(CRect(std::max(clip.left, area), clip.top, clip.right, clip.bottom), opt.buttonFace);
  if (clip.bottom > area)
    dc.FillRect(CRect(clip.left, std::max(clip.top, area), std::min(clip.right, area), clip.bottom), opt.buttonFace);

  // 2. The visible part of the image, enlarged.
  const CRect visible = Intersection(clip, CRect(0, 0, area, area));
  if (!visible.IsEmpty() && m_image.IsCreated()) {
    std::array<uint32_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[size_t(i)] = m_image.GetColor(i);
    // Source dots are taken from the visible rectangle, rounding the far edges up. For example, at
    // zoom 3, pixels 10 to 20 use dots 3 to 7, drawn at pixels 9 to 21.
    const int sx0 = visible.left / m_zoom, sy0 = visible.top / m_zoom;
    const int sx1 = std::min(kArea, (visible.right + m_zoom - 1) / m_zoom);
    const int sy1 = std::min(kArea, (visible.bottom + m_zoom - 1) / m_zoom);
    dc.BlitIndexed8(CRect(sx0 * m_zoom, sy0 * m_zoom, sx1 * m_zoom, sy1 * m_zoom), m_image.Row(0), m_image.Stride(),
                    true, CRect(sx0, sy0, sx1, sy1), table.data());
  }

  CObjDoc* doc = GetDocument();
  const bool haveSeq = doc && doc->HasSequence(m_seq);
  // 3. Grid lines every character, the centre lines, and the OBJ outlines.
  if (m_grid) {
    const int step = 8 * m_zoom;
    for (int i = 0; i <= kArea / 8; ++i) {
      const int at = i * step;
      // The line through the sequence origin uses the centre-line colour.
      const COLORREF c = at == kOrigin * m_zoom ? opt.centreLine : opt.gridLine;
      // Only lines within one pixel of the clip box are drawn.
      if (at >= clip.left - 1 && at <= clip.right) dc.SolidLine(at, 0, at, area, c);
      if (at >= clip.top - 1 && at <= clip.bottom) dc.SolidLine(0, at, area, at, c);
    }
    // Outlines are drawn from the last entry to the first, so earlier entries' outlines end up on
    // top.
    if (haveSeq)
      for (int i = doc->Sequence(m_seq).count - 1; i >= 0; --i)
        DrawOutline(dc, SequenceToLogical(ShownEntry(i).Rect()), opt.outline);
  }
  // 4. Trackers of the selected entries, moved by the pending offset.
  if (haveSeq)
    for (int index : m_sel.Indices()) dc.TrackerFrame(SequenceToLogical(ShownEntry(index).Rect()), false);
  // 5. A drag over the view.
  if (!m_dragFeedback.IsEmpty()) dc.InvertFrame(m_dragFeedback, 2);
  // 6. The rubber band.
  if (m_mode == Mode::Band || m_mode == Mode::PaletteBand) {
    // The band is kept in unzoomed area dots and is scaled only for drawing.
    CRect band = m_band.Normalized();
    band = CRect(band.left * m_zoom, band.top * m_zoom, band.right * m_zoom, band.bottom * m_zoom);
    if (m_mode == Mode::PaletteBand) {
      dc.InvertFrame(band);
    } else {
      dc.HatchedRect(CRect(band.left, band.top, band.right, band.top + 2), opt.windowText, 2);
      dc.HatchedRect(CRect(band.left, band.bottom - 2, band.right, band.bottom), opt.windowText, 2);
      dc.HatchedRect(CRect(band.left, band.top, band.left + 2, band.bottom), opt.windowText, 2);
      dc.HatchedRect(CRect(band.right - 2, band.top, band.right, band.bottom), opt.windowText, 2);
      dc.TrackerFrame(band, true, TrackerLine::None, TrackerHandles::Inside);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

int CObjView::ActiveTool() const {
  const int t = m_host->CurrentTool();
  // Any host tool this view does not know is treated as the mark tool.
  return t == kToolMark || t == kToolZoom || t == kToolPalette || t == kToolHand || t == kToolStamp ? t : kToolMark;
}

// The tracked flag covers presses this view saw. The key-state query catches a space held before
// focus arrived.
bool CObjView::SpaceHeld() const { return m_spaceDown || Platform().IsKeyDown(VK_SPACE); }

void CObjView::UpdateCursor() {
  if (!Host()) return;
  const int tool = ActiveTool();
  int shape = kCursorArrow;
  // The closed hand during a hand drag comes first. The open hand (hand tool or space) beats the
  // zoom cursors, and the move cursor appears only over the selection.
  if (m_mode == Mode::Hand) {
    shape = kCursorClosedHand;
  } else if (tool == kToolHand || SpaceHeld()) {
    shape = kCursorOpenHand;
  } else if (tool == kToolZoom) {
    shape = Platform().IsKeyDown(VK_CONTROL) ? kCursorZoomOut : kCursorZoomIn;
  } else if (m_hitCode == kHitInside) {
    shape = kCursorSizeAll;
  }
  Host()->SetCursorShape(shape);
}

void CObjView::ShowStatus(CPoint client) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq)) return;
  const CPoint at = ClientToSequence(client);
  // The first entry in sequence order under the point supplies the text. With none under it, the
  // status is cleared.
  for (int i = 0; i < doc->Sequence(m_seq).count; ++i) {
    const ObjEntry e = ShownEntry(i);
    if (e.Rect().PtInRect(at)) {
      m_host->SetStatusText(CObjTree::EntryText(e));
      return;
    }
  }
  m_host->SetStatusText(std::string());
}

bool CObjView::StartDrag(CPoint seqPoint) {
  CObjDoc* doc = GetDocument();
  if (!doc || m_sel.Empty()) return false;
  // The drag carries the entries where they are shown.
  CommitOffset();
  CDataObject drag;
  if (!doc->CopySelection(m_seq, m_sel, drag, seqPoint, true)) return false;
  OfferDrag(std::move(drag));
  // m_ownDrag lets OnDrop tell a move inside this view from a drop from elsewhere. m_droppedHere
  // tells EndDrag whether that drop already recorded.
  m_ownDrag = true;
  m_droppedHere = false;
  return true;
}

void CObjView::OnLButtonDown(unsigned flags, CPoint p) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq)) return;
  m_pressClient = p;
  m_pressSeq = ClientToSequence(p);
  m_scrollAtPress = GetScrollPosition();
  m_dragged = false;
  m_pressCleared = false;
  if (Host()) Host()->SetMouseCapture(true);
  const int tool = ActiveTool();
  const CPoint area = ClientToArea(p);
  // The hand tool or a held space wins over every other tool and over the selection.
  if (tool == kToolHand || SpaceHeld()) {
    m_mode = Mode::Hand;
    UpdateCursor();
    return;
  }
  if (tool == kToolZoom) {
    m_mode = Mode::Zoom;
    return;
  }
  if (tool == kToolPalette) {
    m_mode = Mode::PaletteBand;
    // Palette and selection bands start as an empty rectangle at the press, in area dots.
    m_band = CRect(area, area);
    Invalidate();
    return;
  }
  const bool ctrl = flags & MK_CONTROL, shift = flags & MK_SHIFT;
  // Without Ctrl, a press on the selection waits in PressOnSelection for movement. A press
  // elsewhere clears the selection, and m_pressCleared lets button-up record that.
  if (!m_sel.Empty() && !ctrl) {
    m_hitCode = HitSelected(m_pressSeq);
    if (m_hitCode >= 0) {
      m_mode = Mode::PressOnSelection;
      return;
    }
    ClearSelection();
    m_pressCleared = true;
    RebuildImage();
    RefreshTree();
  }
  if (m_sel.Empty()) {
    // The selectFirst option swaps the role of Shift. Normally a press on an entry without Shift
    // selects it and starts a drag at once. With the option on, that needs Shift.
    const bool dragFirst = m_host->Options().selectFirst ? shift : !shift;
    if (dragFirst && doc->SelectAtPoint(m_seq, m_pressSeq, m_sel) >= 0) {
      m_hitCode = kHitInside;
      RebuildImage();
      RefreshTree();
      // The drag runs its own loop, so no mouse mode stays active.
      m_mode = Mode::None;
      StartDrag(m_pressSeq);
      return;
    }
  }
  // Otherwise, including Ctrl presses and presses that hit no entry, a selection band starts.
  m_mode = Mode::Band;
  m_band = CRect(area, area);
  Invalidate();
}

void CObjView::OnMouseMove(unsigned flags, CPoint p) {
  CMeasureView::OnMouseMove(flags, p);
  if (!GetDocument()) return;
  ShowStatus(p);
  // Moves without a button only update the hit state and the cursor.
  if (!(flags & (MK_LBUTTON | MK_RBUTTON)) && m_mode == Mode::None) {
    m_hitCode = m_sel.Empty() ? -1 : HitSelected(ClientToSequence(p));
    UpdateCursor();
    return;
  }
  // m_dragged stays set once the pointer has moved past the threshold in either direction.
  if (std::abs(p.x - m_pressClient.x) > kDragThreshold || std::abs(p.y - m_pressClient.y) > kDragThreshold)
    m_dragged = true;
  switch (m_mode) {
    case Mode::Hand: {
      const int limit = kArea * m_zoom;
      // The hand scrolls opposite to the pointer from the scroll position at the press, limited to
      // 0..kArea·zoom.
      CPoint to(m_scrollAtPress.x - (p.x - m_pressClient.x), m_scrollAtPress.y - (p.y - m_pressClient.y));
      to.x = std::clamp(to.x, 0, limit);
      to.y = std::clamp(to.y, 0, limit);
      ScrollToPosition(to);
      break;
    }
    case Mode::Band:
    case Mode::PaletteBand: {
      // Until the threshold is passed, the band stays empty, so a plain click selects with an
      // empty rectangle.
      if (!m_dragged) break;
      const CPoint a = ClientToArea(p);
      m_band.right = std::clamp(a.x, 0, kArea);
      m_band.bottom = std::clamp(a.y, 0, kArea);
      Invalidate();
      break;
    }
    case Mode::PressOnSelection:
      // A drag of the selection starts only on real movement without Ctrl.
      if (m_dragged && !(flags & MK_CONTROL)) {
        m_mode = Mode::None;
        StartDrag(m_pressSeq);
      }
      break;
    default: break;
  }
}

void CObjView::OnLButtonUp(unsigned flags, CPoint p) {
  CObjDoc* doc = GetDocument();
  if (Host()) Host()->SetMouseCapture(false);
  const Mode mode = m_mode;
  // The mode is cleared first, so every path below leaves the view idle.
  m_mode = Mode::None;
  if (!doc || !doc->HasSequence(m_seq)) return;
  switch (mode) {
    case Mode::Band: {
      CRect r = m_band.Normalized();
      // The band moves from area to sequence coordinates before the document selects inside it.
      r.Offset(-kOrigin, -kOrigin);
      const bool hit = doc->SelectInRect(m_seq, r, m_sel);
      // When the band hit nothing but the press had cleared a selection, that clearing is recorded
      // here.
      if (!hit && m_pressCleared) doc->Record(m_seq, true);
      RebuildImage();
      doc->NotifySeq(this, kObjHintSequenceData, m_seq);
      break;
    }
    case Mode::PaletteBand: {
      CRect r = m_band.Normalized();
      r.Offset(-kOrigin, -kOrigin);
      doc->PaintPalette(m_seq, r, m_host->CurrentPalette());
      RebuildImage();
      doc->NotifySeq(this, kObjHintSequenceData, m_seq);
      break;
    }
    case Mode::Zoom: {
      const CPoint at = ClientToArea(p);
      // A zoom click zooms in one step around the released point, or out with Ctrl.
      SetZoomAt(m_zoom + ((flags & MK_CONTROL) ? -1 : 1), at);
      break;
    }
    case Mode::Hand: UpdateCursor(); break;
    default:
      // A press that ended with no band or drag still records a selection cleared at the press.
      if (m_pressCleared) doc->Record(m_seq, true);
      break;
  }
  Invalidate();
}

void CObjView::OnRButtonDown(unsigned flags, CPoint p) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq)) return;
  // With the zoom tool and right-button zoom enabled, the right button zooms out on release and
  // shows no menu.
  if (ActiveTool() == kToolZoom && m_host->Options().rightButtonZoom) return;
  // Ctrl shows the short copy-and-flip menu. A click on the selection shows the OBJ menu, and any
  // other point shows the sequence menu.
  if (flags & MK_CONTROL) {
    ShowMenu(ShortMenu(), p);
  } else if (HitSelected(ClientToSequence(p)) >= 0) {
    ShowMenu(ObjMenu(), p);
  } else {
    ShowMenu(SequenceMenu(), p);
  }
}

void CObjView::OnRButtonUp(unsigned, CPoint p) {
  // Zooms out one step around the released point; SetZoomAt ignores zoom 0.
  if (ActiveTool() == kToolZoom && m_host->Options().rightButtonZoom) SetZoomAt(m_zoom - 1, ClientToArea(p));
}

// ---------------------------------------------------------------------------------------------
// Context menus

std::vector<CMenuSpec> CObjView::SequenceMenu() const {
  return {Item("Add Sequence", kCmdObjAddSequence),
          Item("Delete Sequence", kCmdObjDeleteSequence),
          Separator(),
          PreviewSetMenu(),
          Item("Animation", kCmdObjAnimation),
          Separator(),
          Item("&Paste\tCtrl+V", ID_EDIT_PASTE),
          Item("SelectAll(&L)\tCtrl+A", kCmdObjSelectAll),
          Separator(),
          Item("Properties", kCmdObjProperties)};
}

std::vector<CMenuSpec> CObjView::ObjMenu() const {
  std::vector<CMenuSpec> items = FlipItems();
  items.push_back(Separator());
  for (CMenuSpec& a : AttributeItems()) items.push_back(std::move(a));
  items.push_back(Separator());
  items.push_back(Item("Group", kCmdObjGroup));
  items.push_back(Item("Group Cancel", kCmdObjGroupCancel));
  items.push_back(PreviewSetMenu());
  items.push_back(Separator());
  items.push_back(Item("Cu&t\tCtrl+X", ID_EDIT_CUT));
  items.push_back(Item("&Copy\tCtrl+C", ID_EDIT_COPY));
  items.push_back(Item("&Paste\tCtrl+V", ID_EDIT_PASTE));
  items.push_back(Item("&Delete\tDel", kCmdObjDelete));
  items.push_back(Item("SelectAll(&L)\tCtrl+A", kCmdObjSelectAll));
  items.push_back(Separator());
  items.push_back(Item("Properties", kCmdObjProperties));
  return items;
}

std::vector<CMenuSpec> CObjView::ShortMenu() const {
  std::vector<CMenuSpec> items = CopyFlipItems();
  items.push_back(Separator());
  for (CMenuSpec& f : FlipItems()) items.push_back(std::move(f));
  items.push_back(Separator());
  items.push_back(Item("&Copy\tCtrl+C", ID_EDIT_COPY));
  items.push_back(Item("&Paste\tCtrl+V", ID_EDIT_PASTE));
  items.push_back(Item("&Delete\tDel", kCmdObjDelete));
  return items;
}

namespace {
// Submenus are walked recursively. Each leaf with a command gets its enabled and checked state
// from the command chain.
void Decorate(std::vector<CMenuSpec>& items, const std::vector<CCmdTarget*>& chain) {
  for (CMenuSpec& item : items) {
    if (!item.children.empty()) {
      Decorate(item.children, chain);
    } else if (item.command != 0) {
      const CCmdUI ui = RouteUpdate(chain, item.command);
      item.enabled = ui.Enabled();
      item.checked = ui.Checked();
    }
  }
}
}  // namespace

std::vector<CCmdTarget*> CObjView::CommandTargets() {
  // The chain runs view, document, frame, main frame, leaving out any that do not exist.
  std::vector<CCmdTarget*> chain{this};
  if (CView::GetDocument()) chain.push_back(CView::GetDocument());
  if (CFrameWnd* f = GetParentFrame()) {
    chain.push_back(f);
    if (CMainFrame* m = f->GetMainFrame()) chain.push_back(m);
  }
  return chain;
}

void CObjView::ShowMenu(const std::vector<CMenuSpec>& items, CPoint client, CView* at) {
  // The given list is copied so decorating does not touch the caller's menu.
  std::vector<CMenuSpec> decorated = items;
  Decorate(decorated, CommandTargets());
  // The `at` view lets the list show this view's menus at its own points.
  const int id = m_host->TrackContextMenu(at ? *at : *this, decorated, client);
  if (id != 0) RunCommand(id);
}

void CObjView::RunCommand(int id) {
  const std::vector<CCmdTarget*> chain = CommandTargets();
  // The command's state is checked again before it runs, since it may have changed while the menu
  // was open.
  if (RouteUpdate(chain, id).Enabled()) RouteCommand(chain, id);
}

// ---------------------------------------------------------------------------------------------
// Keys

void CObjView::OnKeyDown(int key, unsigned flags) {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  const bool repeat = flags & kKeyRepeat;
  const bool arrow = key >= kKeyLeft && key <= kKeyDown;
  // Held-key repeats are ignored except for the arrows.
  if (repeat && !arrow) return;
  const ObjViewOptions opt = m_host->Options();
  switch (key) {
    case kKeyBack:
    case kKeyDelete: DeleteSelected(); break;
    case kKeyTab:
      if (CObjFrame* frame = GetObjFrame()) frame->SwitchPane();
      break;
    case VK_SHIFT:
    case VK_CONTROL: UpdateCursor(); break;
    case VK_SPACE:
      m_spaceDown = true;
      UpdateCursor();
      break;
    case kKeyEscape:
      if (!doc->HasSequence(m_seq)) break;
      ClearSelection();
      // Escape clears the selection and records the cleared state.
      doc->Record(m_seq, true);
      RebuildImage();
      RefreshTree();
      break;
    case kKeyLeft: MoveSelection(-1, 0); break;
    case kKeyUp: MoveSelection(0, -1); break;
    case kKeyRight: MoveSelection(1, 0); break;
    case kKeyDown: MoveSelection(0, 1); break;
    case 'F': SetGrid(!m_grid); break;
    case 'M': m_host->SelectTool(kToolMark); break;
    case 'O': m_host->TogglePaletteBar(); break;
    case 'P': m_host->TogglePreviewBar(); break;
    case 'R': doc->Undo(); break;
    case 'Z':
      // With zKeyZooms, Z and X zoom in and out one step. Otherwise Z selects the zoom tool and X
      // does nothing.
      if (opt.zKeyZooms)
        SetZoom(m_zoom + 1);
      else
        m_host->SelectTool(kToolZoom);
      break;
    case 'X':
      if (opt.zKeyZooms) SetZoom(m_zoom - 1);
      break;
    default: break;
  }
}

void CObjView::OnKeyUp(int key, unsigned) {
  // The space flag is cleared first, so the cursor update below no longer shows the hand.
  if (key == VK_SPACE) m_spaceDown = false;
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_SPACE) UpdateCursor();
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

void CObjView::EndDrag(DropEffect) {
  if (Host()) Host()->SetMouseCapture(false);
  CObjDoc* doc = GetDocument();
  // A drop on this same view recorded itself.
  if (m_ownDrag && !m_droppedHere && doc && doc->HasSequence(m_seq)) doc->Record(m_seq, true);
  m_ownDrag = false;
  m_droppedHere = false;
}

DropEffect CObjView::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) {
  // Feedback is reset on entry, so a rectangle left from an earlier drag is not reused.
  m_dragFeedback = CRect();
  return OnDragOver(data, keys, p);
}

DropEffect CObjView::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  CObjDoc* doc = GetDocument();
  // Unacceptable data removes any feedback and refuses the drop.
  if (!doc || !doc->HasSequence(m_seq) || !CObjDoc::AcceptsDrop(data)) {
    OnDragLeave();
    return DROPEFFECT_NONE;
  }
  CObjClipboard::Marker marker;
  ObjBlock block;
  CRect feedback;
  const Bytes* m = data.GetData(CObjClipboard::kFormatMarker);
  const Bytes* cells = data.GetData(CObjClipboard::kFormatScreenData);
  const Bytes* objs = data.GetData(CObjClipboard::kFormatObjData);
  // Screen-cell data is tried first; OBJ entry data is tried only when that is absent or fails to
  // decode.
  const bool decoded = (cells && CObjClipboard::DecodeScreenCells(*cells, block)) ||
                       (objs && CObjClipboard::DecodeObjData(*objs, block));
  // Feedback is drawn only for a decodable marker and a non-empty block that fits in a sequence.
  // Otherwise the drop is still offered, with no rectangle.
  if (m && CObjClipboard::DecodeMarker(*m, marker) && decoded && !block.entries.empty() &&
      int(block.entries.size()) <= ObjSequence::kMaxEntries) {
    CRect size;
    for (const ObjEntry& e : block.entries) size.Union(e.Rect());
    const CPoint l = ClientToLogical(p);
    // The marker offsets the pointer's dot to the block's corner. For example, at zoom 2, logical
    // (100,60) with marker (-4,-2) gives (46,28), and a 16x8 block gives feedback
    // (92,56)-(124,72).
    const CPoint at(l.x / m_zoom + marker.x, l.y / m_zoom + marker.y);
    feedback = CRect(at.x * m_zoom, at.y * m_zoom, (at.x + size.Width()) * m_zoom, (at.y + size.Height()) * m_zoom);
  }
  // The view is repainted only when the rectangle actually changes.
  if (!(feedback == m_dragFeedback)) {
    m_dragFeedback = feedback;
    Invalidate();
  }
  return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CObjView::OnDragLeave() {
  if (m_dragFeedback.IsEmpty()) return;
  m_dragFeedback = CRect();
  Invalidate();
}

bool CObjView::OnDrop(const CDataObject& data, DropEffect effect, CPoint p) {
  OnDragLeave();
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq) || effect == DROPEFFECT_NONE || !CObjDoc::AcceptsDrop(data)) return false;
  CObjClipboard::Marker marker;
  // Without a readable marker, the default marker is used.
  if (const Bytes* m = data.GetData(CObjClipboard::kFormatMarker)) CObjClipboard::DecodeMarker(*m, marker);
  const CPoint point = CObjDoc::DropPoint(p, GetScrollPosition(), m_zoom, marker.x, marker.y);
  // Only a move of this view's own drag is passed as a move; other drops are handled as copies.
  const bool ownMove = m_ownDrag && effect == DROPEFFECT_MOVE;
  CommitOffset();
  // EndDrag then skips its own record for a drag dropped here.
  m_droppedHere = m_ownDrag;
  // The document records and sends hint 4, which rebuilds the image.
  return doc->Drop(m_seq, data, ownMove, point, m_sel);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CObjView::ApplyToSelection(void (*change)(ObjEntry&, int), int value, bool records) {
  CObjDoc* doc = GetDocument();
  // Returns false, changing nothing, without a sequence or a selection.
  if (!doc || !doc->HasSequence(m_seq) || m_sel.Empty()) return false;
  CommitOffset();
  // The callback gets each selected entry and the value, for example a palette number or an
  // attribute bit.
  for (ObjEntry& e : doc->Sequence(m_seq))
    if (e.selected) change(e, value);
  m_sel.RebuildFrom(doc->Sequence(m_seq));
  // With records false, only the list is refreshed; there is no record, image rebuild or hint.
  // Priority changes use this.
  if (!records) {
    RefreshTree();
    return true;
  }
  doc->Record(m_seq, true);
  RebuildImage();
  doc->NotifySeq(this, kObjHintSequenceData, m_seq);
  return true;
}

void CObjView::Flip(int kind, const CRect& b) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq) || m_sel.Empty()) return;
  CommitOffset();
  // The bounds come from the caller, so CopyAndFlip can mirror pasted entries within the original
  // bounds.
  const int mode = doc->CharMode();
  for (ObjEntry& e : doc->Sequence(m_seq)) {
    if (!e.selected) continue;
    switch (kind) {
      case kFlipV:
        e.vFlip ^= 1;
        // Mirrors inside the bounds, with one character's height 8 × CharMode. For bounds 0..16
        // and mode 1, y 0 goes to 8 and y 8 goes to 0.
        e.y = b.top + b.bottom - e.y - 8 * mode;
        break;
      case kFlipH:
        e.hFlip ^= 1;
        // For bounds 0..24, x 0 goes to 16 and x 16 goes to 0, so the 8-dot columns swap.
        e.x = b.left + b.right - 8 - e.x;
        break;
      case kFlipVCentre:
        e.vFlip ^= 1;
        // The centre-line flips mirror about the sequence origin. With mode 1, y 0 goes to -8 and
        // y -8 goes to 0.
        e.y = -e.y - 8 * mode;
        break;
      default:
        e.hFlip ^= 1;
        // Toggling the flag and mirroring the position means flipping twice restores the entry.
        e.x = -e.x - 8;
        break;
    }
  }
  m_sel.RebuildFrom(doc->Sequence(m_seq));
  doc->Record(m_seq, true);
  RebuildImage();
  doc->NotifySeq(this, kObjHintSequenceData, m_seq);
}

void CObjView::CopyAndFlip(int kind) {
  CObjDoc* doc = GetDocument();
  if (!doc || !doc->HasSequence(m_seq) || m_sel.Empty()) return;
  // The bounds are taken from the shown positions before anything else changes.
  const CRect bounds = FlipBounds();
  CommitOffset();
  CDataObject copy;
  // The copy is made at point 0,0, cleared from the selection, and pasted back. The pasted entries
  // are the new selection, and Flip mirrors them.
  if (!doc->CopySelection(m_seq, m_sel, copy, CPoint(0, 0), false)) return;
  ClearSelection();
  if (!doc->Paste(m_seq, copy, m_sel)) return;
  Flip(kind, bounds);
}

void CObjView::SetSizes(bool vertical, int code) {
  struct Rule {
    static void Height(ObjEntry& e, int h) {
      // Choosing a height of size code 2 or more forces width code 1 when the width code is 0.
      // Choosing height 0 forces width code 1 when the width code is 2 or more. For example, width
      // 0 with vertical 32 dot gives Make(1,2).
      const int w = e.Size().WidthCode();
      if (h >= 2 && w == 0)
        e.sizeCode = SizeCode::Make(1, h).value;
      else if (h == 0 && w >= 2)
        e.sizeCode = SizeCode::Make(1, 0).value;
      else
        e.sizeCode = SizeCode::Make(w, h).value;
    }
    static void Width(ObjEntry& e, int w) {
      const int h = e.Size().HeightCode();
      // Width works the same way with the codes swapped.
      if (w >= 2 && h == 0)
        e.sizeCode = SizeCode::Make(w, 1).value;
      else if (w == 0 && h >= 2)
        e.sizeCode = SizeCode::Make(0, 1).value;
      else
        e.sizeCode = SizeCode::Make(w, h).value;
    }
  };
  ApplyToSelection(vertical ? &Rule::Height : &Rule::Width, code);
}

void CObjView::Properties() {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  // The lists offer the paths of the character documents currently open, from the document's
  // services.
  CObjPropertiesDlg dlg(*doc, doc->Services().characterDocuments->CharacterDocumentPaths());
  Platform().RunDialog(dlg);
}

bool CObjView::OnCommand(int id) {
  CObjDoc* doc = GetDocument();
  // Zoom commands work even without a document.
  if (id >= kCmdObjZoomX1 && id < kCmdObjZoomX1 + 16) {
    SetZoom(id - kCmdObjZoomX1 + 1);
    return true;
  }
  if (!doc) return false;
  if (id >= kCmdObjPalette0 && id < kCmdObjPalette0 + 16) {
    // The palette is the id's offset from kCmdObjPalette0, 0 to 15.
    ApplyToSelection([](ObjEntry& e, int v) { e.palette = uint8_t(v); }, id - kCmdObjPalette0);
    return true;
  }
  if (id >= kCmdObjVerticalSize8 && id < kCmdObjVerticalSize8 + 4) {
    SetSizes(true, id - kCmdObjVerticalSize8);
    return true;
  }
  if (id >= kCmdObjHorizontalSize8 && id < kCmdObjHorizontalSize8 + 4) {
    SetSizes(false, id - kCmdObjHorizontalSize8);
    return true;
  }
  if (id >= kCmdObjRotationParam0 && id < kCmdObjRotationParam0 + 32) {
    ApplyToSelection(
        [](ObjEntry& e, int v) {
          // Choosing a rotation parameter also turns rotation on.
          e.attrFlags |= kObjRotation;
          e.affineIndex = uint8_t(v);
        },
        id - kCmdObjRotationParam0);
    return true;
  }
  if (id >= kCmdObjPriority1 && id < kCmdObjPriority1 + 4) {
    // Priority changes are applied without a record or hint, so only the list is refreshed.
    ApplyToSelection([](ObjEntry& e, int v) { e.priority = int16_t(v); }, id - kCmdObjPriority1, false);
    return true;
  }
  if (id >= kCmdObjPreviewSet0 && id < kCmdObjPreviewSet0 + 4) {
    doc->SetPreviewSlot(id - kCmdObjPreviewSet0);
    return true;
  }
  // The unary plus turns each capture-free lambda into a plain function pointer. The two branches
  // then have one type and fit ApplyToSelection.
  auto flag = [this](uint16_t bit, bool on) {
    ApplyToSelection(
        on ? +[](ObjEntry& e, int b) { e.attrFlags = uint16_t(e.attrFlags | b); }
           : +[](ObjEntry& e, int b) { e.attrFlags = uint16_t(e.attrFlags & ~b); },
        bit);
  };
  switch (id) {
    case kCmdObjZoomIn: SetZoom(m_zoom + 1); return true;
    case kCmdObjZoomOut: SetZoom(m_zoom - 1); return true;
    case kCmdObjGrid: SetGrid(!m_grid); return true;
    case kCmdObjAddSequence: AddSequence(); return true;
    case kCmdObjDeleteSequence: DeleteSequence(); return true;
    case kCmdObjGroup:
    case kCmdObjGroupCancel:
      if (!doc->HasSequence(m_seq)) return true;
      CommitOffset();
      // The image is rebuilt and other panes are told only when the grouping actually changed.
      if (id == kCmdObjGroup ? doc->Group(m_seq) : doc->GroupCancel(m_seq)) {
        RebuildImage();
        doc->NotifySeq(this, kObjHintSequenceData, m_seq);
      }
      return true;
    case kCmdObjDelete: DeleteSelected(); return true;
    case kCmdObjChangePalette: m_host->SelectTool(kToolPalette); return true;
    case kCmdObjZoomTool: m_host->SelectTool(kToolZoom); return true;
    case kCmdObjWindow: m_host->ShowAnimationWindow(*doc); return true;
    case kCmdObjAnimation: m_host->OpenAnimationFrame(*doc); return true;
    case kCmdObjProperties: Properties(); return true;
    case kCmdObjFlipVertical: Flip(kFlipV, FlipBounds()); return true;
    case kCmdObjFlipHorizontal: Flip(kFlipH, FlipBounds()); return true;
    case kCmdObjFlipVerticalCentre: Flip(kFlipVCentre, FlipBounds()); return true;
    case kCmdObjFlipHorizontalCentre: Flip(kFlipHCentre, FlipBounds()); return true;
    case kCmdObjCopyFlipVertical: CopyAndFlip(kFlipV); return true;
    case kCmdObjCopyFlipHorizontal: CopyAndFlip(kFlipH); return true;
    case kCmdObjCopyFlipVerticalCentre: CopyAndFlip(kFlipVCentre); return true;
    case kCmdObjCopyFlipHorizontalCentre: CopyAndFlip(kFlipHCentre); return true;
    case kCmdObj4Bit: ApplyToSelection([](ObjEntry& e, int) { e.colorMode = 2; }, 0); return true;
    case kCmdObj8Bit: ApplyToSelection([](ObjEntry& e, int) { e.colorMode = 3; }, 0); return true;
    case kCmdObjMosaicOff: flag(kObjMosaic, false); return true;
    case kCmdObjMosaicOn: flag(kObjMosaic, true); return true;
    case kCmdObjModeNormal:
      // Normal mode clears both bits. Translucent and window modes each set their bit and clear
      // the other, so at most one is set.
      ApplyToSelection([](ObjEntry& e, int) { e.attrFlags &= uint16_t(~(kObjSemiTransparent | kObjWindow)); }, 0);
      return true;
    case kCmdObjModeTranslucent:
      ApplyToSelection([](ObjEntry& e,
                          int) { e.attrFlags = uint16_t((e.attrFlags | kObjSemiTransparent) & ~kObjWindow); },
                       0);
      return true;
    case kCmdObjModeWindow:
      ApplyToSelection([](ObjEntry& e,
                          int) { e.attrFlags = uint16_t((e.attrFlags | kObjWindow) & ~kObjSemiTransparent); },
                       0);
      return true;
    case kCmdObjRotationOff: flag(kObjRotation, false); return true;
    case kCmdObjRotationOn: flag(kObjRotation, true); return true;
    case kCmdObjDoubleOff: flag(kObjDoubleSize, false); return true;
    case kCmdObjDoubleOn: flag(kObjDoubleSize, true); return true;
    case ID_EDIT_COPY: {
      if (m_sel.Empty()) return true;
      CommitOffset();
      CDataObject data;
      // The pending move is committed first, so the clipboard gets the shown positions.
      if (doc->CopySelection(m_seq, m_sel, data, CPoint(0, 0), false)) Platform().SetClipboard(data);
      return true;
    }
    case ID_EDIT_CUT: return true;  // the OBJ editor does not cut
    case ID_EDIT_PASTE:
      if (!doc->HasSequence(m_seq)) return true;
      CommitOffset();
      // The paste goes into this sequence and m_sel is passed along with it.
      doc->Paste(m_seq, Platform().GetClipboard(), m_sel);
      return true;
    case kCmdObjSelectAll:
      if (!doc->HasSequence(m_seq)) return true;
      ClearSelection();
      // After clearing, toggling each entry selects all of them.
      for (int i = 0; i < doc->Sequence(m_seq).count; ++i) doc->ToggleSelect(m_seq, i, m_sel);
      m_sel.Sort();
      doc->Record(m_seq, false);
      RebuildImage();
      RefreshTree();
      return true;
    default: return false;
  }
}

bool CObjView::OnUpdateCommand(CCmdUI& ui) {
  const int id = ui.Id();
  CObjDoc* doc = GetDocument();
  const bool any = !m_sel.Empty();
  if (id >= kCmdObjZoomX1 && id < kCmdObjZoomX1 + 16) {
    ui.Enable(true);
    // Each zoom item is checked when it matches the current zoom.
    ui.SetCheck(m_zoom == id - kCmdObjZoomX1 + 1);
    return true;
  }
  const auto in = [id](int first, int n) { return id >= first && id < first + n; };
  // Every id in these ranges is enabled only while something is selected.
  if (in(kCmdObjPalette0, 16) || in(kCmdObjVerticalSize8, 4) || in(kCmdObjHorizontalSize8, 4) ||
      in(kCmdObjRotationParam0, 32) || in(kCmdObjFlipVerticalCentre, 6) || in(kCmdObjMosaicOff, 9)) {
    ui.Enable(any);
    return true;
  }
  // Priority and preview-slot commands need only a document, not a selection.
  if (in(kCmdObjPriority1, 4) || in(kCmdObjPreviewSet0, 4)) {
    ui.Enable(doc != nullptr);
    return true;
  }
  switch (id) {
    case kCmdObjZoomIn: ui.Enable(m_zoom < 16); return true;
    case kCmdObjZoomOut: ui.Enable(m_zoom > 1); return true;
    case kCmdObjGrid:
      ui.Enable(true);
      ui.SetCheck(m_grid);
      return true;
    case kCmdObjFlipVertical:
    case kCmdObjFlipHorizontal:
    case kCmdObj4Bit:
    case kCmdObj8Bit:
    case kCmdObjDelete:
    case ID_EDIT_COPY: ui.Enable(any); return true;
    case ID_EDIT_CUT: ui.Enable(false); return true;
    case kCmdObjGroup: ui.Enable(doc && doc->CanGroup(m_seq)); return true;
    case kCmdObjGroupCancel: ui.Enable(doc && doc->CanGroupCancel(m_seq)); return true;
    case ID_EDIT_PASTE: {
      // Paste is enabled when the clipboard holds screen cells or OBJ data, whatever the
      // selection.
      const CDataObject clip = Platform().GetClipboard();
      ui.Enable(doc &&
                (clip.HasFormat(CObjClipboard::kFormatScreenData) || clip.HasFormat(CObjClipboard::kFormatObjData)));
      return true;
    }
    case kCmdObjAddSequence:
    case kCmdObjDeleteSequence:
    case kCmdObjChangePalette:
    case kCmdObjZoomTool:
    case kCmdObjWindow:
    case kCmdObjAnimation:
    case kCmdObjProperties:
    case kCmdObjSelectAll: ui.Enable(doc != nullptr); return true;
    default: return false;
  }
}

}  // namespace zq
