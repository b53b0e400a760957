#include "palette/CDclTypeDoc.h"

#include <new>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "framework/CWinApp.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "palette/CPaletteBarModel.h"
#include "palette/PaletteFile.h"

namespace zq {
namespace {

constexpr const char* kNotInFileOrRegistry = "Palette is not found in the file or the registry.";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads up to `max` blank-separated hexadecimal numbers ("0x" allowed). Stops at the first
// token that is not a number of at most 32 bits; returns how many were read.
int ParseHexNumbers(const std::string& text, uint32_t* out, int max) {
  size_t i = 0;
  int n = 0;
  while (n < max) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < text.size() && HexValue(text[i]) >= 0; ++i, ++digits) {
      v = v * 16 + uint64_t(HexValue(text[i]));
      if (v > 0xFFFFFFFFull) return n;
    }
    if (digits == 0 || (i < text.size() && !IsBlank(text[i]))) break;
    out[n++] = uint32_t(v);
  }
  return n;
}

}  // namespace

CDclTypeDoc::CDclTypeDoc(const PaletteServices& services) : m_services(services) {
  FillDefaultPalette(m_colors);
  RebuildTable();
}

CDclTypeDoc::~CDclTypeDoc() {
  if (m_bar) m_bar->Remove(this);
}

std::string CDclTypeDoc::DisplayName() const { return (IsModified() ? "* " : "") + GetTitle(); }

void CDclTypeDoc::RebuildTable() {
  for (size_t i = 0; i < m_table.size(); ++i) m_table[i] = ColorTableEntry(m_colors.entries[i]);
}

void CDclTypeDoc::NotifyBar() {
  if (m_bar) m_bar->Refresh();
}

void CDclTypeDoc::Changed() {
  RebuildTable();
  m_services.documents->PalettesChanged(this);
  NotifyBar();
}

// ---- document operations -------------------------------------------------------------------

bool CDclTypeDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  FillDefaultPalette(m_colors);
  CPaletteBarModel& bar = PaletteBar();
  std::string folder = m_services.palettes->NewPaletteFolder();
  std::string path;
  for (int n = 1;; ++n) {
    std::string name = Format("ZQ-ZTR-CAD%d.ACL", n);
    path = MakeAbsolutePath(folder.empty() ? name : folder + "/" + name);
    CDclTypeDoc* other = bar.FindByPath(path);
    if (!other || other == this) break;
  }
  SetPathQuietly(path);
  bar.Add(this);
  FirstSnapshot();
  Changed();
  return true;
}

std::string CDclTypeDoc::OpenedPathFor(const std::string& path) {
  if (ExtensionIs(path, ".dcg")) return std::string();
  std::string abs = MakeAbsolutePath(path);
  return WithExtension(abs, ExtensionIs(path, ".col") ? ".acl" : ".ACL");
}

bool CDclTypeDoc::OnOpenDocument(const std::string& path) {
  CPaletteBarModel& bar = PaletteBar();
  std::string target = OpenedPathFor(path);
  if (!target.empty()) {
    CDclTypeDoc* open = bar.FindByPath(MakeAbsolutePath(path));
    if (!open) open = bar.FindByPath(target);
    if (open && open != this) {
      bar.Select(open);
      return false;
    }
  }
  if (!CDocument::OnOpenDocument(path)) return false;
  FillDefaultPalette(m_colors);
  if (!OpenPaletteFile(path)) return false;
  m_openedFrom = path;
  bar.Add(this);
  FirstSnapshot();
  Changed();
  return true;
}

void CDclTypeDoc::OnCloseDocument() {
  if (m_bar) m_bar->Remove(this);
  CDocument::OnCloseDocument();  // frees this document when a template owns it
}

void CDclTypeDoc::SetPathName(const std::string& path, bool addToRecent) {
  if (!m_openedFrom.empty() && path == m_openedFrom) {
    // The framework names the document after the file it just opened; the reader has
    // already given it the palette-file path, which is where a save must go.
    m_openedFrom.clear();
    if (addToRecent && AfxGetApp()) AfxGetApp()->AddToRecentFileList(path);
    return;
  }
  m_openedFrom.clear();
  CDocument::SetPathName(path, addToRecent);
  NotifyBar();
}

void CDclTypeDoc::SetPathQuietly(const std::string& path) {
  m_openedFrom.clear();
  CDocument::SetPathName(path, false);
  NotifyBar();
}

void CDclTypeDoc::SetTitle(const std::string& title) {
  CDocument::SetTitle(title);
  NotifyBar();
}

