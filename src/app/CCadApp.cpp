/*
 * Runs the editor application. Start-up takes a single-instance lock, loads the stored settings
 * into CAppSettings and the tool state, registers the document templates, creates the preview
 * project and main frame, and restores palettes and the last working set. Exit copies the tool
 * state and transfer paths back and saves the settings. In between, the application routes
 * commands and their update rules, and opens files by extension through the templates in m_tpl. It
 * also relays changes such as renumbering, renames and palette changes to the screen, OBJ and
 * character palette documents that depend on them. The preview project and CTargetTransfer hold
 * the sources and palettes sent to the target.
 */
#include "app/CCadApp.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/CNewTypeDlg.h"
#include "app/CObjWindowHosts.h"
#include "app/COptionSheet.h"
#include "app/CPaletteDocTemplate.h"
#include "app/CPreviewHost.h"
#include "app/CPrintSettingDlg.h"
#include "app/CScrFrame.h"
#include "app/IOptionSheetHost.h"
#include "chardata/CBmpImportDlg.h"
#include "chardata/CCgxImportDlg.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "charedit/CChildFrame.h"
#include "charedit/CChrPaletteDoc.h"
#include "charedit/CChrPaletteFrm.h"
#include "charedit/CChrPaletteView.h"
#include "charedit/CMeasureFrame.h"
#include "charedit/CadCommands.h"
#include "charedit/IMeasureFrameHost.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TargetMap.h"
#include "common/TextFormat.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/CView.h"
#include "framework/IPlatform.h"
#include "framework/IToolTarget.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"
#include "obj/CObjCharChangeDlg.h"
#include "obj/CObjDoc.h"
#include "obj/CObjFrame.h"
#include "obj/CObjImportDlg.h"
#include "obj/CObjListChildFrm.h"
#include "obj/CObjListView.h"
#include "obj/CObjRenumberDlg.h"
#include "obj/CObjView.h"
#include "obj/ObjCommandIds.h"
#include "palette/CColImportDlg.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"
#include "palette/PaletteStore.h"
#include "preview/CPreviewProjectDoc.h"
#include "preview/CTargetTransfer.h"
#include "screen/CScrDoc.h"
#include "screen/CScrView.h"

namespace zq {
namespace {

// Each template's document string holds newline-separated fields; OnFileNew reads the fileNewName
// field through GetDocString.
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

}  // namespace

// m_transfer is built from m_previewHost, so it must come after it. The OBJ and animation hosts
// exist before CreateTemplates hands them to frames and views.
CCadApp::CCadApp()
    : m_lock("Corvalen CharacterEditer"),
      m_dragFormat("ZqcadDragData"),
      m_objViewHost(std::make_unique<CObjEditorHost>(*this)),
      m_animeHost(std::make_unique<CAnimeWindowHost>(*this)) {
  m_services.Bind(*this);
  // Picking an entry in the document list activates that editor document.
  m_documentList.SetActivator([this](const std::string& path) { ActivateEditorDocument(path); });
  PaletteBar().SetServices(m_services);
  m_previewHost = std::make_unique<CPreviewHost>(*this);
  m_transfer = std::make_unique<CTargetTransfer>(*m_previewHost);
  // Both preview palette paths start as "New1.dcl". InitInstance replaces them only with stored
  // paths that are not empty.
  m_transfer->SetPalettePath(0, "New1.dcl");
  m_transfer->SetPalettePath(1, "New1.dcl");
}

CCadApp::~CCadApp() {
  // The palette bar gets empty services and no template, so nothing it does while closing reaches
  // this application.
  PaletteBar().SetServices(PaletteServices());
  PaletteBar().SetDocTemplate(nullptr);
  // The project goes with the documents; nothing may reach it while they close.
  m_project = nullptr;
  // The transfer drops its pointer to the project's settings before the project's document can go
  // away.
  m_transfer->SetSettings(nullptr);
  // Documents go while the services they report to still exist.
  if (GetMainFrame()) SetMainFrame(nullptr);
  // Documents close after the main frame is detached.
  CloseAllDocuments();
}

// m_tpl indices are used by number throughout this file: 0 characters, 1 screens, 2 OBJ editor, 3
// animation, 4 OBJ list, 5 character palette, 6 preview project and 7 palette.
void CCadApp::CreateTemplates() {
  // Order and registration are fixed: 1-3 and 8 are offered by File New and announced.
  m_tpl[0] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_CHARACTER, kCharacterDocString, [this] { return std::make_unique<CCadDoc>(m_services); },
      [] { return std::make_unique<CChildFrame>(); }, [] { return std::make_unique<CCadView>(); }));
  m_tpl[1] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_SCREEN, kScreenDocString, [this] { return std::make_unique<CScrDoc>(m_services); },
      [] { return std::make_unique<CScrFrame>(); }, [] { return std::make_unique<CScrView>(); }));
  // The OBJ editor owns the OBJ documents; the animation and thumbnail types only open more
  // frames on them (their own document lists stay empty).
  auto objDoc = [this] { return std::make_unique<CObjDoc>(m_services); };
  m_tpl[2] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_OBJ, kObjDocString, objDoc, [this] { return std::make_unique<CObjFrame>(m_objViewHost.get()); },
      [this] { return std::make_unique<CObjView>(m_objViewHost.get()); }));
  m_tpl[3] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_OBJ, kObjDocString, objDoc, [] { return std::make_unique<CAnimeChildFrm>(); },
      [this] { return std::make_unique<CObjAnimeView>(m_animeHost.get()); }));
  m_tpl[4] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_OBJ, kObjDocString, objDoc, [] { return std::make_unique<CObjListChildFrm>(); },
      [this] { return std::make_unique<CObjListView>(m_animeHost.get()); }));
  // The character palette document gets callbacks instead of the application. Each callback
  // captures this and reads the current documents and settings when called, not when the template
  // is created.
  ChrPaletteSources chrSources;
  chrSources.find = [this](const std::string& path) { return FindCharacterDocument(path); };
  chrSources.paths = [this] { return CharacterDocumentPaths(); };
  chrSources.grid = [this] { return GridSetting(); };
  chrSources.fixedLayoutOn = [this] { return m_tools.fixedLayoutOn; };
  m_tpl[5] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_CHRPALETTE, kChrPaletteDocString, [chrSources] { return std::make_unique<CChrPaletteDoc>(chrSources); },
      [] { return std::make_unique<CChrPaletteFrm>(); }, [] { return std::make_unique<CChrPaletteView>(); }));
}

void CCadApp::CreatePreviewProject() {
  m_tpl[6] = AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_PREVIEW, kPreviewDocString, [this] { return std::make_unique<CPreviewProjectDoc>(*m_previewHost); }, nullptr,
      nullptr));
  // The project is a new document of template 6 with no frame or view. A failed cast leaves
  // m_project null, and the transfer then never gets the project's settings.
  m_project = dynamic_cast<CPreviewProjectDoc*>(m_tpl[6]->CreateNewDocument());
  if (!m_project) return;
  std::string folder = m_programFolder;
  // A trailing slash is added only when missing, so "/a/b" and "/a/b/" both give "/a/b/" followed
  // by kFileName.
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::string path = folder + CPreviewProjectDoc::kFileName;
  m_project->SetPathName(path, false);
  m_project->Reset();
  // The rows of the file carry none of the settings; the application's state (its stored
  // palettes and environment file among it) is taken either way, so a project file never
  // makes them lost.
  m_project->InitialiseFromApplication();
  // When settings were reset at start, the project file is not read and the application-derived
  // state stays. The result of a read is not checked.
  if (!m_altAtStart && FileExists(path)) m_project->OnOpenDocument(path);
  // From here on the transfer reads the project's settings.
  m_transfer->SetSettings(&m_project->Settings());
}

// Called after RestoreAllPalettes in InitInstance, so EnsurePalettes sees the restored palettes.
// Every notification except the OBJ lists is sent.
void CCadApp::PreparePreviewProject() {
  if (!m_project) return;
  m_project->EnsurePalettes(false);
  m_project->ValidateSources(false);
  m_project->CopyAllToApplication();
  m_project->Notify(CPreviewProjectDoc::kNotifyAll & ~CPreviewProjectDoc::kNotifyObjLists);
}

