/*
 * Keeps the palette bar's list of palette documents and its selections, and runs the bar's
 * commands. Documents join and leave the list through Add and Remove, which keep the current and
 * right-pane pointers on listed documents and report to the documents role. Every state change
 * ends in Refresh, which calls the listener the window set. A process-wide pointer chooses which
 * model PaletteBar returns, falling back to a built-in static one. Commands that create or close
 * documents go through the document template and the documents' own save and close operations, so
 * a document can leave the list during a command; pointers are checked again with IsListed
 * afterwards.
 */
#include "palette/CPaletteBarModel.h"

#include <algorithm>
#include <memory>
#include <new>

#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CDocTemplate.h"
#include "framework/IPlatform.h"
#include "palette/CColorHSVDlg.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteListEditDlg.h"

namespace zq {
namespace {

// Set through SetPaletteBar; while it is null, PaletteBar returns the built-in model. The
// destructor clears it when the registered model goes away.
CPaletteBarModel* g_bar = nullptr;

// Compares byte by byte after folding only ASCII A-Z to lower case, returning -1, 0 or 1. A string
// that is a prefix of the other sorts first. Example: "abc" against "ABD" stops at 'c' < 'd' and
// gives -1; "ab" against "AB" gives 0.
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// The function-local static is built on the first call, so a model exists even before any is
// registered.
CPaletteBarModel& PaletteBar() {
  static CPaletteBarModel builtIn;
  return g_bar ? *g_bar : builtIn;
}

void SetPaletteBar(CPaletteBarModel* bar) { g_bar = bar; }

CDclTypeDoc* FindPaletteByPath(const std::string& path) { return PaletteBar().FindByPath(path); }

// Clears each listed document's back pointer so none points at a destroyed model, and unregisters
// itself so PaletteBar falls back to the built-in one.
CPaletteBarModel::~CPaletteBarModel() {
  for (CDclTypeDoc* d : m_docs) d->m_bar = nullptr;
  if (g_bar == this) g_bar = nullptr;
}

void CPaletteBarModel::Refresh() {
  if (m_onRefresh) m_onRefresh();
}

// ---- the list ------------------------------------------------------------------------------------

CDclTypeDoc* CPaletteBarModel::At(int index) const {
  // Out-of-range indexes, including the -1 that IndexOf gives for an unlisted document, return
  // null.
  return index >= 0 && index < Count() ? m_docs[size_t(index)] : nullptr;
}

int CPaletteBarModel::IndexOf(const CDclTypeDoc* doc) const {
  if (!doc) return -1;
  auto it = std::find(m_docs.begin(), m_docs.end(), doc);
  return it == m_docs.end() ? -1 : int(it - m_docs.begin());
}

// An empty path returns null at once, so it never matches a document whose path is also empty. The
// first match in bar order wins.
CDclTypeDoc* CPaletteBarModel::FindByPath(const std::string& path) const {
  if (path.empty()) return nullptr;
  for (CDclTypeDoc* d : m_docs)
    if (PathEqualNoCase(d->GetPathName(), path)) return d;
  return nullptr;
}

std::vector<std::string> CPaletteBarModel::DisplayNames() const {
  std::vector<std::string> names;
  for (CDclTypeDoc* d : m_docs) names.push_back(d->DisplayName());
  return names;
}

// A document sits in at most one bar: one already listed here is ignored, and one listed in
// another bar is removed there first. The right pane falls back to the first document whenever it
// does not point at a listed one, as after the first Add.
void CPaletteBarModel::Add(CDclTypeDoc* doc) {
  if (!doc || doc->m_bar == this) return;
  if (doc->m_bar) doc->m_bar->Remove(doc);
  m_docs.push_back(doc);
  doc->m_bar = this;
  if (m_docs.size() == 1 || m_services.palettes->SelectNewPalettes()) m_current = doc;
  if (!IsListed(m_right)) m_right = m_docs.front();
  m_services.documents->DocumentSetChanged();
  Refresh();
}

void CPaletteBarModel::Remove(CDclTypeDoc* doc) {
  const int pos = IndexOf(doc);
  if (pos < 0) return;
  m_docs.erase(m_docs.begin() + pos);
  doc->m_bar = nullptr;
  const bool currentGone = m_current == doc;
  // Example: removing the current C at position 2 of [A,B,C,D] leaves [A,B,D], and D, now at
  // position 2, becomes current. Removing the current D at position 3 makes C, the last entry,
  // current.
  if (currentGone) m_current = m_docs.empty() ? nullptr : m_docs[std::min(size_t(pos), m_docs.size() - 1)];
  if (m_right == doc) m_right = m_docs.empty() ? nullptr : m_docs.front();
  m_services.documents->DocumentSetChanged();
  // DocumentSetChanged is sent for every removal, but PalettesChanged only when the current
  // palette changed.
  if (currentGone) m_services.documents->PalettesChanged(nullptr);
  Refresh();
}

// ---- left pane -----------------------------------------------------------------------------------

std::string CPaletteBarModel::CurrentPath() const { return m_current ? m_current->GetPathName() : std::string(); }

bool CPaletteBarModel::Select(int index) { return Select(At(index)); }

// Selecting the document that is already current still announces PalettesChanged and refreshes.
bool CPaletteBarModel::Select(CDclTypeDoc* doc) {
  if (!IsListed(doc)) return false;
  m_current = doc;
  m_services.documents->PalettesChanged(nullptr);
  Refresh();
  return true;
}

std::string CPaletteBarModel::Caption() const {
  return m_current ? Format("%s [%s]", "Palette", m_current->DisplayName().c_str()) : std::string("Palette");
}

// Clamping to 0..15 keeps SelectedIndex in 0..255. Example: (20, -3) becomes column 15, row 0,
// index 15.
void CPaletteBarModel::SetSelectedCell(int column, int row) {
  m_column = std::clamp(column, 0, 15);
  m_row = std::clamp(row, 0, 15);
  Refresh();
}

void CPaletteBarModel::ToggleMark(int index) {
  // Indexes outside the 256 marks are ignored without a refresh.
  if (index < 0 || index >= 256) return;
  m_marks.flip(size_t(index));
  Refresh();
}

// ---- right pane ----------------------------------------------------------------------------------

void CPaletteBarModel::EditBetweenPalettes() {
  m_expanded = true;
  // The first document is the fallback when no listed document differs from the current one, so
  // with one palette both panes show it. With none, the right pane is null.
  m_right = m_docs.empty() ? nullptr : m_docs.front();
  for (CDclTypeDoc* d : m_docs)
    if (d != m_current) {
      m_right = d;
      break;
    }
  Refresh();
}

void CPaletteBarModel::FinishEdit() {
  m_expanded = false;
  Refresh();
}

bool CPaletteBarModel::SelectRight(int index) {
  CDclTypeDoc* d = At(index);
  if (!d) return false;
  m_right = d;
  Refresh();
  return true;
}

// ---- commands ------------------------------------------------------------------------------------

CDclTypeDoc* CPaletteBarModel::NewPalette() {
  if (!m_template) return nullptr;
  // The new document lists itself. The dynamic_cast yields null if the template returns a document
  // of another type.
  return dynamic_cast<CDclTypeDoc*>(m_template->OpenDocumentFile(std::string(), false));
}

CDclTypeDoc* CPaletteBarModel::OpenPath(const std::string& path) {
  // An empty target means the source cannot be opened. Then no lookup is done, and the template
  // still gets the path, so the refusal is left to the document's own open. Otherwise both the
  // absolute form of the path and the path the file would end up with are searched, so a source
  // already open under its stored path is selected instead of being read again.
  const std::string target = CDclTypeDoc::OpenedPathFor(path);
  if (!target.empty()) {
    CDclTypeDoc* open = FindByPath(MakeAbsolutePath(path));
    if (!open) open = FindByPath(target);
    if (open) {
      Select(open);
      return open;
    }
  }
  if (!m_template) return nullptr;
  return dynamic_cast<CDclTypeDoc*>(m_template->OpenDocumentFile(path, false));
}

CDclTypeDoc* CPaletteBarModel::OpenWithDialog() {
  FileDialogRequest req;
  req.open = true;
  req.filter = "COL files (*.col)|*.col|DCL files (*.dcl)|*.dcl|DCG files (*.dcg)|*.dcg||";
  req.defaultExt = ".dcl";
  std::string path;
  // A cancelled dialog or an empty choice returns null without the palette announcement.
  if (!Platform().FileDialog(req, path) || path.empty()) return nullptr;
  bool known = false;
  // Any other extension returns null without opening anything. ".dcg" passes here and is left for
  // the document's open to refuse.
  for (const char* ext : {".col", ".dcl", ".acl", ".dcg"}) known |= ExtensionIs(path, ext);
  if (!known) return nullptr;
  CDclTypeDoc* doc = OpenPath(path);
  // Announced even when OpenPath returned null or only selected a document that was already open.
  m_services.documents->PalettesChanged(nullptr);
  Refresh();
  return doc;
}

bool CPaletteBarModel::CanOverwrite(const CDclTypeDoc* doc) const { return IsListed(doc) && doc->IsModified(); }

bool CPaletteBarModel::Save(CDclTypeDoc* doc) { return IsListed(doc) && doc->DoFileSave(); }

bool CPaletteBarModel::SaveAs(CDclTypeDoc* doc) { return IsListed(doc) && doc->SaveAs(); }

bool CPaletteBarModel::DeleteCurrent() {
  CDclTypeDoc* doc = m_current;
  if (!doc) return false;
  if (ShowMessage("Palette Delete ?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
  // Cancelling the save question aborts after the confirmation, with nothing closed.
  if (!doc->SaveModified()) return false;
  // Taken after the save question: a save as there has already moved the references.
  const std::string deletedPath = doc->GetPathName();
  doc->OnCloseDocument();  // unlists it; its template frees it
  // IsListed compares pointer values only and never dereferences, so it is usable even after the
  // template has freed the document.
  if (IsListed(doc)) Remove(doc);
  // With no palette left the references keep their paths, ready for when it is opened again.
  if (m_current) m_services.documents->RepointPalette(deletedPath, m_current->GetPathName());
  m_services.documents->PalettesChanged(nullptr);
  Refresh();
  return true;
}

bool CPaletteBarModel::DeletePalette(CDclTypeDoc* doc) {
  if (!IsListed(doc)) return false;
  // Select announces the change before the question is asked, so a cancelled delete leaves this
  // document current.
  if (doc != m_current) Select(doc);
  return DeleteCurrent();
}

bool CPaletteBarModel::CanUndoCurrent() const { return m_current && m_current->CanUndo(); }
bool CPaletteBarModel::CanRedoCurrent() const { return m_current && m_current->CanRedo(); }
bool CPaletteBarModel::UndoCurrent() { return m_current && m_current->Undo(); }
bool CPaletteBarModel::RedoCurrent() { return m_current && m_current->Redo(); }
bool CPaletteBarModel::CanUndoRight() const { return m_right && m_right->CanUndo(); }
bool CPaletteBarModel::CanRedoRight() const { return m_right && m_right->CanRedo(); }
bool CPaletteBarModel::UndoRight() { return m_right && m_right->Undo(); }
bool CPaletteBarModel::RedoRight() { return m_right && m_right->Redo(); }

bool CPaletteBarModel::RecoverRight() {
  if (!m_right) return false;
  if (ShowMessage(Format("Is it OK to initialize the palette[%s]?", m_right->GetTitle().c_str()),
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  m_right->ResetToDefault();
  return true;
}

// Sorts ascending by title unless the list is already ascending, then descending. Example: titles
// [b, a, c] are not ascending and become [a, b, c]; a second run finds them ascending and gives
// [c, b, a].
void CPaletteBarModel::RearrangeAuto() {
  auto before = [](const CDclTypeDoc* a, const CDclTypeDoc* b) {
    return CompareNoCase(a->GetTitle(), b->GetTitle()) < 0;
  };
  bool ascending = true;
  // Equal neighbours count as ascending. An empty or one-entry list does no swaps.
  for (size_t i = 1; i < m_docs.size(); ++i)
    if (before(m_docs[i], m_docs[i - 1])) ascending = false;
  // An exchange sort swaps only strictly misordered neighbours, so equal titles keep their order.
  for (size_t pass = 1; pass < m_docs.size(); ++pass)
    for (size_t j = 0; j + pass < m_docs.size(); ++j) {
      bool swap = ascending ? before(m_docs[j], m_docs[j + 1]) : before(m_docs[j + 1], m_docs[j]);
      if (swap) std::swap(m_docs[j], m_docs[j + 1]);
    }
  Refresh();
}

// Example: listed [A,B,C] with order [C,X,C] gives [C,A,B]. X is not listed and is dropped, the
// second C is a duplicate, and A and B keep their order at the end.
void CPaletteBarModel::Rearrange(const std::vector<CDclTypeDoc*>& order) {
  std::vector<CDclTypeDoc*> next;
  for (CDclTypeDoc* d : order)
    if (IsListed(d) && std::find(next.begin(), next.end(), d) == next.end()) next.push_back(d);
  for (CDclTypeDoc* d : m_docs)
    if (std::find(next.begin(), next.end(), d) == next.end()) next.push_back(d);
  m_docs = next;
  Refresh();
}

bool CPaletteBarModel::RearrangeManually() {
  CDclTypeDoc* wasCurrent = m_current;
  CPaletteListEditDlg dlg(*this);
  const bool ok = Platform().RunDialog(dlg) == IDOK;
  if (ok) Rearrange(dlg.Order());
  // The dialog's delete can change the current palette. The palette that was current when the
  // dialog opened is selected again if it is still listed.
  if (IsListed(wasCurrent) && m_current != wasCurrent) Select(wasCurrent);
  Refresh();
  return ok;
}

bool CPaletteBarModel::EditColors(CDclTypeDoc* doc, int cellIndex) {
  if (!IsListed(doc)) return false;
  std::unique_ptr<CColorHSVDlg> dlg;
  // If building the dialog runs out of memory, a message is shown and false is returned without
  // showing the dialog. Other exceptions propagate.
  try {
    dlg = std::make_unique<CColorHSVDlg>(doc->Colors(), cellIndex, m_gradientLeft, m_gradientRight, m_syncMode,
                                         m_previewFlag);
  } catch (const std::bad_alloc&) {
    ShowMessage("Not enough memory left.\nThe process cannot be continued.", MB_OK | MB_ICONERROR);
    return false;
  }
  const bool ok = Platform().RunDialog(*dlg) == IDOK;
  // The gradient ends and flags are kept even on cancel, so the next dialog starts from them.
  m_gradientLeft = dlg->GradientLeft();
  m_gradientRight = dlg->GradientRight();
  m_syncMode = dlg->SyncMode();
  m_previewFlag = dlg->PreviewFlag();
  // The document is checked again after the modal dialog, since it may have left the list
  // meanwhile.
  if (ok && IsListed(doc)) doc->ApplyEdit(dlg->Colors());
  Refresh();
  return ok;
}

void CPaletteBarModel::GridPasted(CDclTypeDoc* doc, const PaletteSet& colours) {
  if (!IsListed(doc)) return;
  PaletteSet set = colours;
  // The top byte of each pasted colour is cleared, so only 0x00RRGGBB values reach the document,
  // as with the gradient ends.
  for (PaletteColor& c : set.entries) c &= 0xFFFFFF;
  doc->ApplyEdit(set);
}

void CPaletteBarModel::SetGradientEnds(PaletteColor left, PaletteColor right) {
  m_gradientLeft = left & 0xFFFFFF;
  m_gradientRight = right & 0xFFFFFF;
}

void CPaletteBarModel::SetDialogFlags(bool syncMode, bool previewFlag) {
  m_syncMode = syncMode;
  m_previewFlag = previewFlag;
}

}  // namespace zq
