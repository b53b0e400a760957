/*
 * Implements the OBJ editor frame, which creates and owns its entry-list view and treats the first
 * CObjView among its views as the editor. The sequence number, the bar's current line and every
 * sequence command go to that editor, and do nothing while there is none. The pane focus is kept
 * in m_pane and copied into the active view, the tree's focus flag and the window. While the tree
 * is active, commands are offered to the editor first. OnDestroy runs its body at most once: it
 * reports the editor's placement to the host, then the editor releases its sequence. Window
 * notifications are skipped while no IObjFrameWindow is set.
 */
#include "obj/CObjFrame.h"

#include "common/TextFormat.h"
#include "obj/CObjDoc.h"
#include "obj/CObjTree.h"
#include "obj/CObjView.h"
#include "obj/CObjViewRecord.h"
#include "obj/IObjViewHost.h"

namespace zq {

CObjFrame::CObjFrame(IObjViewHost* host)
    : m_host(host ? host : &NeutralObjViewHost()), m_tree(std::make_unique<CObjTree>(m_host)) {
  m_tree->SetParentFrame(this);
}

CObjFrame::~CObjFrame() {
  // The tree is freed explicitly on the next line, so if it is still the active view it is cleared
  // first; the active view then never points at the freed tree.
  if (GetActiveView() == m_tree.get()) SetActiveView(nullptr);
  m_tree.reset();
}

CObjDoc* CObjFrame::GetObjDocument() const { return dynamic_cast<CObjDoc*>(GetDocument()); }

CObjView* CObjFrame::EditorView() const {
  // The first view that casts to CObjView counts as the editor; the result is nullptr when no view
  // does.
  for (const auto& v : Views())
    if (auto* editor = dynamic_cast<CObjView*>(v.get())) return editor;
  return nullptr;
}

int CObjFrame::Sequence() const {
  CObjView* editor = EditorView();
  // With no editor view the frame has no sequence and reports -1.
  return editor ? editor->Sequence() : -1;
}

void CObjFrame::AttachTree() {
  CDocument* doc = GetDocument();
  // Nothing happens without a document. A tree already attached to this document is left alone, so
  // calling again does not rerun its initial update.
  if (!doc || m_tree->GetDocument() == doc) return;
  m_tree->AttachDocument(doc);
  m_tree->OnInitialUpdate();
}

// ---------------------------------------------------------------------------------------------
// Sequence bar

std::vector<std::string> CObjFrame::SequenceLines() const {
  std::vector<std::string> lines;
  CObjDoc* doc = GetObjDocument();
  if (!doc) return lines;
  // Each sequence index gets one line, from 0 up. For example, three sequences with sequence 1
  // open give OBJ0, *OBJ1, OBJ2.
  for (int n = 0; n < doc->SequenceCount(); ++n)
    lines.push_back(Format(doc->IsSequenceOpen(n) ? "*OBJ%d" : "OBJ%d", n));
  return lines;
}

void CObjFrame::SetTreeShown(bool shown) {
  // An unchanged value neither moves the focus nor notifies the bar.
  if (shown == m_treeShown) return;
  m_treeShown = shown;
  // Hiding the tree while it holds the focus moves the focus to the editor pane.
  if (!shown && m_pane == kTreePane) FocusPane(kEditorPane);
  BarChanged();
}

void CObjFrame::ChooseSequence(int line) {
  // The bar line is passed as the sequence number, because SequenceLines lists sequence n on line
  // n.
  if (CObjView* editor = EditorView()) editor->SwitchSequence(line);
}

void CObjFrame::PreviousSequence() {
  if (CObjView* editor = EditorView()) editor->PreviousSequence();
}

void CObjFrame::NextSequence() {
  if (CObjView* editor = EditorView()) editor->NextSequence();
}

void CObjFrame::AddSequence() {
  if (CObjView* editor = EditorView()) editor->AddSequence();
}

void CObjFrame::DeleteSequence() {
  if (CObjView* editor = EditorView()) editor->DeleteSequence();
}

void CObjFrame::OpenWindow() {
  if (CObjDoc* doc = GetObjDocument()) m_host->OpenEditorFrame(*doc);
}

void CObjFrame::BarChanged() {
  if (m_window) m_window->BarChanged();
}

// ---------------------------------------------------------------------------------------------
// Panes

void CObjFrame::SwitchPane() { FocusPane(m_pane == kEditorPane ? kTreePane : kEditorPane); }

void CObjFrame::FocusPane(int pane) {
  // A hidden tree cannot take the focus, so the request falls back to the editor pane.
  if (pane == kTreePane && !m_treeShown) pane = kEditorPane;
  m_pane = pane;
  // The casts give both branches one type. With no editor the active view stays as it was, though
  // m_pane still changes.
  CView* active = pane == kTreePane ? static_cast<CView*>(m_tree.get()) : static_cast<CView*>(EditorView());
  if (active) SetActiveView(active);
  m_tree->SetFocus(pane == kTreePane);
  if (m_window) m_window->FocusPane(pane);
}

bool CObjFrame::OnCommand(int id) {
  // While the entry list has the focus, what it leaves goes to the editor pane.
  if (GetActiveView() == m_tree.get())
    if (CObjView* editor = EditorView(); editor && editor->OnCommand(id)) return true;
  // If the tree is not active, or the editor declines the command, normal frame routing applies.
  return CFrameWnd::OnCommand(id);
}

bool CObjFrame::OnUpdateCommand(CCmdUI& ui) {
  // This routes the same way as OnCommand, so a command's enabled state comes from the view that
  // would run it.
  if (GetActiveView() == m_tree.get())
    if (CObjView* editor = EditorView(); editor && editor->OnUpdateCommand(ui)) return true;
  return CFrameWnd::OnUpdateCommand(ui);
}

// ---------------------------------------------------------------------------------------------
// Title, placement, closing

std::string CObjFrame::ObjTitle(const std::string& path, bool modified) {
  // Both slash and backslash end a directory. For example, "a\\b/c.obj" while modified gives
  // "Obj[c.obj *]".
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return "Obj[" + name + (modified ? " *]" : "]");
}

void CObjFrame::OnUpdateFrameTitle() {
  if (CDocument* doc = GetDocument()) SetTitle(ObjTitle(doc->GetPathName(), doc->IsModified()));
}

void CObjFrame::ApplyPlacement(const CPlacement& placement) {
  SetPlacement(placement);
  if (m_window) m_window->PlacementChanged();
}

void CObjFrame::OnDestroy() {
  // Later calls return here, so the host hears of the closing at most once, even when the first
  // call found no editor.
  if (m_destroyed) return;
  m_destroyed = true;
  CObjView* editor = EditorView();
  CObjDoc* doc = GetObjDocument();
  if (!editor || !doc) return;
  // The index counts only the CObjView views ahead of this editor. For example, with views
  // [CObjView A, another view, CObjView B], closing B gives 1.
  int index = 0;
  for (CView* v : doc->Views()) {
    if (v == editor) break;
    if (dynamic_cast<CObjView*>(v)) ++index;
  }
  const CPlacement p = editor->CurrentPlacement();
  // The record size comes from the editor's placement width and height, the tree flag and the
  // zoom.
  const auto size = CObjViewRecord::SizeForNewWindows(p.right - p.left, p.bottom - p.top, m_treeShown, editor->Zoom());
  m_host->ViewClosing(doc->GetPathName(), index, p, m_treeShown, size);
  // The sequence is released only after the host has received the record.
  editor->ReleaseSequence();
}

}  // namespace zq