void CCadApp::SavePreviewProject() {
  // m_projectSaved makes every call after the first do nothing. The flag is set before saving, so
  // a failed save is not tried again.
  if (!m_project || m_projectSaved || m_programFolder.empty()) return;
  m_projectSaved = true;
  m_project->OnSaveDocument(m_project->GetPathName());
}

bool CCadApp::InitInstance() {
  m_cmdInfo = CCommandLineInfo();
  // m_cmdInfo is reset first, so only the current argument list is parsed into it.
  m_cmdInfo.Parse(m_args);
  // The stored working folder becomes current below; a relative path on the command line
  // means the folder the program was started from.
  if (!m_cmdInfo.fileName.empty()) m_cmdInfo.fileName = MakeAbsolutePath(m_cmdInfo.fileName);

  // 1. One copy at a time; the second ends silently. A lock file that cannot be opened is
  // reported: it says nothing about another copy.
  std::string lockError;
  // Only Acquired continues start-up. The first copy listens on a socket path derived from the
  // lock file, and that is the same path a second copy sends its file to.
  switch (m_lock.Acquire(&lockError)) {
    case InstanceLock::Result::Acquired: m_openRequests.Listen(OpenRequestSocketPath(m_lock.FilePath())); break;
    case InstanceLock::Result::HeldElsewhere:
      // A file opened from the desktop goes to the running copy.
      if (!m_cmdInfo.fileName.empty()) SendOpenRequest(OpenRequestSocketPath(m_lock.FilePath()), {m_cmdInfo.fileName});
      return false;
    case InstanceLock::Result::Failed:
      ShowMessage("Cannot tell whether ZQ-ZTR-CHARACTER is already running: its lock file cannot be opened.\n" +
                      lockError,
                  MB_OK | MB_ICONERROR);
      return false;
  }

  // 2. Alt held (or --reset-settings): the stored settings go.
  m_altAtStart = Platform().IsKeyDown(VK_MENU) || m_cmdInfo.resetSettings;
  CSettingsStore& settings = Platform().Settings();
  // With a reset, stored settings are deleted and Load is skipped below, so every value starts
  // from the built-in defaults; the error text shown is cut to 256 characters.
  if (m_altAtStart) {
    std::string error;
    if (!settings.DeleteAll(&error)) ShowMessage(error.substr(0, 256), MB_OK | MB_ICONERROR);
  }

  // 3. Settings root and the recent-file list.
  if (!m_altAtStart) {
    std::string error;
    // A failed load is reported but start-up continues on defaults. ExitInstance then skips Flush
    // because LoadFailed is true, so the unreadable file is left as it was.
    if (!settings.Load(&error)) ShowMessage(settings.LoadFailureMessage(), MB_OK | MB_ICONEXCLAMATION);
  }
  // The recent-file list holds up to 16 entries.
  LoadStdProfileSettings(16);

  // 5. Program settings, the stored working folder, then the target link.
  m_settings.Load(settings);
  // The five character banks and the four screen and four OBJ files fill the transfer's source
  // slots; ExitInstance reads the same slots back.
  for (int bank = 0; bank < 5; ++bank)
    m_transfer->SetSourcePath(kSlotCharacter0 + bank, m_settings.charFileBank[size_t(bank)]);
  for (int n = 0; n < 4; ++n) {
    m_transfer->SetSourcePath(kSlotScreen0 + n, m_settings.scrFile[size_t(n)]);
    m_transfer->SetSourcePath(kSlotObj0 + n, m_settings.objFile[size_t(n)]);
  }
  if (!m_settings.previewColorBG.empty()) m_transfer->SetPalettePath(0, m_settings.previewColorBG);
  if (!m_settings.previewColorOBJ.empty()) m_transfer->SetPalettePath(1, m_settings.previewColorOBJ);
  // Stored values are checked before the tool state takes them: an unknown tool id becomes the
  // pen, and a pen size outside 1-5 becomes 1, so a stored 7 loads as 1.
  m_tools.currentTool = CToolState::IsTool(m_settings.tools) ? m_settings.tools : kToolPen;
  m_tools.penWidth = m_settings.penSize >= 1 && m_settings.penSize <= 5 ? m_settings.penSize : 1;
  m_tools.selectByCharUnit = m_settings.markMode != 0;
  m_tools.eyedropper = m_settings.colorPickMode != 0;
  m_tools.autoPreview = m_settings.autoPreview != 0;
  // Load has already derived fixedLayout[0] from fixedLayout[1], so the layout is on exactly when
  // a source is stored.
  m_tools.fixedLayoutOn = m_settings.fixedLayout[0] != 0;
  m_tools.fixedLayoutSource = m_settings.fixedLayout[1];
  // A chdir failure is ignored.
  if (!m_settings.currentPath.empty() && ::chdir(m_settings.currentPath.c_str()) != 0) {
    // A folder that is gone leaves the current one.
  }
  // No library or no device is no error: the program runs without a target.
  m_transfer->SetProgramFolder(m_programFolder);
  m_transfer->Connect();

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
  // The palette template is added after the preview project, so it takes index 7 while 6 is the
  // preview.
  m_tpl[7] = AddDocTemplate(std::make_unique<CPaletteDocTemplate>(IDR_PALETTE, kPaletteDocString, [this] {
    return std::make_unique<CDclTypeDoc>(m_services);
  }));
  PaletteBar().SetDocTemplate(m_tpl[7]);

  // 14-15. The main frame.
  auto main = std::make_unique<CMainFrame>();
  // A null m_frameHost gives the frame no host, and no window is shown.
  main->SetHost(m_frameHost);
  SetMainFrame(std::move(main));
  if (m_frameHost) m_frameHost->ShowMainWindow();

  // 17. The companion program on the target; a failure ends start-up.
  if (m_transfer->Connected() && !m_transfer->StartCompanionProgram()) return false;

  // 18. Display depth.
  m_displayBits = 32;
  // These depth values are fixed rather than queried.
  m_displayPlanes = 1;

  // 19. The palettes kept from the last run, then the preview project.
  RestoreAllPalettes();
  // The palettes must be restored before this step; see PreparePreviewProject.
  PreparePreviewProject();

  // 20. A file on the command line must open, or start-up ends.
  if (m_cmdInfo.shellCommand == CCommandLineInfo::FileOpen && !m_cmdInfo.fileName.empty()) {
    // A file named on the command line that fails to open ends start-up with false, after the
    // lock, settings and main frame are already set up.
    if (!OpenDocumentFile(m_cmdInfo.fileName)) return false;
  }

  // 21. The working set of the last run (beside a file the command line opened), unless the
  // command line named a working set itself.
  if (!ExtensionIs(m_cmdInfo.fileName, ".env")) RestoreWorkingSet();
  // m_started is set only here, so DocumentSetChanged and FileRenamed skip refreshing the document
  // list while the working set is restored; this one Refresh catches up.
  m_started = true;
  m_documentList.Refresh(EditorDocumentPaths());
  return true;
}