void CDclTypeDoc::SetModifiedFlag(bool modified) {
  bool changed = modified != IsModified();
  CDocument::SetModifiedFlag(modified);
  if (changed) NotifyBar();
}

bool CDclTypeDoc::Restore(const std::string& section) {
  FillDefaultPalette(m_colors);
  SetModifiedFlag(false);
  if (!RestorePalette(section)) return false;
  CPaletteBarModel& bar = PaletteBar();
  // Two sections naming one file would give two documents that save over each other.
  if (CDclTypeDoc* other = bar.FindByPath(GetPathName()); other && other != this) return false;
  bar.Add(this);
  FirstSnapshot();
  Changed();
  return true;
}

bool CDclTypeDoc::DoSave(const std::string& path, bool replace) {
  if (path.empty()) return SaveAs();
  if (replace && path != GetPathName()) {
    // Rename first, so that references already follow when the file is written.
    std::string old = GetPathName();
    SetPathName(path, true);
    if (old != path) m_services.documents->RepointPalette(old, path);
    m_services.documents->PalettesChanged(nullptr);
  }
  if (!WritePaletteFile(path)) return false;
  if (path == GetPathName()) SetHasFile(true);
  return true;
}

bool CDclTypeDoc::SaveAs() {
  std::string start = GetPathName();
  for (;;) {
    FileDialogRequest req;
    req.open = false;
    req.filter = SaveFilter();
    req.defaultExt = ".acl";
    req.initialPath = start;
    std::string chosen;
    if (!Platform().FileDialog(req, chosen) || chosen.empty()) return false;
    // Any other extension becomes ".ACL"; ".acl" in any case is kept, so that choosing an
    // existing "x.acl" on a case-sensitive disk overwrites that file and makes no second one.
    std::string target = WithExtension(MakeAbsolutePath(chosen), ".ACL");
    start = target;
    if (CDclTypeDoc* other = PaletteBar().FindByPath(target); other && other != this) {
      ShowMessage(Format("\"%s\"\n This file is currently open for correction.\nChange the file name and save it.",
                         target.c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    if (!PathEqualNoCase(target, GetPathName()) && FileExists(target)) {
      int answer = ShowMessage(Format("\"%s\"\n\nThis file already exists.  Do you want to overwrite?", target.c_str()),
                               MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDNO) continue;
      if (answer != IDYES) return false;
    }
    return DoSave(target, true);
  }
}

// ---- files -----------------------------------------------------------------------------------

bool CDclTypeDoc::OpenPaletteFile(const std::string& path) {
  if (ExtensionIs(path, ".col")) return ImportColFile(path);
  if (ExtensionIs(path, ".dcg")) {
    // The earlier edition's character files are not read; their colours cannot be taken.
    ShowMessage(Format("[%s] is not found.\n", path.c_str()));
    return false;
  }
  return ReadPaletteFile(path);
}

bool CDclTypeDoc::ReadPaletteFile(const std::string& path) {
  Bytes data;
  std::string why;
  switch (ReadFilePrefix(path, kPaletteFileBytes, data, &why)) {
    case ReadResult::NotFound: ShowMessage(Format("%s\n\n%s", path.c_str(), kNotInFileOrRegistry)); return false;
    case ReadResult::Failed: ReportOpenFailure(path, why); return false;
    case ReadResult::Ok: break;
  }
  // A short file keeps the default colours. It still takes the palette-file name, so that a
  // later save never writes over a file that was not a palette.
  if (data.size() == kPaletteFileBytes) DecodePaletteWords(data, m_colors);
  const std::string read = MakeAbsolutePath(path);
  SetPathQuietly(WithExtension(read, ".ACL"));
  SetHasFile(GetPathName() == read);
  return true;
}

bool CDclTypeDoc::ImportColFile(const std::string& path) {
  Bytes data;
  if (!ReadDocumentFile(path, data, kPaletteFileBytes)) return false;
  // A short file sets the entries it holds; the others keep the default colours.
  DecodePaletteWords(data, m_colors);
  SetPathQuietly(WithExtension(MakeAbsolutePath(path), ".acl"));
  SetHasFile(false);
  return true;
}

bool CDclTypeDoc::WritePaletteFile(const std::string& path) {
  Bytes data = EncodePaletteFile(m_colors);
  std::string why;
  if (!WriteFileAtomic(path, data, &why)) {
    ShowMessage(Format("Cannot save the file %s.\n%s", path.c_str(), why.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  MarkSaved();
  NotifyBar();
  return true;
}

void CDclTypeDoc::StorePalette(const std::string& section) {
  CSettingsStore& s = Platform().Settings();
  s.WriteString(section, "PaletteName", GetPathName());
  for (int n = 0; n < 16; ++n) {
    const PaletteColor* c = &m_colors.entries[size_t(n * 16)];
    s.WriteString(section, Format("Palette%d", n),
                  Format("%x %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x", c[0], c[1], c[2], c[3], c[4], c[5], c[6],
                         c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15]));
  }
  s.WriteString(section, "PaletteFlag", Format("%d 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", IsModified() ? 1 : 0));
  MarkSaved();
}

bool CDclTypeDoc::RestorePalette(const std::string& section) {
  const CSettingsStore& s = Platform().Settings();
  std::string name = s.GetString(section, "PaletteName");
  if (name.empty()) return false;
  PaletteSet set = m_colors;
  for (int n = 0; n < 16; ++n) {
    std::string row = s.GetString(section, Format("Palette%d", n));
    if (row.empty()) return false;
    uint32_t values[16];
    int count = ParseHexNumbers(row, values, 16);
    // A short row fills the first colours of its palette; the rest keep the default colours.
    // The top byte of a colour is always 0.
    for (int i = 0; i < count; ++i) set.entries[size_t(n * 16 + i)] = values[i] & 0x00FFFFFF;
  }
  uint32_t flag = 0;
  bool modified = ParseHexNumbers(s.GetString(section, "PaletteFlag"), &flag, 1) == 1 && flag != 0;
  m_colors = set;
  SetPathQuietly(name);
  // A palette kept only in the settings (a new one never saved) has no file to save over.
  SetHasFile(!name.empty() && name[0] == '/' && FileExists(name));
  if (modified) SetModifiedFlag(true);
  return true;
}

// ---- edits and history -------------------------------------------------------------------------

void CDclTypeDoc::SetColors(const PaletteSet& set) {
  m_colors = set;
  Changed();
}

void CDclTypeDoc::ApplyEdit(const PaletteSet& set) {
  m_colors = set;
  TakeSnapshot();
  Changed();
}

void CDclTypeDoc::ResetToDefault() {
  PaletteSet set;
  FillDefaultPalette(set);
  ApplyEdit(set);
}

std::unique_ptr<PaletteSet> CDclTypeDoc::AllocateSnapshot() {
  return std::unique_ptr<PaletteSet>(new (std::nothrow) PaletteSet);
}

void CDclTypeDoc::FirstSnapshot() {
  m_history.clear();
  m_current = -1;
  m_saved = -1;
  std::unique_ptr<PaletteSet> snap = AllocateSnapshot();
  if (!snap) return;
  try {
    m_history.push_back(std::move(snap));
  } catch (const std::bad_alloc&) {
    return;
  }
  *m_history.back() = m_colors;
  m_current = 0;
  m_saved = IsModified() ? -1 : 0;
}

void CDclTypeDoc::TakeSnapshot() {
  // A new step discards the steps that were undone; the saved one may go with them.
  m_history.resize(size_t(m_current + 1));
  if (m_saved >= int(m_history.size())) m_saved = -1;

  std::unique_ptr<PaletteSet> snap = AllocateSnapshot();
  if (snap) {
    try {
      m_history.reserve(m_history.size() + 1);
    } catch (const std::bad_alloc&) {
      snap.reset();
    }
  }
  if (!snap && !m_history.empty()) {
    // Out of memory: the oldest step makes room for the new one.
    snap = std::move(m_history.front());
    m_history.erase(m_history.begin());
    m_saved = m_saved > 0 ? m_saved - 1 : -1;
  }
  if (snap) {
    *snap = m_colors;
    m_history.push_back(std::move(snap));  // capacity is there
    m_current = int(m_history.size()) - 1;
  }
  SetModifiedFlag(true);
  NotifyBar();
}

void CDclTypeDoc::StepTo(int index) {
  m_current = index;
  m_colors = *m_history[size_t(index)];
  SetModifiedFlag(m_current != m_saved);
  Changed();
}

bool CDclTypeDoc::Undo() {
  if (!CanUndo()) return false;
  StepTo(m_current - 1);
  return true;
}

bool CDclTypeDoc::Redo() {
  if (!CanRedo()) return false;
  StepTo(m_current + 1);
  return true;
}

void CDclTypeDoc::MarkSaved() {
  m_saved = m_current;
  SetModifiedFlag(false);
}

uint32_t PaletteTableEntry(const CDclTypeDoc* doc, int index) {
  if (!doc || index < 0 || index > 255) return 0;
  return doc->ColorTable()[index];
}

}  // namespace zq
