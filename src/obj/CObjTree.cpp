/*
 * Shows the editor pane's sequence as a list, one row per entry, with a doubled picture of the
 * entry's first character and its attributes as text. It finds the editor through the parent frame
 * and delegates selection changes, moves, deletes and list commands to that editor. It records and
 * notifies through the document. Its own state covers the cursor and anchor rows, the press, and
 * the drag. A drag inside the list is offered with a list-only clipboard format, accepted only by
 * this same list, and dropped with MoveSelectedTo.
 */
#include "obj/CObjTree.h"

#include <algorithm>
#include <cstdlib>

#include "charedit/EditorKeys.h"
#include "common/TextFormat.h"
#include "framework/CDrawContext.h"
#include "framework/IPlatform.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjDoc.h"
#include "obj/CObjFrame.h"
#include "obj/CObjView.h"
#include "obj/ObjCommandIds.h"

namespace zq {
namespace {

// The document hints the list redraws on besides the ones named in IObjHintSink.h.
constexpr int kHintTwelve = 12;
// Hint 13 only refreshes the list here; it is not given the editor pane's handling.
constexpr int kHintClearSelection = 13;

}  // namespace

// A null host falls back to the neutral host, so m_host is never null.
CObjTree::CObjTree(IObjViewHost* host) : m_host(host ? host : &NeutralObjViewHost()) {}

CObjDoc* CObjTree::GetDocument() const { return dynamic_cast<CObjDoc*>(CView::GetDocument()); }

CObjFrame* CObjTree::GetObjFrame() const { return dynamic_cast<CObjFrame*>(GetParentFrame()); }

// Returns null when the list is not inside an OBJ frame or the frame has no editor pane. Most
// handlers then do nothing.
CObjView* CObjTree::Editor() const {
  CObjFrame* frame = GetObjFrame();
  return frame ? frame->EditorView() : nullptr;
}

// Returns -1 without an editor, which HasSequence then rejects.
int CObjTree::Sequence() const {
  CObjView* editor = Editor();
  return editor ? editor->Sequence() : -1;
}

int CObjTree::EntryCount() const {
  CObjDoc* doc = GetDocument();
  const int seq = Sequence();
  return doc && doc->HasSequence(seq) ? doc->Sequence(seq).count : 0;
}

int CObjTree::WindowKind() const { return CObjView::kObjWindowKind; }

std::string CObjTree::EntryText(const ObjEntry& e) {
  // x and y are masked to 12 bits, so a negative position prints as three hex digits; for example,
  // x = -1 shows "fff". Colour mode 3 prints as 8bit, and any other value prints as 4bit.
  return Format("%03x %03x %03x %d %2dx%2d%s%s %dbit PRI%d", unsigned(e.x) & 0xFFF, unsigned(e.y) & 0xFFF,
                unsigned(e.charNo), int(e.palette), e.WidthDots(), e.HeightDots(), e.vFlip ? "V" : "-",
                e.hFlip ? "H" : "-", e.colorMode == 3 ? 8 : 4, int(e.priority));
}

void CObjTree::MoveSelectedTo(ObjSequence& seq, int row) {
  std::vector<ObjEntry> taken, rest;
  int before = 0;
  // One pass splits the entries into the selected ones and the rest, both in sequence order.
  // before counts how many selected entries sit above the target row.
  for (int i = 0; i < seq.count; ++i) {
    if (seq[i].selected) {
      taken.push_back(seq[i]);
      if (i < row) ++before;
    } else {
      rest.push_back(seq[i]);
    }
  }
  // Example: five entries with 1 and 3 selected, row 4. taken is [1,3], before is 2, rest is
  // [0,2,4], at is 2, and the result is [0,2,1,3,4].
  const int at = std::clamp(row - before, 0, int(rest.size()));
  rest.insert(rest.begin() + at, taken.begin(), taken.end());
  // The count is unchanged; only the first seq.count entries are rewritten.
  std::copy(rest.begin(), rest.end(), seq.entries.begin());
}

// ---------------------------------------------------------------------------------------------
// Set-up and hints

void CObjTree::OnInitialUpdate() {
  CMeasureView::OnInitialUpdate();
  // The scroll size depends on the entry count, so it is set as soon as the view is ready.
  Refresh();
}

void CObjTree::Refresh() {
  // The scroll height is 16 pixels per entry; for example, 10 entries give 160 pixels.
  SetScrollSizes(CSize(kWidth, kRowHeight * EntryCount()), CSize(kWidth, 128), CSize(kRowHeight, kRowHeight));
  Invalidate();
}

void CObjTree::OnUpdate(CView*, int hint, const void* arg) {
  const int* n = static_cast<const int*>(arg);
  switch (hint) {
    case kObjHintSequenceData:
      // The argument points at a sequence number when one is given. Changes to another sequence
      // are skipped, and a null argument means any sequence.
      if (n && *n != Sequence()) break;
      Refresh();
      break;
    case kObjHintRefresh:
    case kObjHintRestoreSelection:
    case kHintTwelve:
    case kHintClearSelection:
    case kObjHintPalette: Refresh(); break;
    default: break;
  }
}

void CObjTree::OnActivateView(bool active) {
  // Deactivation does not clear the focus flag here.
  if (active) SetFocus(true);
}

void CObjTree::SetFocus(bool on) {
  if (m_focus == on) return;
  m_focus = on;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CObjTree::DrawRow(CDrawContext& dc, int row, const ObjEntry& e, bool selected) const {
  const ObjViewOptions opt = m_host->Options();
  const int top = row * kRowHeight;
  // The width reaches the right edge of the scrolled client area, so highlights span the visible
  // row even when the window is wider than 200.
  const int width = std::max(kWidth, ClientSize().cx + GetScrollPosition().x);
  if (selected) dc.FillRect(CRect(0, top, width, top + kRowHeight), opt.highlight);
  // The entry's top-left character with its palette and flips, doubled.
  if (CObjDoc* doc = GetDocument()) {
    CCharCanvas picture;
    // The 8x8 canvas holds exactly one character. Copying the entry with size code 0 at position
    // 0,0 renders just its top-left character with the entry's palette and flips.
    if (picture.Create(8, 8, 1, 8, 256)) {
      ObjEntry first = e;
      first.sizeCode = 0;
      first.x = 0;
      first.y = 0;
      doc->RenderEntries({first}, picture, 0, 0);
      uint32_t table[256];
      for (int i = 0; i < 256; ++i) table[i] = picture.GetColor(i);
      // The 8x8 source is stretched into the 16-pixel picture square, doubling it.
      dc.BlitIndexed8(CRect(0, top, kPicture, top + kPicture), picture.Row(0), picture.Stride(), true,
                      CRect(0, 0, 8, 8), table);
    }
  }
  const int lineHeight = dc.TextRenderer().LineHeight();
  // The text is centred vertically in the 16-pixel row. A font taller than the row starts at the
  // row's top.
  dc.DrawText(kPicture + 4, top + std::max(0, (kRowHeight - lineHeight) / 2), EntryText(e),
              selected ? opt.highlightText : opt.windowText);
}

void CObjTree::OnDraw(CDrawContext& dc) {
  const ObjViewOptions opt = m_host->Options();
  const CRect clip = dc.ClipBox();
  dc.FillRect(clip, opt.window);
  CObjDoc* doc = GetDocument();
  CObjView* editor = Editor();
  const int seq = Sequence();
  if (!doc || !editor || !doc->HasSequence(seq)) return;
  // A set font replaces the context's renderer only for this paint, and the previous one is put
  // back at the end.
  ITextRenderer* previous = m_font ? &dc.TextRenderer() : nullptr;
  if (m_font) dc.SetTextRenderer(m_font);
  const int count = doc->Sequence(seq).count;
  // Only rows meeting the clip box are drawn. For example, a clip from y 40 to 100 draws rows 2 to
  // 6.
  const int first = std::max(0, clip.top / kRowHeight);
  const int last = std::min(count - 1, (clip.bottom - 1) / kRowHeight);
  // ShownEntry is used so the text and picture include the editor's pending move.
  for (int row = first; row <= last; ++row) DrawRow(dc, row, editor->ShownEntry(row), doc->Sequence(seq)[row].selected);
  const int width = std::max(kWidth, ClientSize().cx + GetScrollPosition().x);
  // The dotted cursor appears only while the list has focus and the cursor is on an existing row.
  if (m_focus && m_cursor >= 0 && m_cursor < count)
    dc.DottedRectangle(CRect(0, m_cursor * kRowHeight, width, (m_cursor + 1) * kRowHeight), opt.windowText);
  if (m_insertion >= 0) {
    const int y = m_insertion * kRowHeight;
    // The insertion mark is a 2-pixel line on the boundary above the insertion row.
    dc.FillRect(CRect(0, y - 1, width, y + 1), opt.centreLine);
  }
  if (previous) dc.SetTextRenderer(previous);
}

// ---------------------------------------------------------------------------------------------
// Mouse

int CObjTree::RowAt(CPoint client) const {
  const int y = ClientToLogical(client).y;
  // Points above the top clamp to row 0. Points below the last entry give rows at or beyond
  // EntryCount.
  return y < 0 ? 0 : y / kRowHeight;
}

void CObjTree::UpdateCursor() {
  if (Host()) Host()->SetCursorShape(kCursorArrow);
}

void CObjTree::Select(int row, unsigned flags) {
  CObjDoc* doc = GetDocument();
  CObjView* editor = Editor();
  if (!doc || !editor) return;
  const bool shift = flags & MK_SHIFT, ctrl = flags & MK_CONTROL;
  // Shift extends from the anchor only when something is already selected. Otherwise a shift-click
  // acts as a plain click and moves the anchor.
  if (shift && !editor->Selection().Empty()) {
    editor->SelectRange(m_anchor, row);
  } else if (ctrl) {
    editor->ToggleWithGroup(row);
  } else {
    editor->SelectOnly(row);
  }
  // Only a plain click moves the anchor, so later shift-clicks extend from it.
  if (!shift && !ctrl) m_anchor = row;
  m_cursor = row;
  // The selection change is recorded with false as the second argument, as the editor's select-all
  // does.
  doc->Record(editor->Sequence(), false);
  Refresh();
}

void CObjTree::OnLButtonDown(unsigned flags, CPoint p) {
  CObjDoc* doc = GetDocument();
  CObjView* editor = Editor();
  if (!doc || !editor || !doc->HasSequence(editor->Sequence())) return;
  // Clicking the list moves the frame's focus to the list pane.
  if (CObjFrame* frame = GetObjFrame(); frame && frame->FocusedPane() != CObjFrame::kTreePane)
    frame->FocusPane(CObjFrame::kTreePane);
  const int row = RowAt(p);
  m_pressClient = p;
  m_pressRow = row;
  m_dragStarted = false;
  m_pressOnSelected = false;
  // A click below the last row clears the editor's selection and starts no press.
  if (row >= EntryCount()) {
    editor->ClearSelection();
    editor->RebuildImage();
    Refresh();
    return;
  }
  m_buttonDown = true;
  if (Host()) Host()->SetMouseCapture(true);
  // A press on a selected row delays the selection change to button-up, so the whole selection can
  // still be dragged.
  m_pressOnSelected = doc->Sequence(editor->Sequence())[row].selected != 0;
  if (!m_pressOnSelected) Select(row, flags);
}

void CObjTree::OnMouseMove(unsigned flags, CPoint p) {
  if (!m_buttonDown || !(flags & MK_LBUTTON) || m_dragStarted) return;
  CObjDoc* doc = GetDocument();
  const int seq = Sequence();
  const int row = RowAt(p);
  // The drag begins only once the pointer has moved past the editor's threshold on either axis,
  // and only over a selected row.
  const bool moved = std::abs(p.x - m_pressClient.x) > CObjView::kDragThreshold ||
                     std::abs(p.y - m_pressClient.y) > CObjView::kDragThreshold;
  if (!doc || !doc->HasSequence(seq) || !moved || row >= EntryCount() || !doc->Sequence(seq)[row].selected) return;
  CDataObject drag;
  // The data carries only the list's own format with empty bytes. OnDragOver and OnDrop accept
  // nothing else.
  drag.SetData(CObjClipboard::kFormatObjTree, Bytes());
  OfferDrag(std::move(drag));
  // m_dragStarted stays set until EndDrag. It also marks the drag as this list's own.
  m_dragStarted = true;
}

void CObjTree::OnLButtonUp(unsigned flags, CPoint) {
  if (Host()) Host()->SetMouseCapture(false);
  // A click on an already selected row that never became a drag now applies the click. For
  // example, a plain click on one of three selected rows leaves only that row selected.
  const bool act = m_buttonDown && m_pressOnSelected && !m_dragStarted && m_pressRow < EntryCount();
  m_buttonDown = false;
  if (act) Select(m_pressRow, flags);
}

void CObjTree::OnRButtonDown(unsigned, CPoint p) {
  // The editor's OBJ menu is shown at this list's point, with the list given as the window.
  if (CObjView* editor = Editor()) editor->ShowMenu(editor->ObjMenu(), p, this);
}

// ---------------------------------------------------------------------------------------------
// Keys

void CObjTree::OnKeyDown(int key, unsigned flags) {
  CObjView* editor = Editor();
  if (!editor) return;
  const bool arrow = key >= kKeyLeft && key <= kKeyDown;
  // Held-key repeats are ignored except for the arrows, which keep moving the selection.
  if ((flags & kKeyRepeat) && !arrow) return;
  switch (key) {
    case kKeyDelete: editor->DeleteSelected(); break;
    case kKeyTab:
      if (CObjFrame* frame = GetObjFrame()) frame->SwitchPane();
      break;
    // Arrow keys change only the editor's pending offset, one dot per press.
    case kKeyLeft: editor->MoveSelection(-1, 0); break;
    case kKeyUp: editor->MoveSelection(0, -1); break;
    case kKeyRight: editor->MoveSelection(1, 0); break;
    case kKeyDown: editor->MoveSelection(0, 1); break;
    case 'O': m_host->TogglePaletteBar(); break;
    case 'P': m_host->TogglePreviewBar(); break;
    case VK_SHIFT:
    case VK_CONTROL: UpdateCursor(); break;
    default: break;
  }
}

void CObjTree::OnKeyUp(int key, unsigned) {
  if (key == VK_SHIFT || key == VK_CONTROL) UpdateCursor();
}

// ---------------------------------------------------------------------------------------------
// Reordering by drag and drop

void CObjTree::EndDrag(DropEffect) {
  // The drag is over whatever the outcome, so the press state and the insertion mark are cleared.
  if (Host()) Host()->SetMouseCapture(false);
  m_dragStarted = false;
  m_buttonDown = false;
  OnDragLeave();
}

DropEffect CObjTree::OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) { return OnDragOver(data, keys, p); }

DropEffect CObjTree::OnDragOver(const CDataObject& data, unsigned keys, CPoint p) {
  // Only a drag begun by this list, carrying the list format, is accepted.
  if (!m_dragStarted || !data.HasFormat(CObjClipboard::kFormatObjTree)) return DROPEFFECT_NONE;
  // The insertion row is limited to EntryCount. Dropping below the last row therefore moves the
  // selection to the end.
  const int row = std::min(EntryCount(), RowAt(p));
  if (row != m_insertion) {
    m_insertion = row;
    Invalidate();
  }
  // Ctrl reports a copy and otherwise a move. OnDrop reorders the same way for both.
  return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CObjTree::OnDragLeave() {
  if (m_insertion < 0) return;
  m_insertion = -1;
  Invalidate();
}

bool CObjTree::OnDrop(const CDataObject& data, DropEffect effect, CPoint p) {
  OnDragLeave();
  CObjDoc* doc = GetDocument();
  CObjView* editor = Editor();
  const int seq = Sequence();
  if (!m_dragStarted || effect == DROPEFFECT_NONE || !data.HasFormat(CObjClipboard::kFormatObjTree) || !doc ||
      !editor || !doc->HasSequence(seq))
    return false;
  // The pending offset is written into the entries first, so the reordered entries carry their
  // shown positions.
  editor->CommitOffset();
  MoveSelectedTo(doc->Sequence(seq), std::min(EntryCount(), RowAt(p)));
  // Indices change with the reorder, so the editor's selection list is rebuilt from the flags.
  editor->SelectionFromFlags();
  doc->Record(seq, true);
  doc->NotifySeq(nullptr, kObjHintSequenceData, seq);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Commands: the flips, palettes and sizes act on the editor pane's selection

bool CObjTree::ListCommand(int id) const {
  const auto in = [id](int first, int n) { return id >= first && id < first + n; };
  // These are the commands the list forwards: the four flips, 16 palettes and the four vertical
  // and four horizontal sizes.
  return id == kCmdObjFlipVertical || id == kCmdObjFlipHorizontal || id == kCmdObjFlipVerticalCentre ||
         id == kCmdObjFlipHorizontalCentre || in(kCmdObjPalette0, 16) || in(kCmdObjVerticalSize8, 4) ||
         in(kCmdObjHorizontalSize8, 4);
}

bool CObjTree::OnCommand(int id) {
  CObjView* editor = Editor();
  if (!ListCommand(id) || !editor) return false;
  // The editor runs the command on its own selection, recording and notifying as it does from its
  // own menu.
  editor->OnCommand(id);
  return true;
}

bool CObjTree::OnUpdateCommand(CCmdUI& ui) {
  CObjView* editor = Editor();
  if (!ListCommand(ui.Id()) || !editor) return false;
  // Forwarded commands are enabled only while the editor has a selection.
  ui.Enable(!editor->Selection().Empty());
  return true;
}

}  // namespace zq