int CCadApp::ExitInstance() {
  // A copy that never started (a second one) leaves the settings alone.
  if (!m_lock.Held()) return 0;
  // Without a main window that closed (headless), its closing steps run here.
  MainFrameClosing();
  // The preview project is saved before the base class exit runs.
  SavePreviewProject();
  CWinApp::ExitInstance();
  char cwd[4096];
  // A getcwd failure, such as a path longer than 4096 bytes, keeps the previous currentPath.
  if (::getcwd(cwd, sizeof cwd)) m_settings.currentPath = cwd;
  // The tool state goes back in the same encoding that InitInstance read; for example,
  // fixedLayout[0] is 1 exactly when fixedLayoutOn is set.
  m_settings.tools = m_tools.currentTool;
  m_settings.penSize = m_tools.penWidth;
  m_settings.markMode = m_tools.selectByCharUnit ? 1 : 0;
  m_settings.colorPickMode = m_tools.eyedropper ? 1 : 0;
  m_settings.autoPreview = m_tools.autoPreview ? 1 : 0;
  m_settings.fixedLayout[0] = m_tools.fixedLayoutOn ? 1 : 0;
  m_settings.fixedLayout[1] = m_tools.fixedLayoutSource;
  for (int bank = 0; bank < 5; ++bank)
    m_settings.charFileBank[size_t(bank)] = m_transfer->SourcePath(kSlotCharacter0 + bank);
  for (int n = 0; n < 4; ++n) {
    m_settings.scrFile[size_t(n)] = m_transfer->SourcePath(kSlotScreen0 + n);
    m_settings.objFile[size_t(n)] = m_transfer->SourcePath(kSlotObj0 + n);
  }
  m_settings.previewColorBG = m_transfer->PalettePath(0);
  m_settings.previewColorOBJ = m_transfer->PalettePath(1);
  // Save only writes values into the store; they reach disk through the Flush below.
  m_settings.Save(Platform().Settings());
  // The palettes are kept in the settings; storing them counts as saving them.
  StoreAllPalettes();
  // Settings that could not be read at start-up are kept as they are on disk.
  CSettingsStore& store = Platform().Settings();
  std::string error;
  if (!store.LoadFailed() && !store.Flush(&error))
    ShowMessage("The settings could not be saved.\n" + error, MB_OK | MB_ICONERROR);
  // The lock is released after the settings are flushed, so a copy started meanwhile stops at
  // HeldElsewhere before it can read them.
  m_lock.Release();
  // The target link goes last.
  m_transfer->Disconnect();
  return 0;
}

// Returns the document already open for path and brings the frame of its first view forward; a
// document with no views is returned without being activated. Null means the template has no such
// document, which callers take as a cue to open it.
CDocument* CCadApp::ActivateIfOpen(CDocTemplate* t, const std::string& path) {
  CDocument* doc = t->FindDocument(path);
  if (!doc) return nullptr;
  if (!doc->Views().empty() && GetMainFrame()) {
    if (CFrameWnd* f = doc->Views().front()->GetParentFrame()) GetMainFrame()->ActivateFrame(f);
  }
  return doc;
}

bool CCadApp::IsBeingOpened(const std::string& path) const {
  // Paths are compared in absolute form and without regard to case, so a relative link to a file
  // already being opened is also caught.
  const std::string absolute = MakeAbsolutePath(path);
  for (const std::string& p : m_opening)
    if (PathEqualNoCase(p, absolute)) return true;
  return false;
}

CDocument* CCadApp::OpenDocumentFile(const std::string& path) {
  // A path with no extension, or a call before the character template exists, opens nothing.
  if (PathExtension(path).empty() || !m_tpl[0]) return nullptr;
  // A file whose links lead back to itself is opened once.
  if (IsBeingOpened(path)) return nullptr;
  // m_opening is a stack of the opens now in progress. Each call pushes its absolute path, and the
  // Opened guard pops it on every return path, including the early ones below.
  m_opening.push_back(MakeAbsolutePath(path));
  struct Opened {
    std::vector<std::string>& opening;
    ~Opened() { opening.pop_back(); }
  } opened{m_opening};
  // .acg and .cgx both go to the character template. DocumentSetChanged runs only for a newly
  // opened document, not for one that was only activated.
  if (ExtensionIs(path, ".acg") || ExtensionIs(path, ".cgx")) {
    if (CDocument* d = ActivateIfOpen(m_tpl[0], path)) return d;
    CDocument* opened = m_tpl[0]->OpenDocumentFile(path, true);
    // The lists of open documents take the new one in.
    if (opened) DocumentSetChanged();
    return opened;
  }
  // Screens and OBJs: the fixed layout takes up the kind just opened.
  const auto follow = [this](CDocument* doc, int kind) {
    if (doc && m_tools.fixedLayoutOn && m_tools.fixedLayoutSource != kind) SetFixedLayout(true, kind);
    return doc;
  };
  if (ExtensionIs(path, ".asc")) {
    if (CDocument* d = ActivateIfOpen(m_tpl[1], path)) return d;
    return follow(m_tpl[1]->OpenDocumentFile(path, true), 2);
  }
  if (ExtensionIs(path, ".aob")) {
    if (CDocument* d = ActivateIfOpen(m_tpl[2], path)) return d;
    CDocument* opened = follow(m_tpl[2]->OpenDocumentFile(path, true), 3);
    if (opened) DocumentSetChanged();
    return opened;
  }
  if (ExtensionIs(path, ".dpw")) {
    // The preview project is a single document: opening replaces its rows.
    if (!m_project || !m_project->OnOpenDocument(path)) return nullptr;
    m_project->SetPathName(path, false);
    m_project->Notify(CPreviewProjectDoc::kNotifyAll);
    return m_project;
  }
  // .acl and .col go to the palette bar, which returns the palette document.
  if (ExtensionIs(path, ".acl") || ExtensionIs(path, ".col")) return PaletteBar().OpenPath(path);
  // A working set: the preview project, which names the environment, stands for it.
  if (ExtensionIs(path, ".env")) return ReadEnvironment(path) ? m_project : nullptr;
  return nullptr;
}

// The Open dialog accepts only these five extensions; .dpw, .env and .col can be opened through
// OpenDocumentFile but not from this dialog.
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
  // A cancelled dialog, or a file of any other extension, does nothing and shows no message.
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
  // The second argument is false only for the palette template.
  t->OpenDocumentFile(std::string(), t != m_tpl[7]);
}

namespace {
// The active document as the tool state sees it; null for documents of no editor kind.
const IToolTarget* ToolTargetOf(CDocument* doc) { return dynamic_cast<const IToolTarget*>(doc); }
}  // namespace

// No active document gives kNone. A document that is not an IToolTarget, or that reports kOther,
// gives kOther, and OnUpdateCommand then leaves the tool buttons unchanged.
CToolState::DocKind CCadApp::ActiveDocKind() const {
  CDocument* doc = GetActiveDocument();
  if (!doc) return CToolState::kNone;
  const IToolTarget* target = ToolTargetOf(doc);
  switch (target ? target->ToolKind() : ToolTargetKind::kOther) {
    case ToolTargetKind::kCharacter: return CToolState::kCharacter;
    case ToolTargetKind::kScreen: return CToolState::kScreen;
    case ToolTargetKind::kObj: return CToolState::kObj;
    case ToolTargetKind::kOther: break;
  }
  return CToolState::kOther;
}

bool CCadApp::ActiveDocHasSelection() const {
  const IToolTarget* target = ToolTargetOf(GetActiveDocument());
  return target && target->HasToolSelection();
}

int CCadApp::EffectiveTool() { return m_tools.EffectiveTool(ActiveDocKind(), ActiveDocHasSelection()); }

void CCadApp::ChooseTool(int id) {
  const CToolState::ToolInfo* tool = CToolState::FindTool(id);
  // Unknown ids are ignored and the current tool stays.
  if (!tool) return;
  // A tool that ends selections first commits them in every open character, screen and OBJ
  // document, not only the active one.
  if (tool->endsSelections) {
    for (CCadDoc* doc : CharacterDocuments())
      if (doc->HasSelection()) {
        doc->FinishSelection(true);
        doc->UpdateAllViews(nullptr, 0);
      }
    for (CScrDoc* s : ScreenDocuments()) s->CommitFloating();
    for (CObjDoc* o : ObjDocuments()) o->EndSelection();
  }
  m_tools.currentTool = id;
  // The colour change bar is wanted only while kToolColorChange is current. The callback fires
  // only when that changes; with no callback set, only the flag is updated.
  bool show = id == kToolColorChange;
  if (show != m_colorChangeBarShown) {
    m_colorChangeBarShown = show;
    if (m_showColorChangeBar) m_showColorChangeBar(show);
  }
}

// The document is created without a frame, filled, and only then given one. A failed fill removes
// it from the template before any view exists, and a failed frame closes it through
// OnCloseDocument. Only success calls DocumentSetChanged.
CDocument* CCadApp::ImportCharacterDocument(const std::function<bool(CCadDoc&)>& fill) {
  auto* doc = dynamic_cast<CCadDoc*>(m_tpl[0]->CreateNewDocument());
  if (!doc) return nullptr;
  if (!fill(*doc)) {
    m_tpl[0]->RemoveDocument(doc);
    return nullptr;
  }
  if (!m_tpl[0]->CreateNewFrame(doc)) {
    doc->OnCloseDocument();
    return nullptr;
  }
  DocumentSetChanged();
  return doc;
}

