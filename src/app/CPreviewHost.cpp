/*
 * Adapts the application to the two interfaces the preview code uses. Queries go to open
 * documents, templates and the palette bar. Preview paths go to the transfer object, and settings
 * go to the app settings. Every call reads or writes the live application state; nothing is cached
 * here.
 */
#include "app/CPreviewHost.h"

#include "app/CCadApp.h"
#include "framework/CDocTemplate.h"
#include "obj/CObjDoc.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"
#include "preview/CTargetTransfer.h"
#include "screen/CScrDoc.h"

namespace zq {

bool CPreviewHost::MainFrameExists() { return m_app.GetMainFrame() != nullptr; }

// An empty path is never open, and no search is made for it. Palettes are looked up in the palette
// bar rather than through a template.
bool CPreviewHost::IsDocumentOpen(PreviewSourceKind kind, const std::string& path) {
  if (path.empty()) return false;
  switch (kind) {
    case PreviewSourceKind::kCharacter: return FindCharacterSource(path) != nullptr;
    case PreviewSourceKind::kScreen: return FindScreenSource(path) != nullptr;
    case PreviewSourceKind::kObj: return FindObjSource(path) != nullptr;
    case PreviewSourceKind::kPalette: return PaletteBar().FindByPath(path) != nullptr;
  }
  // Reached only for a kind value outside the four listed.
  return false;
}

// Empty when the palette bar has no current document.
std::string CPreviewHost::CurrentPalettePath() { return PaletteBar().Current() ? PaletteBar().CurrentPath() : ""; }

// The path is stored by the transfer per slot, not in the settings.
void CPreviewHost::SetApplicationSource(int slot, const std::string& path) {
  m_app.Transfer().SetSourcePath(slot, path);
}

// `which` is 0 for the background palette and 1 for the OBJ palette, as ApplicationState reads
// them back.
void CPreviewHost::SetApplicationPalette(int which, const std::string& path) {
  m_app.Transfer().SetPalettePath(which, path);
}

void CPreviewHost::SetApplicationEnvironmentFile(const std::string& path) { m_app.Settings().envFile = path; }

// Takes a snapshot by value. Booleans become 0 or 1, each transfer slot's path is copied in slot
// order, and only the first entry of defaultWindow is taken.
PreviewApplicationState CPreviewHost::ApplicationState() {
  PreviewApplicationState s;
  const CToolState& tools = m_app.Tools();
  s.tool = tools.currentTool;
  s.penWidth = tools.penWidth;
  s.selectByCharUnit = tools.selectByCharUnit ? 1 : 0;
  s.eyedropper = tools.eyedropper ? 1 : 0;
  const CTargetTransfer& transfer = m_app.Transfer();
  for (int slot = 0; slot < kSlotCount; ++slot) s.sources[size_t(slot)] = transfer.SourcePath(slot);
  s.bgPalette = transfer.PalettePath(0);
  s.objPalette = transfer.PalettePath(1);
  const CAppSettings& settings = m_app.Settings();
  s.environmentFile = settings.envFile;
  s.display.defaultWindow = settings.defaultWindow[0];
  s.display.characterWindow = settings.defaultChrWindow;
  s.display.screenWindow = settings.defaultScrWindow;
  s.display.objWindow = settings.defaultObjWindow;
  s.display.grid = settings.gridSeting;
  s.display.animation = settings.animetionSeting;
  return s;
}

void CPreviewHost::SendPreview(uint32_t mask) { m_app.Transfer().SendPreview(mask); }

std::string CPreviewHost::ProgramFolder() { return m_app.ProgramFolder(); }

CCadDoc* CPreviewHost::FindCharacterSource(const std::string& path) { return m_app.FindCharacterDocument(path); }

// Null when the app has no screen template or when the document found there is not a CScrDoc.
CScrDoc* CPreviewHost::FindScreenSource(const std::string& path) {
  CDocTemplate* t = m_app.ScreenTemplate();
  return t ? dynamic_cast<CScrDoc*>(t->FindDocument(path)) : nullptr;
}

CObjDoc* CPreviewHost::FindObjSource(const std::string& path) {
  CDocTemplate* t = m_app.ObjTemplate();
  return t ? dynamic_cast<CObjDoc*>(t->FindDocument(path)) : nullptr;
}

// The choice among the palette bar's documents for the given path is made by PickPreviewPalette.
const PaletteSet* CPreviewHost::FindPreviewPalette(const std::string& path) {
  return PickPreviewPalette(PaletteBar().Documents(), path);
}

}  // namespace zq
