/*
 * Ties one animation view to one animation of its OBJ document and edits that animation's frames.
 * A view claims an animation by keeping its index in m_anime and setting the animation's
 * openInView flag. Release clears the flag only when no other view of the document shows that
 * animation, and a deletion renumbers the other views or moves them to another animation. Edits go
 * through the document and end in Changed, which clamps the current and anchor indices to 0..frame
 * count, resizes the scroll area, refreshes the bar and repaints every animation view. Playing
 * runs a timer that advances a tick counter; while it runs, OnDraw draws only the stage.
 */
#include "obj/CObjAnimeView.h"

#include <algorithm>
#include <cstdlib>

#include "common/TextFormat.h"
#include "framework/CDrawContext.h"
#include "framework/IPlatform.h"
#include "obj/CAnimeBar.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjDoc.h"
#include "obj/CObjListView.h"
#include "obj/CObjPropertiesDlg.h"

namespace zq {
namespace {

// A function-local static, so every view built without a host shares one default instance.
IAnimeViewHost& NeutralHost() {
  static IAnimeViewHost host;
  return host;
}

// Horizontal strip: a text line above the picture and two below it.
constexpr int kTextLine = 18;
// The picture starts 2 pixels below the first text line, at y = 20 in the slot.
constexpr int kPictureTop = kTextLine + 2;
// Vertical strip: the frame number left of the picture, the text right of it.
constexpr int kPictureLeft = 40;
// In the vertical strip the picture is inset this much at the row's top and bottom, so its side is
// cellSize − 6.
constexpr int kRowInset = 3;

}  // namespace

CObjAnimeView::CObjAnimeView(IAnimeViewHost* host) : m_host(host ? host : &NeutralHost()) {}

CObjAnimeView::~CObjAnimeView() {
  // The timer is killed first so that no tick can call AdvancePlay on a view being destroyed.
  if (m_playTimer) Platform().KillTimer(m_playTimer);
  Release();
  // The other windows' lists lose this view's "*".
  RefreshOtherViews();
}

CObjDoc* CObjAnimeView::GetDocument() const { return dynamic_cast<CObjDoc*>(CView::GetDocument()); }

CAnimeBar* CObjAnimeView::Bar() const {
  auto* frame = dynamic_cast<CAnimeChildFrm*>(GetParentFrame());
  return frame ? &frame->Bar() : nullptr;
}

// Null when there is no document or the index is out of range, for example -1 after a deletion.
AnimeData* CObjAnimeView::Anime() const {
  CObjDoc* doc = GetDocument();
  if (!doc || m_anime < 0 || m_anime >= doc->AnimeCount()) return nullptr;
  return &doc->Animes()[size_t(m_anime)];
}

int CObjAnimeView::FrameCount() const {
  const AnimeData* a = Anime();
  return a ? a->FrameCount() : 0;
}

// Example: current 5, anchor 2, 4 frames gives first 2 and last min(5, 3) = 3, so true. With
// current and anchor both on the empty slot (4), first 4 > last 3 gives false.
bool CObjAnimeView::SelectedRange(int& first, int& last) const {
  first = std::min(m_current, m_anchor);
  last = std::min(std::max(m_current, m_anchor), FrameCount() - 1);
  return first <= last;
}

// ---------------------------------------------------------------------------------------------
// Claims

int CObjAnimeView::FirstUnclaimed(const CObjDoc& doc) {
  for (int i = 0; i < doc.AnimeCount(); ++i)
    if (!doc.Animes()[size_t(i)].openInView) return i;
  return -1;
}

bool CObjAnimeView::ShownElsewhere(int index) const {
  CObjDoc* doc = GetDocument();
  if (!doc) return false;
  for (CView* v : doc->Views())
    if (auto* other = dynamic_cast<CObjAnimeView*>(v); other && other != this && other->m_anime == index) return true;
  return false;
}

// m_anime is set even for an invalid index; the flag is set only when Anime() finds the animation.
void CObjAnimeView::Claim(int index) {
  m_anime = index;
  if (AnimeData* a = Anime()) a->openInView = 1;
}

void CObjAnimeView::Release() {
  AnimeData* a = Anime();
  // Two views may show the same animation: it stays claimed while the other one shows it.
  if (a) a->openInView = ShownElsewhere(m_anime) ? 1 : 0;
  m_anime = -1;
}

// Example: from 2 with 5 animations checks 2, 3, 4, then 1, 0. A `from` past the end is capped by
// the min in the downward pass.
bool CObjAnimeView::TakeFreeAnime(int from) {
  CObjDoc* doc = GetDocument();
  if (!doc) return false;
  for (int i = std::max(0, from); i < doc->AnimeCount(); ++i)
    if (!doc->Animes()[size_t(i)].openInView) return Claim(i), true;
  for (int i = std::min(from, doc->AnimeCount()) - 1; i >= 0; --i)
    if (!doc->Animes()[size_t(i)].openInView) return Claim(i), true;
  return false;
}

void CObjAnimeView::OnInitialUpdate() {
  CObjDoc* doc = GetDocument();
  // The bar is pointed at this view before Changed, so RefreshBar finds itself as the bar's view.
  if (CAnimeBar* bar = Bar()) bar->SetView(this);
  if (doc) {
    int i = FirstUnclaimed(*doc);
    // When every animation is already shown, a new one is appended so that this view gets its own.
    if (i < 0) i = doc->AddAnime();
    Claim(i);
  }
  m_current = m_anchor = 0;
  Changed();
}

void CObjAnimeView::OnUpdate(CView* /*sender*/, int /*hint*/, const void* /*arg*/) {
  CObjDoc* doc = GetDocument();
  if (doc && m_anime >= 0) {
    // A document read again has new animations: the view claims one of those.
    if (m_anime >= doc->AnimeCount()) {
      m_anime = -1;
      if (!TakeFreeAnime(0)) Claim(doc->AddAnime());
    } else {
      // Claiming the same index again sets openInView once more, so the claim holds even when the
      // document's animation data was replaced.
      Claim(m_anime);
    }
  }
  ClampIndices();
  UpdateLayout();
  RefreshBar();
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Operations

void CObjAnimeView::ClampIndices() {
  // The upper bound is the count itself, not count − 1, so the empty insertion slot stays
  // reachable.
  const int count = FrameCount();
  m_current = std::clamp(m_current, 0, count);
  m_anchor = std::clamp(m_anchor, 0, count);
}

void CObjAnimeView::RefreshBar() {
  // The bar is refreshed only while it works for this view; otherwise another view's state would
  // overwrite it.
  if (CAnimeBar* bar = Bar(); bar && bar->View() == this) bar->Refresh();
}

// Other views are refreshed piece by piece rather than through Changed, because their Changed
// would call back here without end.
void CObjAnimeView::RefreshOtherViews() {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  for (CView* v : doc->Views())
    if (auto* other = dynamic_cast<CObjAnimeView*>(v); other && other != this) {
      other->ClampIndices();
      other->UpdateLayout();
      other->RefreshBar();
      other->Invalidate();
    }
}

void CObjAnimeView::Changed() {
  ClampIndices();
  UpdateLayout();
  RefreshBar();
  Invalidate();
  RefreshOtherViews();
}

void CObjAnimeView::ShowAnime(int index) {
  CObjDoc* doc = GetDocument();
  if (!doc || index < 0 || index >= doc->AnimeCount()) return;
  // Release comes first so the old animation's flag drops, unless another view shows it. When
  // index is already shown here, Claim sets the flag again.
  Release();
  Claim(index);
  m_current = m_anchor = 0;
  ScrollToPosition(CPoint(0, 0));
  Changed();
}

void CObjAnimeView::AddAnime() {
  CObjDoc* doc = GetDocument();
  if (!doc) return;
  Release();
  Claim(doc->AddAnime());
  m_current = m_anchor = 0;
  ScrollToPosition(CPoint(0, 0));
  Changed();
}

// Example: with animation 1 deleted, a view on 3 moves to 2. A view on the deleted one takes the
// next free animation or has its frame closed.
void CObjAnimeView::AnimeDeleted(int deleted) {
  if (m_anime < 0) return;
  if (m_anime > deleted) {
    --m_anime;
  } else if (m_anime == deleted) {
    m_anime = -1;
    if (!TakeFreeAnime(deleted)) {
      Host().CloseFrameLater(GetParentFrame());
      return;
    }
    m_current = m_anchor = 0;
  }
}

void CObjAnimeView::DeleteAnime() {
  CObjDoc* doc = GetDocument();
  if (!doc || m_anime < 0) return;
  if (ShowMessage(kMsgDeleteAnime, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The question is asked before the count check, so the last animation is refused only after the
  // user confirms.
  if (doc->AnimeCount() <= 1) {
    ShowMessage(kMsgNotDelete, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int deleted = m_anime;
  // m_anime is cleared without Release because the deleted animation's flag goes away with it.
  m_anime = -1;
  doc->DeleteAnime(deleted);
  m_current = m_anchor = 0;
  ScrollToPosition(CPoint(0, 0));
  // The search starts at `deleted`, which after the deletion holds the animation that followed.
  const bool kept = TakeFreeAnime(deleted);
  // The other windows follow the renumbering; one that showed the same animation moves on too.
  for (CView* v : doc->Views())
    if (auto* other = dynamic_cast<CObjAnimeView*>(v); other && other != this) other->AnimeDeleted(deleted);
  // The frame closes only after the other views have been renumbered, so they never see this view
  // holding a stale index.
  if (!kept) Host().CloseFrameLater(GetParentFrame());
  Changed();
}

// Scrolls the least distance along the strip's axis. Example: pitch 80, frame 5 spans 400..480; a
// client 300 wide at pos.x 0 scrolls to 180.
void CObjAnimeView::ScrollIntoView(int index) {
  const CRect r = FrameRect(index);
  const CSize client = ClientSize();
  CPoint pos = GetScrollPosition();
  if (Options().horizontal) {
    if (r.left < pos.x)
      pos.x = r.left;
    else if (r.right > pos.x + client.cx)
      pos.x = r.right - client.cx;
  } else {
    if (r.top < pos.y)
      pos.y = r.top;
    else if (r.bottom > pos.y + client.cy)
      pos.y = r.bottom - client.cy;
  }
  ScrollToPosition(pos);
}

// Frames are unchanged, so this skips Changed: there is no layout update and other views are not
// refreshed.
void CObjAnimeView::SetCurrent(int index, bool extend) {
  m_current = std::clamp(index, 0, FrameCount());
  if (!extend) m_anchor = m_current;
  ScrollIntoView(m_current);
  RefreshBar();
  Invalidate();
}

void CObjAnimeView::StepSequences(bool up) {
  CObjDoc* doc = GetDocument();
  int first = 0, last = -1;
  if (!doc || !SelectedRange(first, last)) return;
  // Only existing frames are stepped, because SelectedRange leaves out the empty slot.
  for (int i = first; i <= last; ++i) doc->StepFrameSequence(m_anime, i, up);
  Changed();
}

void CObjAnimeView::StepDurations(bool up) {
  CObjDoc* doc = GetDocument();
  int first = 0, last = -1;
  if (!doc || !SelectedRange(first, last)) return;
  for (int i = first; i <= last; ++i) doc->StepFrameDuration(m_anime, i, up);
  Changed();
}

void CObjAnimeView::CollapseSelection() {
  m_anchor = m_current;
  RefreshBar();
  Invalidate();
}

void CObjAnimeView::DeleteSelectedFrames() {
  CObjDoc* doc = GetDocument();
  const int count = FrameCount();
  if (!doc || count == 0) return;
  int first = 0, last = -1;
  // Example: current 3 and anchor 3 gives range 3..3, which is not several frames, so frame 3
  // alone goes. From the empty slot of 5 frames, the range is false and frame min(5, 4) = 4 goes.
  if (SelectedRange(first, last) && last > first) {
    doc->DeleteFrameRange(m_anime, first, last);
  } else {
    first = std::min(m_current, count - 1);
    doc->DeleteFrame(m_anime, first);
  }
  // min keeps the index within the new count, which lands on the empty slot when the last frames
  // went.
  m_current = m_anchor = std::min(first, FrameCount());
  Changed();
}

void CObjAnimeView::InsertFrame(int pos, int sequence, int duration) {
  CObjDoc* doc = GetDocument();
  if (!doc || m_anime < 0) return;
  pos = std::clamp(pos, 0, FrameCount());
  // When the document refuses the insert, the view's indices and picture stay as they were.
  if (!doc->InsertFrame(m_anime, pos, sequence, duration)) return;
  m_current = m_anchor = pos;
  ScrollIntoView(pos);
  Changed();
}

void CObjAnimeView::SetCurrentSequence(int sequence) {
  CObjDoc* doc = GetDocument();
  AnimeData* a = Anime();
  if (!doc || !a || !HasCurrentFrame()) return;
  // Only the sequence changes; the current duration is passed back unchanged.
  doc->SetFrame(m_anime, m_current, sequence, a->frames[size_t(m_current)].duration);
  Changed();
}

void CObjAnimeView::SetCurrentDuration(int duration) {
  CObjDoc* doc = GetDocument();
  AnimeData* a = Anime();
  if (!doc || !a || !HasCurrentFrame()) return;
  doc->SetFrame(m_anime, m_current, a->frames[size_t(m_current)].sequence, duration);
  Changed();
}

void CObjAnimeView::SetOffset(int x, int y) {
  CObjDoc* doc = GetDocument();
  AnimeData* a = Anime();
  if (!doc || !a) return;
  // The offset is clamped to the bar's range. An unchanged value returns early, so the document is
  // not marked modified.
  x = std::clamp(x, CAnimeBar::kMinOffset, CAnimeBar::kMaxOffset);
  y = std::clamp(y, CAnimeBar::kMinOffset, CAnimeBar::kMaxOffset);
  if (a->offsetX == x && a->offsetY == y) return;
  a->offsetX = x;
  a->offsetY = y;
  // The offset is written straight into the animation, not through a document method, so the
  // modified flag is set here.
  doc->SetModifiedFlag(true);
  Changed();
}

void CObjAnimeView::SelectAll() {
  const int count = FrameCount();
  if (count == 0) return;
  m_anchor = 0;
  // The current index ends on the last frame, so the current mark is drawn there.
  m_current = count - 1;
  RefreshBar();
  Invalidate();
}

bool CObjAnimeView::CopySelection(CDataObject& out) const {
  const CObjDoc* doc = GetDocument();
  int first = 0, last = -1;
  return doc && SelectedRange(first, last) && doc->CopyFrames(m_anime, first, last, out);
}

bool CObjAnimeView::Paste(const CDataObject& data) {
  CObjDoc* doc = GetDocument();
  if (!doc || m_anime < 0) return false;
  // Example: pasting 3 frames at 2 makes current 2 and anchor 4.
  const int at = std::clamp(m_current, 0, FrameCount());
  const int inserted = doc->PasteFrames(m_anime, at, data);
  if (inserted <= 0) return false;
  m_current = at;
  m_anchor = at + inserted - 1;
  Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CObjAnimeView::OnCommand(int id) {
  CObjDoc* doc = GetDocument();
  if (!doc) return false;
  switch (id) {
    case kCmdAnimeAdd: AddAnime(); return true;
    case kCmdAnimeDelete: DeleteAnime(); return true;
    case kCmdAnimeDeleteRange: DeleteSelectedFrames(); return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: {
      CDataObject data;
      if (!CopySelection(data)) return true;
      Platform().SetClipboard(data);
      // A cut deletes only after the copy succeeded; it deletes the same current–anchor range that
      // was copied.
      if (id == ID_EDIT_CUT) DeleteSelectedFrames();
      return true;
    }
    case ID_EDIT_PASTE: Paste(Platform().GetClipboard()); return true;
    case kCmdAnimeSelectAll: SelectAll(); return true;
    // The animation window has no undo: the document's undo is for the sequences.
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: return true;
    case kCmdObjWindow: Host().OpenObjEditor(*doc); return true;
    case kCmdAnimeProperties: {
      CObjPropertiesDlg dlg(*doc, Host().OpenCharacterPaths());
      Platform().RunDialog(dlg);
      return true;
    }
    default: return false;
  }
}

bool CObjAnimeView::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.Id()) {
    case kCmdAnimeAdd:
    case kCmdAnimeDelete:
    case kCmdAnimeSelectAll:
    case kCmdObjWindow:
    case kCmdAnimeProperties: ui.Enable(GetDocument() != nullptr); return true;
    case kCmdAnimeDeleteRange:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: {
      const int count = FrameCount();
      // Enabled when either end is a real frame. Example: current on the empty slot 5, anchor 2, 5
      // frames gives true.
      ui.Enable(m_current < count || m_anchor < count);
      return true;
    }
    case ID_EDIT_PASTE: ui.Enable(Platform().GetClipboard().HasFormat(CObjClipboard::kFormatAnimeData)); return true;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: ui.Enable(false); return true;
    default: return false;
  }
}

std::vector<CMenuSpec> CObjAnimeView::ContextMenu() {
  // Each item takes its enabled state from OnUpdateCommand through a temporary CCmdUI.
  auto item = [this](const char* text, int id) {
    CCmdUI ui(id);
    OnUpdateCommand(ui);
    return CMenuSpec{text, id, ui.Enabled(), false, {}};
  };
  return {item("Add Animation", kCmdAnimeAdd),
          item("Delete Animation", kCmdAnimeDelete),
          CMenuSpec{},
          item("Cu&t\tCtrl+X", ID_EDIT_CUT),
          item("&Copy\tCtrl+C", ID_EDIT_COPY),
          item("&Paste\tCtrl+V", ID_EDIT_PASTE),
          item("&Delete\tDel", kCmdAnimeDeleteRange),
          item("SelectAll(&L)\tCtrl+A", kCmdAnimeSelectAll),
          CMenuSpec{},
          item("Properties", kCmdAnimeProperties)};
}

// ---------------------------------------------------------------------------------------------
// Keys and pointer

void CObjAnimeView::OnKeyDown(int key, unsigned flags) {
  // Arrows along the strip move the current frame, Shift extending the range; arrows across the
  // strip step the sequence numbers of the selected frames.
  const bool horizontal = Options().horizontal, extend = (flags & MK_SHIFT) != 0;
  switch (key) {
    case kKeyLeft: horizontal ? StepCurrent(-1, extend) : StepSequences(false); break;
    case kKeyRight: horizontal ? StepCurrent(1, extend) : StepSequences(true); break;
    case kKeyUp: horizontal ? StepSequences(false) : StepCurrent(-1, extend); break;
    case kKeyDown: horizontal ? StepSequences(true) : StepCurrent(1, extend); break;
    case kKeyPadPlus: StepDurations(true); break;
    case kKeyPadMinus: StepDurations(false); break;
    case kKeyEscape:
      if (Playing())
        StopPlay();
      else
        CollapseSelection();
      break;
    case kKeyBack:
    case kKeyDelete: DeleteSelectedFrames(); break;
    case 'O': Host().TogglePaletteBar(); break;
    case 'P': Host().TogglePreviewBar(); break;
    default: break;
  }
}

void CObjAnimeView::OnLButtonDown(unsigned flags, CPoint p) {
  // A click ends the play: the strip comes back to be edited.
  if (Playing()) {
    StopPlay();
    return;
  }
  // FrameAt can return the frame count, so a click past the last frame puts current on the empty
  // slot.
  const int k = FrameAt(p);
  int first = 0, last = -1;
  const bool inside = SelectedRange(first, last) && k >= first && k <= last;
  if (flags & MK_SHIFT) {
    m_current = k;
  } else if (!inside) {
    // A press inside the range keeps it, so that it can be dragged.
    m_current = m_anchor = k;
  }
  m_pressed = true;
  m_pressPoint = p;
  CancelPendingDrag();
  RefreshBar();
  Invalidate();
}

void CObjAnimeView::OnLButtonUp(unsigned /*flags*/, CPoint /*p*/) {
  m_pressed = false;
  CancelPendingDrag();
}

void CObjAnimeView::OnMouseMove(unsigned flags, CPoint p) {
  if (!m_pressed || !(flags & MK_LBUTTON) || DragPending() || m_dragStarted) return;
  // Example: a move of 3 pixels on both axes does nothing; a move of 4 on either axis offers a
  // drag.
  if (std::abs(p.x - m_pressPoint.x) <= kDragThreshold && std::abs(p.y - m_pressPoint.y) <= kDragThreshold) return;
  CDataObject drag;
  // The dragged range is kept in m_dragFirst and m_dragLast so OnDrop can tell a move within this
  // view.
  if (!SelectedRange(m_dragFirst, m_dragLast) || !CopySelection(drag)) return;
  OfferDrag(std::move(drag));
}

void CObjAnimeView::OnDragTaken() { m_dragStarted = true; }

void CObjAnimeView::EndDrag(DropEffect /*effect*/) {
  // A move into another window leaves the frames here: only a drop into this view moves.
  m_dragStarted = false;
  // The drag ends the press too, so no new drag starts until the next button press.
  m_pressed = false;
  m_dragOver = false;
  Invalidate();
}

void CObjAnimeView::OnLButtonDblClk(unsigned /*flags*/, CPoint /*p*/) {
  if (CAnimeBar* bar = Bar()) bar->FocusDuration();
}

void CObjAnimeView::OnRButtonDown(unsigned /*flags*/, CPoint p) { Host().ShowContextMenu(this, ContextMenu(), p); }

DropEffect CObjAnimeView::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) {
  return OnDragOver(data, keys, p);
}

DropEffect CObjAnimeView::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  if (!Anime() || !data.HasFormat(CObjClipboard::kFormatAnimeData)) {
    OnDragLeave();
    return DROPEFFECT_NONE;
  }
  const int slot = InsertionAt(p);
  // The view repaints only when the insertion slot changes, not on every move.
  if (!m_dragOver || slot != m_insert) {
    m_dragOver = true;
    m_insert = slot;
    Invalidate();
  }
  // Ctrl makes the drop a copy; otherwise it is a move.
  return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CObjAnimeView::OnDragLeave() {
  if (!m_dragOver) return;
  m_dragOver = false;
  Invalidate();
}

bool CObjAnimeView::OnDrop(const CDataObject& data, DropEffect effect, CPoint p) {
  m_dragOver = false;
  CObjDoc* doc = GetDocument();
  const Bytes* block = data.GetData(CObjClipboard::kFormatAnimeData);
  std::vector<AnimeFrame> frames;
  if (!doc || !Anime() || !block || !CObjClipboard::DecodeAnimeData(*block, frames)) {
    Invalidate();
    return false;
  }
  // Only this view's own drag with the move effect counts as a move; frames from elsewhere are
  // always inserted.
  const bool ownMove = m_dragStarted && effect == DROPEFFECT_MOVE && m_dragFirst <= m_dragLast;
  // `before` is the frame count without the moved frames. Example: 10 frames with 2..4 moved gives
  // 7. If the count after the drop is 10, the anchor is first + 2.
  const int before = FrameCount() - (ownMove ? m_dragLast - m_dragFirst + 1 : 0);
  const int first = doc->DropFrames(m_anime, frames, InsertionAt(p), ownMove, m_dragFirst, m_dragLast);
  if (first < 0) {
    Changed();
    return false;
  }
  m_current = first;
  m_anchor = first + (FrameCount() - before) - 1;
  Changed();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Layout and drawing

int CObjAnimeView::Pitch() const {
  const AnimeOptions o = Options();
  // Example: cellSize 64 gives a horizontal pitch of 80 and a vertical pitch of 64.
  return o.horizontal ? o.cellSize + 16 : o.cellSize;
}

CSize CObjAnimeView::ScrollSizeFor(const AnimeOptions& o, int frameCount) {
  const int slots = frameCount + 1;  // the empty slot takes insertions
  // Example: horizontal, cellSize 64, 4 frames: 5 slots × 80 = 400 wide and 144 high.
  if (o.horizontal) return CSize(slots * (o.cellSize + 16), o.cellSize + 80);
  return CSize(kVerticalWidth, slots * o.cellSize);
}

void CObjAnimeView::UpdateLayout() {
  const AnimeOptions o = Options();
  const int pitch = Pitch();
  const CSize total = ScrollSizeFor(o, FrameCount());
  // A page is four pitches and a line is one pitch along the strip.
  if (o.horizontal)
    SetScrollSizes(total, CSize(pitch * 4, total.cy), CSize(pitch, 16));
  else
    SetScrollSizes(total, CSize(total.cx, pitch * 4), CSize(16, pitch));
}

CRect CObjAnimeView::FrameRect(int index) const {
  const AnimeOptions o = Options();
  const int pitch = Pitch();
  if (o.horizontal) return CRect(index * pitch, 0, (index + 1) * pitch, o.cellSize + 80);
  return CRect(0, index * pitch, kVerticalWidth, (index + 1) * pitch);
}

CRect CObjAnimeView::PictureRect(int index) const {
  const AnimeOptions o = Options();
  const CRect slot = FrameRect(index);
  if (o.horizontal) return CRect(CPoint(slot.left + 8, slot.top + kPictureTop), CSize(o.cellSize, o.cellSize));
  // max keeps the side at least 1 pixel when the cell is smaller than both insets. Example:
  // cellSize 40 gives a side of 34.
  const int side = std::max(1, o.cellSize - 2 * kRowInset);
  return CRect(CPoint(slot.left + kPictureLeft, slot.top + kRowInset), CSize(side, side));
}

int CObjAnimeView::FrameAt(CPoint client) const {
  const CPoint p = ClientToLogical(client);
  const int coordinate = Options().horizontal ? p.x : p.y;
  // Example: pitch 80, x = 170 gives frame 2; the result never passes the empty slot.
  return std::clamp(coordinate / Pitch(), 0, FrameCount());
}

int CObjAnimeView::InsertionAt(CPoint client) const {
  const CPoint p = ClientToLogical(client);
  const int coordinate = Options().horizontal ? p.x : p.y;
  // Rounds to the nearest boundary. Example: pitch 80, x = 170 gives 2 and x = 200 gives 3.
  return std::clamp((coordinate + Pitch() / 2) / Pitch(), 0, FrameCount());
}

CRect CObjAnimeView::PictureArea() const {
  const AnimeOptions o = Options();
  const CObjDoc* doc = GetDocument();
  const AnimeData* a = Anime();
  std::vector<int> shown;
  if (a)
    for (const AnimeFrame& f : a->frames) shown.push_back(f.sequence);
  // With autoMagnify, the union of every frame's sequence boxes lets all pictures share one scale;
  // otherwise an empty rect is passed.
  const CRect u = doc && o.autoMagnify ? CObjListView::UnionOfBoxes(*doc, shown) : CRect();
  return CObjListView::PictureArea(u, o.cellSize, o.autoMagnify, o.magnification);
}

std::vector<std::string> CObjAnimeView::FrameTexts(int index, const AnimeFrame& f, bool horizontal) {
  if (horizontal) return {Format("%02d ", index), Format("OBJ:%6d", f.sequence), Format("Frame:%4d", f.duration)};
  return {Format("%02d ", index), Format("OBJ%d F:%02d", f.sequence, f.duration)};
}

void CObjAnimeView::DrawFrame(CDrawContext& dc, int index, const AnimeFrame& frame, const CRect& area, bool selected) {
  const bool horizontal = Options().horizontal;
  const CRect slot = FrameRect(index);
  const CRect picture = PictureRect(index);
  // OnDraw checks the document before calling this, so the dereference has a document behind it.
  CObjListView::DrawSequencePicture(dc, *GetDocument(), frame.sequence, area, picture);
  const std::vector<std::string> texts = FrameTexts(index, frame, horizontal);
  if (horizontal) {
    dc.DrawText(slot.left + 8, slot.top + 2, texts[0], kText);
    dc.DrawText(slot.left + 8, picture.bottom + 4, texts[1], kText);
    dc.DrawText(slot.left + 8, picture.bottom + 4 + kTextLine, texts[2], kText);
  } else {
    // The text is centred vertically in the row.
    const int y = slot.top + (slot.Height() - dc.TextRenderer().LineHeight()) / 2;
    dc.DrawText(slot.left + 6, y, texts[0], kText);
    dc.DrawText(picture.right + 8, y, texts[1], kText);
  }
  if (selected) {
    // A highlight frame of three pixels around the picture.
    CRect r(picture.left - 5, picture.top - 5, picture.right + 5, picture.bottom + 5);
    // In the vertical strip the highlight spans the whole row, from 4 pixels in.
    if (!horizontal) r = CRect(slot.left + 4, slot.top, slot.right, slot.bottom);
    for (int i = 0; i < 3; ++i) dc.Rectangle(CRect(r.left + i, r.top + i, r.right - i, r.bottom - i), kHighlight);
  }
}

void CObjAnimeView::DrawCurrentMark(CDrawContext& dc, int index) {
  const CRect slot = FrameRect(index);
  if (Options().horizontal)
    dc.FillRect(CRect(slot.left, slot.top, slot.left + 3, slot.bottom), kHighlight);
  else
    dc.FillRect(CRect(slot.left, slot.top, slot.right, slot.top + 3), kHighlight);
}

void CObjAnimeView::DrawSeparator(CDrawContext& dc, int slot) {
  const CRect r = FrameRect(slot);
  if (Options().horizontal)
    dc.FillRect(CRect(r.left - 1, r.top, r.left + 2, r.bottom), kSeparator);
  else
    dc.FillRect(CRect(r.left, r.top - 1, r.right, r.top + 2), kSeparator);
}

void CObjAnimeView::OnDraw(CDrawContext& dc) {
  const CRect clip = dc.ClipBox();
  dc.FillRect(clip, kBackground);
  const AnimeData* a = Anime();
  if (!a || !GetDocument()) return;
  // While playing, only the stage is drawn; the strip comes back when play stops.
  if (Playing()) {
    DrawStage(dc);
    return;
  }
  const CRect area = PictureArea();
  int first = 0, last = -1;
  const bool any = SelectedRange(first, last);
  for (int i = 0; i < a->FrameCount(); ++i) {
    CRect slot = FrameRect(i);
    // Slots outside the clip box are skipped, so a repaint draws only the visible frames.
    if (!slot.Intersect(clip)) continue;
    DrawFrame(dc, i, a->frames[size_t(i)], area, any && i >= first && i <= last);
  }
  DrawCurrentMark(dc, m_current);
  if (m_dragOver) DrawSeparator(dc, m_insert);
}

// ---------------------------------------------------------------------------------------------
// Playing

int CObjAnimeView::FrameAtTick(const AnimeData& anime, long long tick) {
  long long total = 0;
  // The loop length is the sum of the clamped durations. Example: durations kept as 3 and 5 give
  // 8; tick 10 leaves 2, which falls in frame 0, and tick 5 falls in frame 1.
  for (const AnimeFrame& f : anime.frames) total += AnimeData::ClampDuration(f.duration);
  // A zero total or a negative tick shows frame 0, or -1 when there are no frames.
  if (total == 0 || tick < 0) return anime.frames.empty() ? -1 : 0;
  long long t = tick % total;
  for (int i = 0; i < anime.FrameCount(); ++i) {
    t -= AnimeData::ClampDuration(anime.frames[size_t(i)].duration);
    if (t < 0) return i;
  }
  return anime.FrameCount() - 1;
}

CRect CObjAnimeView::StageArea(const AnimeData& anime) {
  // The offset shifts the window into sequence coordinates. Example: offset (10, −20) gives (−10,
  // 20, 246, 276).
  return CRect(-anime.offsetX, -anime.offsetY, kStageDots - anime.offsetX, kStageDots - anime.offsetY);
}

void CObjAnimeView::StartPlay() {
  if (Playing() || !Anime()) return;
  // Each play starts from the first frame. The timer callback holds `this`; StopPlay and the
  // destructor kill the timer.
  m_tick = 0;
  m_playTimer = Platform().SetTimer(kTickMilliseconds, [this] { AdvancePlay(); });
  RefreshBar();
  Invalidate();
}

void CObjAnimeView::StopPlay() {
  if (!Playing()) return;
  Platform().KillTimer(m_playTimer);
  m_playTimer = 0;
  RefreshBar();
  Invalidate();
}

void CObjAnimeView::AdvancePlay() {
  if (!Playing()) return;
  const int before = PlayingFrame();
  ++m_tick;
  // The view repaints only when the tick moves to another frame, not on each tick.
  if (PlayingFrame() != before) Invalidate();
}

int CObjAnimeView::PlayingFrame() const {
  const AnimeData* a = Anime();
  return Playing() && a ? FrameAtTick(*a, m_tick) : -1;
}

CRect CObjAnimeView::StageRect() const {
  constexpr int kMargin = 8;
  const CSize client = ClientSize();
  // Example: a 400 × 300 client gives 300 − 16 − 18 = 266. A client with no size uses 256, and the
  // side never falls below 64.
  int side = std::min(client.cx, client.cy) - 2 * kMargin - kTextLine;
  if (client.cx <= 0 || client.cy <= 0) side = kStageDots;
  side = std::max(side, 64);
  const CPoint at = GetScrollPosition();
  // Placed at the scroll position, so the stage stays at the visible part's top-left.
  return CRect(at.x + kMargin, at.y + kMargin, at.x + kMargin + side, at.y + kMargin + side);
}

void CObjAnimeView::DrawStage(CDrawContext& dc) {
  const AnimeData* a = Anime();
  CObjDoc* doc = GetDocument();
  const int i = PlayingFrame();
  if (!a || !doc || i < 0) return;
  const AnimeFrame& f = a->frames[size_t(i)];
  const CRect stage = StageRect();
  CObjListView::DrawSequencePicture(dc, *doc, f.sequence, StageArea(*a), stage);
  dc.Rectangle(CRect(stage.left - 1, stage.top - 1, stage.right + 1, stage.bottom + 1), kText);
  const std::vector<std::string> texts = FrameTexts(i, f, true);
  // A single line under the stage joins the three horizontal texts.
  dc.DrawText(stage.left, stage.bottom + 4, texts[0] + texts[1] + " " + texts[2], kText);
}

}  // namespace zq