CDocument* CCadApp::OnImportCgx() {
  CCgxImportDlg dlg;
  if (Platform().RunDialog(dlg) != IDOK) return nullptr;
  std::string chr = dlg.Character(), col = dlg.Color();
  CDocument* doc = ImportCharacterDocument([&](CCadDoc& d) { return d.ImportCharacters(chr); });
  // A named colour file comes in as with Open Color.
  if (doc && !col.empty()) PaletteBar().OpenPath(col);
  return doc;
}

CDocument* CCadApp::OnImportBmp() {
  std::string path;
  // The file is chosen before the options dialog; cancelling either one imports nothing.
  if (!CBmpImportDlg::ChooseFile(path)) return nullptr;
  CBmpImportDlg dlg;
  if (Platform().RunDialog(dlg) != IDOK) return nullptr;
  return ImportCharacterDocument([&](CCadDoc& d) { return d.ImportBitmap(path, dlg.colours, dlg.wrap, dlg.full); });
}

CDocument* CCadApp::OnImportScr() {
  // DocumentSetChanged runs only when a screen document comes back.
  CDocument* doc = CScrDoc::ReadScrFileCommand(*m_tpl[1], *this);
  if (doc) DocumentSetChanged();
  return doc;
}

CDocument* CCadApp::OnImportObj() {
  CObjImportDlg dlg(CharacterDocumentPaths());
  if (Platform().RunDialog(dlg) != IDOK) return nullptr;
  // The same create, fill, then frame order as ImportCharacterDocument; the chosen character link
  // is set before the frame exists.
  auto* doc = dynamic_cast<CObjDoc*>(m_tpl[2]->CreateNewDocument());
  if (!doc) return nullptr;
  doc->InitNew();
  if (!doc->Import(dlg.objPath)) {
    m_tpl[2]->RemoveDocument(doc);
    return nullptr;
  }
  doc->SetImportedLink(dlg.SelectedCharacter());
  if (!m_tpl[2]->CreateNewFrame(doc)) {
    doc->OnCloseDocument();
    return nullptr;
  }
  // The OBJ services hear of the new contents only once the frame exists.
  m_services.obj->DocumentContentsChanged(*doc);
  DocumentSetChanged();
  return doc;
}

void CCadApp::OnCharacterNumberChange() {
  // The renumber dialog gets all OBJ documents, the active one and the current folder in absolute
  // form.
  CObjRenumberDlg dlg(ObjDocuments(), ActiveObjDocument(), MakeAbsolutePath("."));
  Platform().RunDialog(dlg);
}

void CCadApp::OnCharacterChange() {
  // The eight stored values: OBJ Number on, Bank on, the bank, OBJ Move on, X and Y move, and
  // the first and last OBJ number (hence the default last number 255).
  auto& v = m_settings.objChangeSeting;
  CObjCharChangeDlg dlg(ObjDocuments(), ActiveObjDocument());
  dlg.objNumberOn = v[0] != 0;
  dlg.bankOn = v[1] != 0;
  // Only a stored 1 picks the second bank; any other value becomes 0.
  dlg.bank = v[2] == 1 ? 1 : 0;
  dlg.moveOn = v[3] != 0;
  dlg.xText = std::to_string(v[4]);
  dlg.yText = std::to_string(v[5]);
  dlg.firstText = std::to_string(v[6]);
  dlg.lastText = std::to_string(v[7]);
  // The dialog ends with "Close" only (its conversions are done by then): the values it was
  // left with are kept.
  Platform().RunDialog(dlg);
  // Text that does not parse falls back to 0 for the moves and the first number, and to 255 for
  // the last.
  const auto number = [](const std::string& text, int fallback) {
    int n = 0;
    return CObjCharChangeDlg::ParseInt(text, n) ? n : fallback;
  };
  v = {dlg.objNumberOn ? 1 : 0,  dlg.bankOn ? 1 : 0,       dlg.bank,
       dlg.moveOn ? 1 : 0,       number(dlg.xText, 0),     number(dlg.yText, 0),
       number(dlg.firstText, 0), number(dlg.lastText, 255)};
}

CDclTypeDoc* CCadApp::OnImportCol() {
  CColImportDlg dlg;
  if (Platform().RunDialog(dlg) != IDOK) return nullptr;
  return OpenColorPath(dlg.Color());
}

// Four extensions are accepted: .col and .acl as in OpenDocumentFile, plus .dcl and .dcg. Every
// character document reapplies its palette afterwards, even when OpenPath returns null.
CDclTypeDoc* CCadApp::OpenColorPath(const std::string& path) {
  // As Open Color: only the palette kinds are opened; the bar and every document follow.
  bool known = false;
  for (const char* ext : {".col", ".dcl", ".acl", ".dcg"}) known |= ExtensionIs(path, ext);
  if (!known) return nullptr;
  CDclTypeDoc* doc = PaletteBar().OpenPath(path);
  PalettesChanged(nullptr);
  PaletteBar().Refresh();
  return doc;
}

