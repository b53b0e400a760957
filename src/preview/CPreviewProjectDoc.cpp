/*
 * Keeps the preview project's settings and its row file, mirrors source and palette paths into the
 * application through the host, and refreshes the preview bar. Setters write a slot and pass the
 * same path to the host at once, while the two Copy methods push stored paths in bulk. Notify,
 * given kNotifyDocuments, replaces or clears palette paths whose document is not open before
 * refreshing the bar. Opening and saving touch only the rows, never the settings.
 */
#include "preview/CPreviewProjectDoc.h"

#include <unistd.h>

#include "common/PathRules.h"

namespace zq {
namespace {

std::string CurrentDirectory() {
  char buf[4096];
  // A failed getcwd, for example for a path longer than the buffer, gives an empty string.
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace

CPreviewProjectDoc::CPreviewProjectDoc(IPreviewProjectHost& host) : m_host(&host) { Reset(); }

void CPreviewProjectDoc::Reset() {
  m_settings = PreviewSettings();
  m_settings.currentDirectory = CurrentDirectory();
  // The working directory starts as the process's current directory, which MakeFullPath resolves
  // against.
  m_settings.workingDirectory = m_settings.currentDirectory;
  m_rows.Clear();
}

void CPreviewProjectDoc::SetSource(int slot, const std::string& path, bool notify) {
  std::string* source = m_settings.SourceSlot(slot);
  // SourceSlot yields nullptr for slot numbers it does not know, and then nothing changes.
  if (!source) return;
  *source = path;
  // The application receives the path at once, whether or not the bar is notified.
  m_host->SetApplicationSource(slot, path);
  if (notify) Notify(kNotifyValues | 8);
}

void CPreviewProjectDoc::SetCharacterSource(int bank, const std::string& path, bool notify) {
  if (bank >= 0 && bank <= 4) SetSource(kSlotCharacter0 + bank, path, notify);
}

void CPreviewProjectDoc::SetScreenSource(int n, const std::string& path, bool notify) {
  if (n >= 0 && n <= 3) SetSource(kSlotScreen0 + n, path, notify);
}

void CPreviewProjectDoc::SetObjSource(int slot, const std::string& path, bool notify) {
  if (slot >= 0 && slot <= 3) SetSource(kSlotObj0 + slot, path, notify);
}

std::string CPreviewProjectDoc::GetCharacterSource(int bank) const {
  return bank == 0 || bank == 1 ? m_settings.characterSources[size_t(bank)] : std::string();
}

void CPreviewProjectDoc::SetPaletteSource(int which, const std::string& path) {
  // Numbers other than 0 and 1 change nothing, and no refresh follows.
  if (which == 0) m_settings.bgPalette = path;
  if (which == 1) m_settings.objPalette = path;
}

void CPreviewProjectDoc::Rename(PreviewSourceKind kind, const std::string& oldPath, const std::string& newPath) {
  const auto follow = [&](auto& sources) {
    for (std::string& s : sources)
      if (!s.empty() && PathEqualNoCase(s, oldPath)) s = newPath;
  };
  switch (kind) {
    case PreviewSourceKind::kCharacter: follow(m_settings.characterSources); break;
    case PreviewSourceKind::kScreen: follow(m_settings.screenSources); break;
    case PreviewSourceKind::kObj: follow(m_settings.objSources); break;
    // Palette paths are not touched here, and no refresh follows.
    case PreviewSourceKind::kPalette: return;
  }
  // kNotifyDocuments makes Notify also recheck both palette paths.
  Notify(kNotifyDocuments | kNotifyValues);
}

void CPreviewProjectDoc::EnsurePalettes(bool notify) {
  for (std::string* p : {&m_settings.bgPalette, &m_settings.objPalette})
    if (!m_host->IsDocumentOpen(PreviewSourceKind::kPalette, *p)) *p = m_host->CurrentPalettePath();
  if (notify) Notify(kNotifyValues);
}

bool CPreviewProjectDoc::ValidateSources(bool notify) {
  bool allValid = true, changed = false;
  const auto check = [&](std::string& path, PreviewSourceKind kind) {
    // An empty path counts as invalid but is not a change; only clearing a non-empty path sets
    // changed. With one empty source and all the rest open, the call returns false with no
    // refresh.
    if (!path.empty() && m_host->IsDocumentOpen(kind, path)) return;
    allValid = false;
    if (path.empty()) return;
    path.clear();
    changed = true;
  };
  for (std::string& s : m_settings.characterSources) check(s, PreviewSourceKind::kCharacter);
  for (std::string& s : m_settings.screenSources) check(s, PreviewSourceKind::kScreen);
  for (std::string& s : m_settings.objSources) check(s, PreviewSourceKind::kObj);
  check(m_settings.bgPalette, PreviewSourceKind::kPalette);
  check(m_settings.objPalette, PreviewSourceKind::kPalette);
  if (notify && changed) Notify(kNotifyValues);
  return allValid;
}

std::string CPreviewProjectDoc::MakeFullPath(const std::string& path) const {
  if (path.empty() || path[0] == '/') return path;
  std::string base = m_settings.workingDirectory;
  // Without a working directory, MakeAbsolutePath alone resolves the path; with "/w" and "a.acg"
  // it resolves "/w/a.acg".
  if (base.empty()) return MakeAbsolutePath(path);
  if (base.back() != '/') base += '/';
  return MakeAbsolutePath(base + path);
}

void CPreviewProjectDoc::CopyToApplication(uint32_t mask) {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (mask & (1u << slot)) m_host->SetApplicationSource(slot, m_settings.Source(slot));
  if (mask & (1u << 13)) m_host->SetApplicationPalette(0, m_settings.bgPalette);
  if (mask & (1u << 14)) m_host->SetApplicationPalette(1, m_settings.objPalette);
  m_host->SendPreview(mask);
}

void CPreviewProjectDoc::CopyAllToApplication() {
  // Unlike CopyToApplication, this sends no preview transfer.
  for (int slot = 0; slot < kSlotCount; ++slot) m_host->SetApplicationSource(slot, m_settings.Source(slot));
  m_host->SetApplicationEnvironmentFile(m_settings.environmentFile);
  m_host->SetApplicationPalette(0, m_settings.bgPalette);
  m_host->SetApplicationPalette(1, m_settings.objPalette);
}

void CPreviewProjectDoc::InitialiseFromApplication() {
  const PreviewApplicationState app = m_host->ApplicationState();
  m_settings.drive = 0;
  m_settings.currentDirectory = CurrentDirectory();
  m_settings.tool = app.tool;
  m_settings.penWidth = app.penWidth;
  m_settings.selectByCharUnit = app.selectByCharUnit;
  m_settings.eyedropper = app.eyedropper;
  for (int slot = 0; slot < kSlotCount; ++slot) *m_settings.SourceSlot(slot) = app.sources[size_t(slot)];
  m_settings.environmentFile = app.environmentFile;
  m_settings.bgPalette = app.bgPalette;
  m_settings.objPalette = app.objPalette;
  // The project's three document options survive the copy of the application's display settings.
  const std::array<int, 3> options = m_settings.display.documentOptions;
  m_settings.display = app.display;
  m_settings.display.documentOptions = options;
}

void CPreviewProjectDoc::Notify(int flags) {
  if ((flags & kNotifyDocuments) && m_host->MainFrameExists()) {
    const auto& o = m_settings.display.documentOptions;
    // With option 0 or 1 set and option 2 clear, a missing palette takes the current one;
    // otherwise its path is cleared.
    const bool takeCurrent = (o[0] || o[1]) && !o[2];
    for (std::string* p : {&m_settings.bgPalette, &m_settings.objPalette})
      if (!m_host->IsDocumentOpen(PreviewSourceKind::kPalette, *p))
        *p = takeCurrent ? m_host->CurrentPalettePath() : std::string();
  }
  // The bar is refreshed on every call, whatever the flags.
  m_bar->Refresh(flags);
}

bool CPreviewProjectDoc::OnNewDocument() {
  std::string folder = m_host->ProgramFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // Reset runs before the path is set; InitialiseFromApplication then overwrites most fields with
  // the application's values.
  Reset();
  SetPathName(folder + kNewName, false);
  InitialiseFromApplication();
  return true;
}

bool CPreviewProjectDoc::OnOpenDocument(const std::string& path) {
  CPreviewRows rows;
  // Reading into a local keeps the current rows when the read fails.
  if (!rows.Read(path)) return false;
  m_rows = std::move(rows);
  SetHasFile(true);
  return true;
}

bool CPreviewProjectDoc::OnSaveDocument(const std::string& path) {
  if (!m_rows.Write(path)) return false;
  SetHasFile(true);
  SetModifiedFlag(false);
  return true;
}

}  // namespace zq
