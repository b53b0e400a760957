#include "app/CCadApp.h"

#include <unistd.h>

#include <cstring>

#include "app/CPaletteDocTemplate.h"
#include "app/CNewTypeDlg.h"
#include "app/CPendingDoc.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "charedit/CChildFrame.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/CView.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

constexpr const char* kCharacterDocString =
    "ZQ-ZTR-CHARACTER\nCharacter\nCharacter\nCharacterFile (*.acg)\n.acg\nZQ-ZTR-CAD.ACG\nZQ-ZTR-CAD ACG";
constexpr const char* kScreenDocString =
    "ZQ-ZTR-CHARACTER\nScreen\nScreen\nScreenFile (*.asc)\n.asc\nZQ-ZTR-CAD.ASC\nZQ-ZTR-CAD ASC";
constexpr const char* kObjDocString =
    "ZQ-ZTR-CHARACTER\nObj\nObj\nObjFile (*.aob)\n.aob\nZQ-ZTR-CAD.AOB\nZQ-ZTR-CAD AOB";
constexpr const char* kChrPaletteDocString =
    "ZQ-YMP-CHARACTER\nCharacter\nCharacter\nCharacterFile (*.dcg)\n.dcg\nZQ-YMP-CAD.DCG\nZQ-YMP-CAD DCG";
constexpr const char* kPreviewDocString =
    "ZQ-ZTR-CHARACTER\nPreview\nPreview\nPreviewFile (*.dpw)\n.dpw\nZQ-ZTR-CAD.DPW\nZQ-ZTR-CAD.DPW";
constexpr const char* kPaletteDocString =
    "ZQ-YMP-CHARACTER\nPalette\nPalette\nPaletteFile (*.dcl)\n.dcl\nZQ-YMP-CAD.DCL\nZQ-YMP-CAD DCL";

CDocTemplate::DocFactory Pending(const char* kind) {
  return [kind] { return std::make_unique<CPendingDoc>(kind); };
}

}  // namespace

CCadApp::CCadApp() : m_lock("Corvalen CharacterEditer"), m_dragFormat("ZqcadDragData") {
  SetCadAppServices(this);
}

CCadApp::~CCadApp() {
  SetCadAppServices(nullptr);
  // Documents go while the services they report to still exist.
  if (GetMainFrame()) SetMainFrame(nullptr);
  CloseAllDocuments();
}

void CCadApp::CreateTemplates() {
  // Order and registration are fixed: 1-3 and 8 are offered by File New and announced.
  m_tpl[0] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_CHARACTER, kCharacterDocString, [] { return std::make_unique<CCadDoc>(); },
      [] { return std::make_unique<CChildFrame>(); }, [] { return std::make_unique<CCadView>(); }));
  m_tpl[1] = AddDocTemplate(
      std::make_unique<CDocTemplate>(IDR_SCREEN, kScreenDocString, Pending("Screen"), nullptr, nullptr));
  m_tpl[2] = AddDocTemplate(
      std::make_unique<CDocTemplate>(IDR_OBJ, kObjDocString, Pending("Obj"), nullptr, nullptr));
  m_tpl[3] = AddDocTemplate(
      std::make_unique<CDocTemplate>(IDR_OBJ, kObjDocString, Pending("Obj"), nullptr, nullptr));
  m_tpl[4] = AddDocTemplate(
      std::make_unique<CDocTemplate>(IDR_OBJ, kObjDocString, Pending("Obj"), nullptr, nullptr));
  m_tpl[5] = AddDocTemplate(std::make_unique<CDocTemplate>(IDR_CHRPALETTE, kChrPaletteDocString,
                                                           Pending("Character palette"), nullptr, nullptr));
}

void CCadApp::CreatePreviewProject() {
  m_tpl[6] = AddDocTemplate(
      std::make_unique<CDocTemplate>(IDR_PREVIEW, kPreviewDocString, Pending("Preview"), nullptr, nullptr));
  m_previewDoc = m_tpl[6]->CreateNewDocument();
  if (!m_previewDoc) return;
  std::string folder = m_programFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  m_previewDoc->SetPathName(folder + "ZQ-ZTR-CAD.DPW", false);
  // The preview project's rows arrive with the preview; until then it keeps its reset state.
}