bool CCadApp::OnCommand(int id) {
  // Fixed ids are matched first, then the tool and range ids; anything left goes to CWinApp
  // through the second switch.
  switch (id) {
    case kCmdNewColor: PaletteBar().NewPalette(); return true;
    case kCmdOpenColor: PaletteBar().OpenWithDialog(); return true;
    case kCmdDeleteColor: PaletteBar().DeleteCurrent(); return true;
    case kCmdSaveColor: PaletteBar().SaveCurrentAs(); return true;
    case kCmdSetBgPalette: SetPreviewPaletteFromBar(0); return true;
    case kCmdSetObjPalette: SetPreviewPaletteFromBar(1); return true;
    case kCmdPreview: SendFullPreview(); return true;
    case kCmdRestartTarget: m_transfer->StartCompanionProgram(); return true;
    case ID_IMPORT_CGX: OnImportCgx(); return true;
    case ID_IMPORT_BMP: OnImportBmp(); return true;
    case ID_IMPORT_SCR: OnImportScr(); return true;
    case ID_IMPORT_COL: OnImportCol(); return true;
    case ID_IMPORT_OBJ: OnImportObj(); return true;
    case kCmdCharacterChange: OnCharacterChange(); return true;
    case kCmdCharacterNumberChange: OnCharacterNumberChange(); return true;
    case kCmdOption: OnOption(); return true;
    case CPrintSettingDlg::kCommand: {
      CPrintSettingDlg dlg(m_settings.printer);
      // The printer list is replaced only when the dialog ends with OK.
      if (Platform().RunDialog(dlg) == IDOK) m_settings.printer = dlg.GetValues();
      return true;
    }
    case kCmdCharacterPalette: ToggleChrPalette(); return true;
    case kCmdDocumentList: m_documentList.SetShown(!m_documentList.Shown()); return true;
    case kCmdOpenEnvironment: OnOpenEnvironment(); return true;
    case kCmdSaveEnvironment: OnSaveEnvironment(); return true;
    case kCmdCloseEnvironment: OnCloseEnvironment(); return true;
    // Handled with no action, so the id never reaches CWinApp.
    case kCmdNewEnvironment: return true;
    default: break;
  }
  if (CToolState::IsTool(id)) {
    ChooseTool(id);
    return true;
  }
  if (id >= CToolState::kPenWidthFirst && id <= CToolState::kPenWidthLast) {
    // Width ids map to 1-based widths: kPenWidthFirst gives 1 and the next id gives 2.
    m_tools.penWidth = id - (CToolState::kPenWidthFirst - 1);
    return true;
  }
  if (id == kCmdMarkMode) {
    m_tools.selectByCharUnit = !m_tools.selectByCharUnit;
    return true;
  }
  if (id == kCmdEyedropperMode) {
    m_tools.eyedropper = !m_tools.eyedropper;
    return true;
  }
  if (id == kCmdEasyPreview) {
    m_tools.autoPreview = !m_tools.autoPreview;
    return true;
  }
  if (id >= kCmdFixedLayoutFirst && id <= kCmdFixedLayoutLast) {
    // Sources are 1-based from kCmdFixedLayoutFirst. Choosing the source that is already on turns
    // the layout off, and any other source turns it on for that source; with source 2 on, the
    // second command turns it off and the third switches to 3.
    const int source = id - kCmdFixedLayoutFirst + 1;
    const bool off = m_tools.fixedLayoutOn && m_tools.fixedLayoutSource == source;
    SetFixedLayout(!off, source);
    return true;
  }
  if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
    // An index past the current recent list is consumed without opening anything.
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
  const int id = ui.Id();
  // The kind is read once and used by every rule below.
  const CToolState::DocKind kind = ActiveDocKind();
  if (CToolState::IsTool(id)) {
    // Other kinds of document leave the buttons as they are.
    if (kind == CToolState::kOther) {
      ui.SetHandled();
      return true;
    }
    // Enabled follows the tool and document kind; the check also depends on whether the active
    // document has a selection.
    ui.Enable(CToolState::ToolEnabled(id, kind));
    ui.SetCheck(m_tools.ToolChecked(id, kind, ActiveDocHasSelection()));
    return true;
  }
  if (id >= CToolState::kPenWidthFirst && id <= CToolState::kPenWidthLast) {
    // Without any document the widths stay enabled; another kind of document disables them.
    ui.Enable(kind == CToolState::kNone || kind == CToolState::kCharacter);
    // Checks the width whose id is kPenWidthFirst - 1 + penWidth, the reverse of OnCommand's
    // mapping.
    ui.SetCheck(id == CToolState::kPenWidthFirst - 1 + m_tools.penWidth);
    return true;
  }
  if (id == kCmdMarkMode || id == kCmdEyedropperMode) {
    ui.Enable(kind == CToolState::kCharacter);
    ui.SetCheck(kind == CToolState::kCharacter && (id == kCmdMarkMode ? m_tools.selectByCharUnit : m_tools.eyedropper));
    return true;
  }
  if (id == kCmdEasyPreview) {
    // Easy preview always shows disabled, but its check still follows m_tools.autoPreview.
    ui.Enable(false);
    ui.SetCheck(m_tools.autoPreview);
    return true;
  }
  if (id >= kCmdFixedLayoutFirst && id <= kCmdFixedLayoutLast) {
    ui.Enable(true);
    ui.SetCheck(m_tools.fixedLayoutOn && m_tools.fixedLayoutSource == id - kCmdFixedLayoutFirst + 1);
    return true;
  }
  if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
    ui.Enable(size_t(id - ID_FILE_MRU_FIRST) < RecentFiles().size());
    return true;
  }
  switch (ui.Id()) {
    case kCmdOpenEnvironment:
    case kCmdSaveEnvironment:
    case kCmdCloseEnvironment:
    case kCmdNewEnvironment: ui.Enable(true); return true;
    case kCmdNewColor:
    // New and Open are enabled only while the bar holds no palette; Delete, Save and the two
    // preview palette commands need at least one.
    case kCmdOpenColor: ui.Enable(PaletteBar().Count() == 0); return true;
    case kCmdDeleteColor:
    case kCmdSaveColor:
    case kCmdSetBgPalette:
    case kCmdSetObjPalette: ui.Enable(PaletteBar().Count() > 0); return true;
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_IMPORT_CGX:
    case ID_IMPORT_BMP:
    case ID_IMPORT_SCR:
    case ID_IMPORT_COL:
    case ID_IMPORT_OBJ: ui.Enable(true); return true;
    case kCmdCharacterChange:
    // Both OBJ conversions need at least one OBJ document in the editor template.
    case kCmdCharacterNumberChange: ui.Enable(!ObjDocuments().empty()); return true;
    case kCmdPreview:
    case CPrintSettingDlg::kCommand:
    case kCmdOption: ui.Enable(true); return true;
    case kCmdRestartTarget: ui.Enable(m_transfer->Connected()); return true;
    case kCmdCharacterPalette:
      // Enabled when the character palette template exists; checked while its document is open.
      ui.Enable(m_tpl[5] != nullptr);
      ui.SetCheck(ChrPaletteDocument() != nullptr);
      return true;
    case kCmdDocumentList:
      ui.Enable(true);
      ui.SetCheck(m_documentList.Shown());
      return true;
    default: return CWinApp::OnUpdateCommand(ui);
  }
}

// With no main frame there is no active document.
CDocument* CCadApp::GetActiveDocument() const { return GetMainFrame() ? GetMainFrame()->GetActiveDocument() : nullptr; }

std::vector<CCadDoc*> CCadApp::CharacterDocuments() const {
  std::vector<CCadDoc*> docs;
  if (m_tpl[0])
    for (const auto& d : m_tpl[0]->Documents())
      if (auto* c = dynamic_cast<CCadDoc*>(d.get())) docs.push_back(c);
  return docs;
}

CGridSetting CCadApp::GridSetting() {
  // The grid list is joined into text and parsed by CGridSetting, the same text form in which it
  // is stored.
  return CGridSetting::Parse(JoinInts(m_settings.gridSeting.data(), int(m_settings.gridSeting.size())));
}

std::array<int, 5> CCadApp::DefaultWindow(int kind) {
  // Kind 2 means the screen defaults; any other kind means the character defaults.
  return kind == 2 ? m_settings.defaultScrWindow : m_settings.defaultChrWindow;
}

void CCadApp::SetDefaultWindow(int kind, const std::array<int, 5>& values) {
  (kind == 2 ? m_settings.defaultScrWindow : m_settings.defaultChrWindow) = values;
}

namespace {
// The ruler frames showing screen documents.
std::vector<CMeasureFrame*> ScreenFrames(const std::vector<CScrDoc*>& docs) {
  std::vector<CMeasureFrame*> frames;
  for (CScrDoc* d : docs)
    for (CView* v : d->Views())
      if (auto* f = dynamic_cast<CMeasureFrame*>(v->GetParentFrame())) frames.push_back(f);
  return frames;
}
}  // namespace

namespace {
// The editor frames showing OBJ documents.
std::vector<CObjFrame*> ObjFrames(const std::vector<CObjDoc*>& docs) {
  std::vector<CObjFrame*> frames;
  for (CObjDoc* d : docs)
    for (CView* v : d->Views())
      if (auto* f = dynamic_cast<CObjFrame*>(v->GetParentFrame());
          f && f->EditorView() == v && std::find(frames.begin(), frames.end(), f) == frames.end())
        frames.push_back(f);
  return frames;
}
}  // namespace

void CCadApp::SetFixedLayout(bool on, int source) {
  const bool wasOn = m_tools.fixedLayoutOn;
  // Placements are captured only when the layout goes from off to on. Switching source while on
  // keeps the first capture, so turning it off restores the windows from before the layout began.
  if (on && !wasOn) {
    // Remember where the windows were, to put them back when the layout ends.
    m_beforeFixed.clear();
    for (CMeasureFrame* f : ScreenFrames(ScreenDocuments())) m_beforeFixed[f] = f->WindowPlacement();
    for (CObjFrame* f : ObjFrames(ObjDocuments())) m_beforeFixed[f] = f->Placement();
  }
  m_tools.fixedLayoutOn = on;
  // Turning off keeps the last source, which the fixed-layout commands compare against.
  m_tools.fixedLayoutSource = on ? source : m_tools.fixedLayoutSource;
  if (CChrPaletteDoc* chr = ChrPaletteDocument()) chr->FixedLayoutChanged(on);
  // Both kinds are laid out: the followed kind fills the right part and the other is hidden.
  if (on) {
    LayOutFixedWindows(2);
    LayOutFixedWindows(3);
    return;
  }
  // Screen frames opened during the layout have no stored placement and are only shown.
  for (CMeasureFrame* f : ScreenFrames(ScreenDocuments())) {
    auto it = m_beforeFixed.find(f);
    if (it != m_beforeFixed.end()) f->ApplyPlacement(it->second);
    if (f->Host()) f->Host()->ShowWindow(true);
  }
  for (CObjFrame* f : ObjFrames(ObjDocuments())) {
    IObjFrameWindow* window = f->Window();
    if (!window) continue;
    auto it = m_beforeFixed.find(f);
    // A placement whose right edge is not past its left is not applied, but the window is still
    // shown.
    if (it != m_beforeFixed.end() && it->second.right > it->second.left)
      window->MoveFrameWindow(CRect(it->second.left, it->second.top, it->second.right, it->second.bottom));
    window->ShowFrameWindow(true);
  }
  m_beforeFixed.clear();
}

