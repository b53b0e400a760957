/*
 * Loads a preview project for the command line. Load reads the key rows and applies each
 * three-word row as a preview key. It then resolves every path against the working folder and
 * opens each source, then the background and OBJ palettes, stopping at the first failure.
 * Character banks live in m_documents, while screens, OBJs and palettes live in their own lists.
 * The Find methods search those lists by case-insensitive path, so they return sources only after
 * Load has opened them.
 */
#include "cli/CliPreview.h"

#include <cstdio>

#include "common/PathRules.h"
#include "framework/ReadDocumentFile.h"
#include "preview/CPreviewRows.h"
#include "preview/PreviewSettingKeys.h"

namespace zq::cli {
namespace {

// Only a leading slash counts as absolute. An empty path stays empty, so unset slots are later
// skipped by LoadSource. For example, base "/p" and "a/b.acg" give MakeAbsolutePath("/p/a/b.acg").
std::string Resolve(const std::string& base, const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return MakeAbsolutePath(base + "/" + path);
}

}  // namespace

bool CliPreview::Load(const std::string& projectPath) {
  CPreviewRows rows;
  if (!rows.Read(projectPath)) return false;
  PreviewSettings s;
  for (const CPreviewRows::Row& row : rows.Rows())
    if (row.size() == 3) ApplyPreviewKey(s, row[0], row[2]);
  const std::string folder = PathFolder(MakeAbsolutePath(projectPath));
  // The working folder is resolved first, against the project file's folder and as "." when unset,
  // because every source and palette below is resolved against it.
  s.workingDirectory = Resolve(folder, s.workingDirectory.empty() ? std::string(".") : s.workingDirectory);
  for (int slot = 0; slot < kSlotCount; ++slot) *s.SourceSlot(slot) = Resolve(s.workingDirectory, s.Source(slot));
  s.bgPalette = Resolve(s.workingDirectory, s.bgPalette);
  s.objPalette = Resolve(s.workingDirectory, s.objPalette);
  m_settings = s;

  for (int slot = 0; slot < kSlotCount; ++slot)
    if (!LoadSource(s.Source(slot))) return false;
  // A file named as both palettes is opened only once, because m_palettes is searched by path
  // before each open.
  for (const std::string& palette : {s.bgPalette, s.objPalette}) {
    if (palette.empty()) continue;
    bool loaded = false;
    for (auto& p : m_palettes) loaded |= PathEqualNoCase(p->GetPathName(), palette);
    if (loaded) continue;
    auto doc = std::make_unique<CDclTypeDoc>();
    // The existence check turns a missing palette into a refused open, which OpenReported then
    // reports with the file's name.
    if (!OpenReported(palette, [&] { return FileExists(palette) ? doc->OpenPaletteFile(palette) : false; }))
      return false;
    doc->SetPathName(palette, false);
    m_palettes.push_back(std::move(doc));
  }
  return true;
}

bool CliPreview::LoadSource(const std::string& path) {
  if (path.empty()) return true;
  if (!FileExists(path)) {
    ReportOpenFailure(path, "The file does not exist.");
    return false;
  }
  if (ExtensionIs(path, ".acg") || ExtensionIs(path, ".cgx")) {
    if (FindCharacterSource(path)) return true;
    m_documents.OpenCharacterDocument(path);
    // OpenCharacterDocument returns nothing, so success is read back by looking for the bank it
    // should have added.
    return FindCharacterSource(path) != nullptr;
  }
  if (ExtensionIs(path, ".asc")) {
    if (FindScreenSource(path)) return true;
    auto doc = std::make_unique<CScrDoc>(m_documents.Services());
    if (!OpenReported(path, [&] { return doc->OnOpenDocument(path); })) return false;
    doc->SetPathName(path, false);
    m_screens.push_back(std::move(doc));
    return true;
  }
  if (ExtensionIs(path, ".aob")) {
    if (FindObjSource(path)) return true;
    auto doc = std::make_unique<CObjDoc>(m_documents.Services());
    if (!OpenReported(path, [&] { return doc->OnOpenDocument(path); })) return false;
    doc->SetPathName(path, false);
    m_objs.push_back(std::move(doc));
    return true;
  }
  std::fprintf(stderr, "%s: a preview source must be a \".acg\", \".cgx\", \".asc\" or \".aob\" file.\n", path.c_str());
  return false;
}

CScrDoc* CliPreview::FindScreenSource(const std::string& path) {
  for (auto& d : m_screens)
    if (PathEqualNoCase(d->GetPathName(), path)) return d.get();
  return nullptr;
}

CObjDoc* CliPreview::FindObjSource(const std::string& path) {
  for (auto& d : m_objs)
    if (PathEqualNoCase(d->GetPathName(), path)) return d.get();
  return nullptr;
}

const PaletteSet* CliPreview::FindPreviewPalette(const std::string& path) {
  std::vector<CDclTypeDoc*> palettes;
  for (auto& p : m_palettes) palettes.push_back(p.get());
  return PickPreviewPalette(palettes, path);
}

}  // namespace zq::cli