bool CCadApp::InitInstance() {
  m_cmdInfo = CCommandLineInfo();
  m_cmdInfo.Parse(m_args);
  // The stored working folder becomes current below; a relative path on the command line
  // means the folder the program was started from.
  if (!m_cmdInfo.fileName.empty()) m_cmdInfo.fileName = MakeAbsolutePath(m_cmdInfo.fileName);

  // 1. One copy at a time; the second ends silently.
  if (!m_lock.TryAcquire()) return false;

  // 2. Alt held (or --reset-settings): the stored settings go.
  m_altAtStart = Platform().IsKeyDown(VK_MENU) || m_cmdInfo.resetSettings;
  CSettingsStore& settings = Platform().Settings();
  if (m_altAtStart) {
    std::string error;
    if (!settings.DeleteAll(&error)) ShowMessage(error.substr(0, 256), MB_OK | MB_ICONERROR);
  }

  // 3. Settings root and the recent-file list.
  if (!m_altAtStart) {
    std::string error;
    settings.Load(&error);
  }
  LoadStdProfileSettings(16);

  // 5. Program settings, the stored working folder; the target link comes with the preview.
  m_settings.Load(settings);
  if (!m_settings.currentPath.empty() && ::chdir(m_settings.currentPath.c_str()) != 0) {
    // A folder that is gone leaves the current one.
  }

  // 6. The splash screen is wanted unless embedded or automated (m_cmdInfo.showSplash).

  // 7-10. The controls are linked into the program; a failed load keeps its message.
  if (!RegisterControl("Tintmesh.ocx")) {
    ShowMessage("Tintmesh.ocx cannot be found.", MB_OK | MB_ICONERROR);
    return false;
  }
  if (!RegisterControl("Wayfield.ocx")) {
    ShowMessage("Wayfield.ocx cannot be found.", MB_OK | MB_ICONERROR);
    return false;
  }

  // 11-13. Templates, the preview project, the palette template.
  CreateTemplates();
  CreatePreviewProject();
  m_tpl[7] = AddDocTemplate(std::make_unique<CPaletteDocTemplate>(
      IDR_PALETTE, kPaletteDocString, Pending("Palette")));

  // 14-15. The main frame.
  auto main = std::make_unique<CMainFrame>();
  main->SetHost(m_frameHost);
  SetMainFrame(std::move(main));
  if (m_frameHost) m_frameHost->ShowMainWindow();

  // 18. Display depth.
  m_displayBits = 32;
  m_displayPlanes = 1;

  // 20. A file on the command line must open, or start-up ends.
  if (m_cmdInfo.shellCommand == CCommandLineInfo::FileOpen && !m_cmdInfo.fileName.empty()) {
    if (!OpenDocumentFile(m_cmdInfo.fileName)) return false;
  }

  // 21.
  m_started = true;
  return true;
}

int CCadApp::ExitInstance() {
  // A copy that never started (a second one) leaves the settings alone.
  if (!m_lock.Held()) return 0;
  CWinApp::ExitInstance();
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd)) m_settings.currentPath = cwd;
  m_settings.Save(Platform().Settings());
  std::string error;
  Platform().Settings().Flush(&error);
  m_lock.Release();
  return 0;
}

CDocument* CCadApp::ActivateIfOpen(CDocTemplate* t, const std::string& path) {
  CDocument* doc = t->FindDocument(path);
  if (!doc) return nullptr;
  if (!doc->Views().empty() && GetMainFrame()) {
    if (CFrameWnd* f = doc->Views().front()->GetParentFrame()) GetMainFrame()->ActivateFrame(f);
  }
  return doc;
}

CDocument* CCadApp::OpenDocumentFile(const std::string& path) {
  if (PathExtension(path).empty() || !m_tpl[0]) return nullptr;
  if (ExtensionIs(path, ".acg") || ExtensionIs(path, ".cgx")) {
    if (CDocument* d = ActivateIfOpen(m_tpl[0], path)) return d;
    return m_tpl[0]->OpenDocumentFile(path, true);
  }
  if (ExtensionIs(path, ".asc")) {
    if (CDocument* d = ActivateIfOpen(m_tpl[1], path)) return d;
    return m_tpl[1]->OpenDocumentFile(path, true);
  }
  if (ExtensionIs(path, ".aob")) {
    if (CDocument* d = ActivateIfOpen(m_tpl[2], path)) return d;
    return m_tpl[2]->OpenDocumentFile(path, true);
  }
  if (ExtensionIs(path, ".dpw")) {
    // The preview project is a single document: opening replaces its content.
    CPendingDoc probe("Preview");
    probe.OnOpenDocument(path);
    return nullptr;
  }
  if (ExtensionIs(path, ".acl") || ExtensionIs(path, ".col")) return m_tpl[7]->OpenDocumentFile(path, false);
  return nullptr;
}

bool CCadApp::IsOpenableExtension(const std::string& path) {
  for (const char* e : {".cgx", ".acg", ".asc", ".aob", ".acl"})
    if (ExtensionIs(path, e)) return true;
  return false;
}

void CCadApp::OnFileOpen() {
  FileDialogRequest req;
  req.open = true;
  req.filter = kOpenFilter;
  std::string path;
  if (!Platform().FileDialog(req, path)) return;
  if (IsOpenableExtension(path)) OpenDocumentFile(path);
}

void CCadApp::OnFileNew() {
  // The four registered types, in template order.
  CDocTemplate* offered[] = {m_tpl[0], m_tpl[1], m_tpl[2], m_tpl[7]};
  CNewTypeDlg dlg;
  for (CDocTemplate* t : offered)
    if (t) dlg.choices.push_back(t->GetDocString(CDocTemplate::fileNewName));
  if (dlg.choices.empty() || Platform().RunDialog(dlg) != IDOK) return;
  CDocTemplate* t = offered[dlg.selected];
  t->OpenDocumentFile(std::string(), t != m_tpl[7]);
}

bool CCadApp::OnCommand(int id) {
  if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
    size_t i = size_t(id - ID_FILE_MRU_FIRST);
    if (i < RecentFiles().size()) OpenDocumentFile(RecentFiles()[i]);
    return true;
  }
  switch (id) {
    case ID_FILE_NEW: OnFileNew(); return true;
    case ID_FILE_OPEN: OnFileOpen(); return true;
    default: return CWinApp::OnCommand(id);
  }
}

bool CCadApp::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.Id()) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN: ui.Enable(true); return true;
    default: return CWinApp::OnUpdateCommand(ui);
  }
}

CDocument* CCadApp::GetActiveDocument() const {
  return GetMainFrame() ? GetMainFrame()->GetActiveDocument() : nullptr;
}

std::string CCadApp::CurrentPalettePath() { return std::string(); }

void CCadApp::DocumentSetChanged() {}

void CCadApp::FileRenamed(const std::string&, const std::string&) {}

}  // namespace zq