void CCadApp::LayOutFixedWindows(int kind) {
  // With the layout off, the windows are left alone.
  if (!m_tools.fixedLayoutOn) return;
  if (kind == 2) {
    const bool follow = m_tools.fixedLayoutSource == 2;
    for (CMeasureFrame* f : ScreenFrames(ScreenDocuments())) {
      IMeasureFrameHost* host = f->Host();
      if (!host) continue;
      host->ShowWindow(follow);
      if (!follow) continue;
      const CSize client = host->MainClientSize();
      // The window spans from 30 % of the main client width to its right edge; a 1000 by 700
      // client gives the rect 300,0 to 1000,700, and integer division drops any fraction.
      host->MoveWindow(CRect(client.cx * 30 / 100, 0, client.cx, client.cy));
    }
  } else if (kind == 3) {
    // OBJ editors take the same right 70 % when the layout follows OBJs.
    const bool follow = m_tools.fixedLayoutSource == 3;
    for (CObjFrame* f : ObjFrames(ObjDocuments())) {
      IObjFrameWindow* window = f->Window();
      if (!window) continue;
      window->ShowFrameWindow(follow);
      if (!follow) continue;
      const CSize client = window->MainClientSize();
      // An empty client size leaves the OBJ window where it is while keeping it shown.
      if (client.cx > 0 && client.cy > 0) window->MoveFrameWindow(CRect(client.cx * 30 / 100, 0, client.cx, client.cy));
    }
  }
}

void CCadApp::ScreenViewActivated(CScrDoc& doc) {
  // Shows the characters of the screen's first link slot.
  ShowCharactersOf(doc.LinkPath(0));
  // An active layout that follows OBJs switches to screens; an inactive one stays off.
  if (m_tools.fixedLayoutOn && m_tools.fixedLayoutSource != 2) SetFixedLayout(true, 2);
}

void CCadApp::SelectColorCell(int column, int row) {
  // The bar is refreshed so the new cell shows at once.
  PaletteBar().SetSelectedCell(column, row);
  PaletteBar().Refresh();
}

CCadDoc* CCadApp::FindCharacterDocument(const std::string& path) {
  // Null before the character template exists or when no document has that path.
  return m_tpl[0] ? dynamic_cast<CCadDoc*>(m_tpl[0]->FindDocument(path)) : nullptr;
}

std::vector<std::string> CCadApp::CharacterDocumentPaths() {
  std::vector<std::string> paths;
  for (CCadDoc* d : CharacterDocuments()) paths.push_back(d->GetPathName());
  return paths;
}

void CCadApp::OpenCharacterDocument(const std::string& path) {
  // A link is opened only as the character file it stands for: a link naming a screen or an
  // OBJ file would open that document and follow its links in turn.
  if (!ExtensionIs(path, ".acg") && !ExtensionIs(path, ".cgx")) {
    ShowMessage(RefusalText(path, kMsgLinkNotCharacterFile), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A document already open or already being opened is not opened again, which ends link cycles
  // before OpenDocumentFile pushes onto m_opening.
  if (FindCharacterDocument(path) || IsBeingOpened(path)) return;
  OpenDocumentFile(path);
}

std::vector<CObjDoc*> CCadApp::ObjDocuments() const {
  std::vector<CObjDoc*> docs;
  if (m_tpl[2])
    for (const auto& d : m_tpl[2]->Documents())
      if (auto* o = dynamic_cast<CObjDoc*>(d.get())) docs.push_back(o);
  return docs;
}

std::vector<CScrDoc*> CCadApp::ScreenDocuments() const {
  std::vector<CScrDoc*> docs;
  if (m_tpl[1])
    for (const auto& d : m_tpl[1]->Documents())
      if (auto* c = dynamic_cast<CScrDoc*>(d.get())) docs.push_back(c);
  return docs;
}

ScreenViewOptions CCadApp::ViewOptions() {
  ScreenViewOptions o;
  const auto& g = m_settings.gridSeting;
  // Grid list entries: 0 thick grid colour, 1 thin grid colour, 2 region colour, 4 region shown, 6
  // and 7 region position, 8 thick interval. Entry 3 is used for the OBJ centre line in
  // ObjEditorOptions, and entry 5 is not read here.
  o.thickGrid = COLORREF(g[0]);
  o.thinGrid = COLORREF(g[1]);
  o.regionColor = COLORREF(g[2]);
  o.showRegion = g[4] != 0;
  o.regionX = g[6];
  o.regionY = g[7];
  // An interval of 0 or less becomes 8.
  o.thickInterval = g[8] > 0 ? g[8] : 8;
  o.zKeyZooms = m_settings.zKeyMode != 0;
  // Entry 1 of the right-button list decides right-button zoom; entry 0 is not read here.
  o.rightButtonZoom = m_settings.rButtonSeting[1] != 0;
  return o;
}

ScreenWindowDefaults CCadApp::DefaultScreenWindow() {
  const auto& d = m_settings.defaultScrWindow;
  ScreenWindowDefaults w;
  // Entries 0-4 are zoom, position and size, in that order.
  w.zoom = d[0];
  w.x = d[1];
  w.y = d[2];
  w.width = d[3];
  w.height = d[4];
  return w;
}

bool CCadApp::StampPattern(const std::string& link0, Bytes& pattern, bool& onlyData) {
  // While the character palette window is open, its picked cells are the pattern.
  if (const CChrPaletteDoc* chr = ChrPaletteDocument()) return chr->StampPattern(pattern, onlyData);
  CCadDoc* doc = FindCharacterDocument(link0);
  // Without the palette window, the pattern is the last selection of the character document named
  // by link0; with no such document or an empty selection, false is returned.
  if (!doc || doc->LastSelectionCells().empty()) return false;
  pattern = doc->LastSelectionCells();
  // onlyData comes from that document's IsFull8Bit.
  onlyData = doc->IsFull8Bit();
  return true;
}

void CCadApp::SetStatusText(const std::string& text) {
  if (GetMainFrame()) GetMainFrame()->SetStatusText(text);
}

CMenuSpec CCadApp::ContextMenuSpec(const ScreenMenuItem& item) {
  CMenuSpec m;
  m.text = item.text;
  m.command = item.command;
  // Items without a command keep the spec's default enabled and checked values.
  if (item.command) {
    // The item shows what its update rule says now, as the menu bar's items do.
    const CCmdUI ui = Update(item.command);
    m.enabled = ui.Enabled();
    m.checked = ui.Checked();
  }
  // Child items are built recursively with the same rule.
  for (const auto& c : item.children) m.children.push_back(ContextMenuSpec(c));
  return m;
}

void CCadApp::ShowContextMenu(const std::vector<ScreenMenuItem>& items, CPoint clientPoint) {
  CMainFrame* main = GetMainFrame();
  // Without a main frame or its host, no menu is shown.
  if (!main || !main->Host()) return;
  std::vector<CMenuSpec> specs;
  for (const auto& i : items) specs.push_back(ContextMenuSpec(i));
  // An id of 0 means nothing was chosen.
  int id = main->Host()->TrackPopupMenu(main->GetActiveView(), specs, clientPoint);
  // The rule is asked again: the clipboard may have changed while the menu was open.
  if (id && Update(id).Enabled()) Execute(id);
}

void CCadApp::RenumberCharacters(const std::string& path, const std::vector<int>& oldNumbers,
                                 const std::vector<int>& newNumbers) {
  for (CScrDoc* s : ScreenDocuments()) s->RenumberCharacters(path, oldNumbers, newNumbers);
  // OBJ documents get the shorter of the two list lengths, so extra old or new numbers are dropped
  // for them; screens receive both lists whole.
  int n = int(std::min(oldNumbers.size(), newNumbers.size()));
  for (CObjDoc* o : ObjDocuments()) o->RemapCharacters(path, oldNumbers.data(), newNumbers.data(), n);
}

void CCadApp::CharacterChanged(const std::string& path, int number) {
  for (CScrDoc* s : ScreenDocuments()) s->OnCharacterChanged(path, number);
  for (CObjDoc* o : ObjDocuments()) o->CharacterChanged(path, number);
  // The character palette refills only for the changed file.
  if (CChrPaletteDoc* chr = ChrPaletteDocument()) chr->CharactersChanged(path);
}

void CCadApp::CharacterFileChanged(const std::string& path) {
  for (CScrDoc* s : ScreenDocuments()) s->OnCharacterFileChanged(path);
  // Drops the OBJ documents' pictures of the file and repaints those linked to it.
  for (CObjDoc* o : ObjDocuments()) o->CharacterDocumentClosed(path);
  if (CChrPaletteDoc* chr = ChrPaletteDocument()) chr->CharactersChanged(path);
}

void CCadApp::RepaintDocumentsUsing(const std::string& path) {
  for (CScrDoc* s : ScreenDocuments())
    if (s->UsesCharacterFile(path)) s->UpdateAllViews(nullptr, kScrHintRepaintAll);
  for (CObjDoc* o : ObjDocuments()) o->LinkedCharactersEdited(path);
  if (CChrPaletteDoc* chr = ChrPaletteDocument()) chr->CharactersChanged(path);
}

void CCadApp::PalettesChanged(CDclTypeDoc*) {
  // The palette argument is unused: every character document reapplies its palette.
  for (CCadDoc* doc : CharacterDocuments()) doc->ApplyPalette();
}

void CCadApp::RepointPalette(const std::string& oldPath, const std::string& newPath) {
  for (CCadDoc* doc : CharacterDocuments())
    if (PathEqualNoCase(doc->GetRelatedPalette(), oldPath)) {
      doc->SetRelatedPalette(newPath);
      doc->ApplyPalette();
    }
}

// One counter serves every kind of new document, so numbers rise by one across kinds.
int CCadApp::NextNewDocumentNumber(NewDocumentKind) { return ++m_newDocumentCount; }

void CCadApp::DocumentSetChanged() {
  // A character document that closed leaves the screens that showed it blank.
  for (CScrDoc* s : ScreenDocuments())
    for (int slot = 0; slot < 2; ++slot) {
      std::string link = s->LinkPath(slot);
      // An empty link is skipped; a link with no open character document blanks that slot.
      if (!link.empty() && !FindCharacterDocument(link)) s->OnCharacterDocumentClosed(link);
    }
  // And the OBJ documents forget the pictures of characters no longer open.
  for (CObjDoc* o : ObjDocuments())
    o->ForgetClosedCharacters([this](const std::string& path) { return FindCharacterDocument(path) != nullptr; });
  // The project's document-based views are told of the change.
  if (m_project) m_project->Notify(CPreviewProjectDoc::kNotifyDocuments);
  if (CChrPaletteDoc* chr = ChrPaletteDocument()) chr->Refill();
  if (m_started) m_documentList.Refresh(EditorDocumentPaths());
}

// The rename reaches every holder of paths: screens, OBJ documents, the transfer's source slots,
// the character palette, the document list and the project's three source kinds.
void CCadApp::FileRenamed(const std::string& oldPath, const std::string& newPath) {
  for (CScrDoc* s : ScreenDocuments()) s->OnCharacterFileRenamed(oldPath, newPath);
  for (CObjDoc* o : ObjDocuments()) o->CharacterFileRenamed(oldPath, newPath);
  m_transfer->RenameSources(oldPath, newPath);
  if (CChrPaletteDoc* chr = ChrPaletteDocument()) {
    chr->Rename(oldPath, newPath);
    // A document saved for the first time joins the list.
    chr->Refill();
  }
  m_documentList.Rename(oldPath, newPath);
  if (m_started) m_documentList.Refresh(EditorDocumentPaths());
  if (m_project)
    for (PreviewSourceKind kind : {PreviewSourceKind::kCharacter, PreviewSourceKind::kScreen, PreviewSourceKind::kObj})
      m_project->Rename(kind, oldPath, newPath);
}

// ---------------------------------------------------------------------------------------------
// The preview

const std::string& CCadApp::BgPreviewPaletteName() const { return m_transfer->PalettePath(0); }
// Slot 0 is the BG palette and slot 1 the OBJ palette, as in SetPreviewPaletteFromBar.
const std::string& CCadApp::ObjPreviewPaletteName() const { return m_transfer->PalettePath(1); }

// The mask comes from the transfer, which holds the source slots.
uint32_t CCadApp::PreviewMask(const std::string& path) { return m_transfer->CharacterMask(path); }

uint32_t CCadApp::PreviewScreenMask(const std::string& screenPath) { return m_transfer->ScreenMask(screenPath); }

void CCadApp::SendLiveUpdate(const Bytes& packet) { m_transfer->SendLiveUpdate(packet); }

void CCadApp::SendFullPreview() {
  // All 32 mask bits are set, so every part is copied.
  if (m_project) m_project->CopyToApplication(0xFFFFFFFFu);
}

void CCadApp::ShowPreviewNow() {
  // Without a project or a target connection, nothing is copied or sent.
  if (!m_project || !m_transfer->Connected()) return;
  m_project->CopyAllToApplication();
  m_transfer->SendPreview(0xFFFFFFFFu);
}

void CCadApp::SetPreviewCharacterSource(int slot, const std::string& path) {
  // Character slots run 0-4, and screen and OBJ slots 0-3 below; any other number is ignored.
  if (!m_project || slot < 0 || slot > 4) return;
  m_project->SetCharacterSource(slot, path, true);
  // Banks 0-3 feed the backgrounds of the same number; bank 4 (the OBJ characters) no layer.
  if (slot < 4) m_project->Settings().bgEnabled[size_t(slot)] = 1;
  ShowPreviewNow();
}

void CCadApp::SetPreviewScreenSource(int n, const std::string& path) {
  if (!m_project || n < 0 || n > 3) return;
  m_project->SetScreenSource(n, path, true);
  // Setting a screen source also turns on the background of the same number.
  m_project->Settings().bgEnabled[size_t(n)] = 1;
  ShowPreviewNow();
}

void CCadApp::SetPreviewObjSource(int slot, const std::string& path) {
  if (!m_project || slot < 0 || slot > 3) return;
  m_project->SetObjSource(slot, path, true);
  // Setting an OBJ source also turns on that OBJ slot.
  m_project->Settings().objEnabled[size_t(slot)] = 1;
  ShowPreviewNow();
}

// False when there is no project.
bool CCadApp::IgnoreDocumentProperties() { return m_project && m_project->Settings().display.documentOptions[0] != 0; }

std::string CCadApp::PreviewBankPath(int slot) { return m_project ? m_project->GetCharacterSource(slot) : ""; }

void CCadApp::SetPreviewBankPath(int slot, const std::string& path) {
  // Only banks 0 and 1 can be set this way.
  if (m_project && (slot == 0 || slot == 1)) m_project->SetCharacterSource(slot, path, true);
}

bool CCadApp::PreviewAllowsRemap(const std::string& characterPath) {
  // Remapping is allowed only while the project ignores document properties and the file is the
  // source of bank 0 or 1; an empty path never matches.
  if (!IgnoreDocumentProperties() || characterPath.empty()) return false;
  return PathEqualNoCase(characterPath, m_project->GetCharacterSource(0)) ||
         PathEqualNoCase(characterPath, m_project->GetCharacterSource(1));
}

std::string CCadApp::PreviewBgPalettePath() { return m_project ? m_project->GetBgPalettePath() : ""; }

void CCadApp::SetPreviewPaletteName(const std::string& path) {
  if (m_project) m_project->SetPaletteSource(0, path);
}

void CCadApp::SetPreviewPaletteFromBar(int which) {
  // With no current palette on the bar nothing changes; otherwise both the project and the
  // transfer take its path.
  if (!PaletteBar().Current()) return;
  const std::string path = PaletteBar().CurrentPath();
  if (m_project) m_project->SetPaletteSource(which, path);
  m_transfer->SetPalettePath(which, path);
  // Once the target shows a preview, it shows the new palette at once.
  if (m_transfer->DataSent()) m_transfer->SendPreview(which == 0 ? target::kMaskBgPalette : target::kMaskObjPalette);
}

// Only the document's path is passed; the transfer works out what to send from it.
void CCadApp::RequestObjUpdate(CObjDoc& doc) { m_transfer->SendObjUpdate(doc.GetPathName()); }

// ---------------------------------------------------------------------------------------------
// OBJ windows

namespace {
// The first frame of the kind that shows the document.
template <class Frame>
Frame* FirstFrameOf(CDocument& doc) {
  for (CView* v : doc.Views())
    if (auto* f = dynamic_cast<Frame*>(v->GetParentFrame())) return f;
  return nullptr;
}
}  // namespace

ObjViewOptions CCadApp::ObjEditorOptions() const {
  ObjViewOptions o;
  o.zKeyZooms = m_settings.zKeyMode != 0;
  o.rightButtonZoom = m_settings.rButtonSeting[1] != 0;
  // Selection order follows objSelectCtrl, and the centre line colour is grid entry 3.
  o.selectFirst = m_settings.objSelectCtrl != 0;
  o.centreLine = COLORREF(m_settings.gridSeting[3]);
  return o;
}

AnimeOptions CCadApp::AnimationOptions() const {
  const auto& a = m_settings.animetionSeting;
  // Entries 1-3 of the animation list are used here; entry 0 is not read.
  return AnimeOptions::FromStored(a[1], a[2], a[3], m_settings.animeEditMode);
}

int CCadApp::CurrentPaletteRow() const { return PaletteBar().SelectedRow(); }

CObjDoc* CCadApp::ActiveObjDocument() const { return dynamic_cast<CObjDoc*>(GetActiveDocument()); }

CFrameWnd* CCadApp::OpenObjEditorFrame(CObjDoc& doc) { return m_tpl[2] ? m_tpl[2]->CreateNewFrame(&doc) : nullptr; }

void CCadApp::OpenObjEditor(CObjDoc& doc) {
  // An existing editor frame is brought forward. Without a main frame, a new frame is opened even
  // though one exists.
  if (CObjFrame* f = FirstFrameOf<CObjFrame>(doc); f && GetMainFrame())
    GetMainFrame()->ActivateFrame(f);
  else
    OpenObjEditorFrame(doc);
}

CFrameWnd* CCadApp::OpenAnimationFrame(CObjDoc& doc) { return m_tpl[3] ? m_tpl[3]->CreateNewFrame(&doc) : nullptr; }

void CCadApp::ShowAnimationWindow(CObjDoc& doc) {
  if (CAnimeChildFrm* f = FirstFrameOf<CAnimeChildFrm>(doc); f && GetMainFrame())
    GetMainFrame()->ActivateFrame(f);
  else
    OpenAnimationFrame(doc);
}

void CCadApp::ShowObjectList(CObjDoc& doc) {
  // With no list frame and no list template, nothing happens.
  if (CObjListChildFrm* f = FirstFrameOf<CObjListChildFrm>(doc); f && GetMainFrame())
    GetMainFrame()->ActivateFrame(f);
  else if (m_tpl[4])
    m_tpl[4]->CreateNewFrame(&doc);
}

void CCadApp::CloseFrameLater(CFrameWnd* frame) {
  // Asked from inside the frame's own views: the frame goes once they have returned, unless
  // it went another way meanwhile.
  auto id = std::make_shared<int>(0);
  *id = Platform().SetTimer(0, [this, frame, id] {
    Platform().KillTimer(*id);
    CMainFrame* main = GetMainFrame();
    if (!main) return;
    for (const auto& f : main->Frames())
      if (f.get() == frame) {
        main->CloseFrame(frame);
        return;
      }
  });
}

void CCadApp::ObjEditorActivated() {
  // An OBJ editor becoming active switches an active layout that follows screens over to OBJs.
  if (m_tools.fixedLayoutOn && m_tools.fixedLayoutSource != 3) SetFixedLayout(true, 3);
}

int CCadApp::TrackPopupMenu(CView* view, const std::vector<CMenuSpec>& items, CPoint client) {
  CMainFrame* main = GetMainFrame();
  // Returns 0 without a main frame or host, the same value as no choice.
  if (!main || !main->Host()) return 0;
  return main->Host()->TrackPopupMenu(view, items, client);
}

bool CCadApp::StoredObjViewPlacement(const std::string& path, int viewIndex, CPlacement& out) {
  // A placement stored with the working set under "Ov:" takes priority over the per-file record in
  // the settings.
  return EnvironmentViewPlacement("Ov:", path, out) ||
         CObjViewRecord::Load(Platform().Settings(), path, viewIndex, out);
}

bool CCadApp::ObjNewWindowSize(CObjViewRecord::NewWindowSize& out) const {
  // New OBJ windows are sized from defaultObjWindow only when defaultWindow[0] is 1: entry 0 is
  // the zoom, 3 the width and 4 the height.
  if (m_settings.defaultWindow[0] != 1) return false;
  const auto& d = m_settings.defaultObjWindow;
  out.zoom = d[0];
  out.width = d[3];
  out.height = d[4];
  return true;
}

void CCadApp::ObjViewClosing(const std::string& path, int viewIndex, const CPlacement& placement, bool treeShown,
                             const CObjViewRecord::NewWindowSize& size) {
  // Documents never saved have no folder: their names come back in every run.
  if (path.find('/') != std::string::npos)
    CObjViewRecord::Store(Platform().Settings(), path, viewIndex, placement, treeShown);
  // Under the same switch, the closing window's size becomes the default for the next new window.
  if (m_settings.defaultWindow[0] == 1) {
    auto& d = m_settings.defaultObjWindow;
    d[0] = size.zoom;
    d[3] = size.width;
    d[4] = size.height;
  }
}

void CCadApp::ObjOptionsChanged() {
  CMainFrame* main = GetMainFrame();
  if (!main) return;
  // Only animation and list frames are told; editor frames are not handled in this loop.
  for (const auto& f : main->Frames()) {
    if (auto* a = dynamic_cast<CAnimeChildFrm*>(f.get())) a->OptionsChanged();
    if (auto* l = dynamic_cast<CObjListChildFrm*>(f.get())) l->OptionsChanged();
  }
}

// ---------------------------------------------------------------------------------------------
// Options

namespace {
// What the option sheet's confirmation and Apply do to the running program.
class COptionEffects : public IOptionSheetHost {
public:
  explicit COptionEffects(CCadApp& app) : m_app(app) {}
  void OptionsConfirmed() override { m_app.OptionsConfirmed(); }
  // The host's tool bars are rebuilt only when a main frame with a host exists.
  void ToolBarsChanged() override {
    if (CMainFrame* main = m_app.GetMainFrame(); main && main->Host()) main->Host()->ToolBarsChanged();
  }

private:
  CCadApp& m_app;
};
}  // namespace

void CCadApp::OnOption() {
  // The effects object lives on the stack only while the sheet's dialog runs.
  COptionEffects effects(*this);
  COptionSheet sheet(m_settings, &effects);
  Platform().RunDialog(sheet);
}

void CCadApp::OptionsConfirmed() {
  // Every editor document repaints with its own kind's hint, and then the animation and list
  // frames take the new options.
  for (CCadDoc* doc : CharacterDocuments()) doc->UpdateAllViews(nullptr, kHintRepaintAll);
  for (CScrDoc* doc : ScreenDocuments()) doc->UpdateAllViews(nullptr, kScrHintRepaintAll);
  for (CObjDoc* doc : ObjDocuments()) doc->Notify(nullptr, kObjHintRefresh);
  ObjOptionsChanged();
}

}  // namespace zq
