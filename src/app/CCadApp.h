#pragma once
// The application object: the document types in their fixed order, start-up, and the one
// entry point that opens every file by its extension.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSettings.h"
#include "app/CColorChangeBarModel.h"
#include "app/CCommandLineInfo.h"
#include "app/CDocumentListModel.h"
#include "app/CEnvironmentFile.h"
#include "app/CToolState.h"
#include "common/InstanceLock.h"
#include "common/OpenRequestChannel.h"
#include "framework/CPlacement.h"
#include "framework/CWinApp.h"
#include "obj/CObjViewRecord.h"
#include "obj/IAnimeViewHost.h"
#include "obj/IObjViewHost.h"
#include "obj/ObjServices.h"
#include "preview/CPreviewProjectDoc.h"
#include "preview/CTargetTransfer.h"

namespace zq {

struct CMenuSpec;
class CDocTemplate;
class CDocument;
class IFrameHost;
class CObjDoc;
class CObjEditorHost;
class CAnimeWindowHost;
class CView;
class CPreviewHost;

// Resource numbers of the document types.
enum : int {
  IDR_CHARACTER = 221,
  IDR_SCREEN = 222,
  IDR_OBJ = 223,
  IDR_CHRPALETTE = 129,
  IDR_PREVIEW = 231,
  IDR_PALETTE = 196,
  IDR_MAINFRAME = 231,
};

// The application implements every role its documents are made with (see ObjServices and the
// bundles below it); each template's factory hands a new document the bundle bound to it.
class CCadApp : public CWinApp,
                public IPaletteServices,
                public IDocumentEvents,
                public IToolServices,
                public IEditorSettings,
                public ICharacterEvents,
                public IWindowServices,
                public IPreviewServices,
                public ICharacterDocuments,
                public IScreenSettings,
                public IScreenWindows,
                public IObjEvents {
public:
  CCadApp();
  ~CCadApp() override;

  // The process's arguments (without the program name) and the program's folder.
  void SetCommandLine(std::vector<std::string> args) { m_args = std::move(args); }
  void SetProgramFolder(std::string folder) { m_programFolder = std::move(folder); }
  const std::string& ProgramFolder() const { return m_programFolder; }
  // The window system that shows the main frame's child windows (none when headless).
  void SetFrameHost(IFrameHost* host) { m_frameHost = host; }

  bool InitInstance() override;
  int ExitInstance() override;
  CDocument* OpenDocumentFile(const std::string& path) override;
  // Files a second copy handed over at its start-up: the handle the event loop watches, and
  // opening what arrived; returns how many opened.
  int OpenRequestHandle() const { return m_openRequests.Handle(); }
  int OpenHandedFiles();
  // File Open: asks for one file and opens it when its extension is one of ours.
  void OnFileOpen();
  // File New: the type choice, then a new document of that type.
  void OnFileNew();
  // The import commands: a dialog, then a new document filled by the import and shown.
  CDocument* OnImportCgx();
  CDocument* OnImportBmp();
  CDocument* OnImportScr();
  // "OBJ Import": a legacy ".obj" file into a new OBJ document shown in an editor.
  CDocument* OnImportObj();
  // The renumbering tool and the character change dialog, on the open OBJ documents.
  void OnCharacterNumberChange();
  void OnCharacterChange();
  // "Import" with a colour path and the BG/OBJ choice; the path is opened as Open Color does.
  CDclTypeDoc* OnImportCol();
  // Open Color's second half: a ".col", ".dcl", ".acl" or ".dcg" path is opened (or an open
  // palette of that name selected), then the bar and every document take up the palettes.
  CDclTypeDoc* OpenColorPath(const std::string& path);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  // The eight templates in creation order (nullptr before start-up made them).
  CDocTemplate* CharacterTemplate() const { return m_tpl[0]; }
  CDocTemplate* ScreenTemplate() const { return m_tpl[1]; }
  CDocTemplate* ObjTemplate() const { return m_tpl[2]; }
  CDocTemplate* AnimeTemplate() const { return m_tpl[3]; }
  CDocTemplate* ObjListTemplate() const { return m_tpl[4]; }
  CDocTemplate* ChrPaletteTemplate() const { return m_tpl[5]; }
  CDocTemplate* PreviewTemplate() const { return m_tpl[6]; }
  CDocTemplate* PaletteTemplate() const { return m_tpl[7]; }
  // The one preview project (nullptr before start-up made it).
  CPreviewProjectDoc* PreviewProject() const { return m_project; }
  // The target link and the preview paths of the application.
  CTargetTransfer& Transfer() { return *m_transfer; }
  const CTargetTransfer& Transfer() const { return *m_transfer; }
  // Saves the preview project's rows to its own file (the main window is closing).
  void SavePreviewProject();

  CDocument* GetActiveDocument() const;
  CAppSettings& Settings() { return m_settings; }
  CToolState& Tools() { return m_tools; }
  const CToolState& Tools() const { return m_tools; }
  CToolState::DocKind ActiveDocKind() const;
  bool ActiveDocHasSelection() const;
  // Choosing a tool: ends selections where the tool says so, then shows or hides the Color
  // Change bar.
  void ChooseTool(int id);
  // The window system shows or hides the "Color Change" bar.
  void SetColorChangeBarHandler(std::function<void(bool)> show) { m_showColorChangeBar = std::move(show); }
  const CAppSettings& Settings() const { return m_settings; }
  bool Started() const { return m_started; }
  bool AltAtStartup() const { return m_altAtStart; }
  const std::string& DragFormat() const { return m_dragFormat; }
  const std::string& BgPreviewPaletteName() const;
  const std::string& ObjPreviewPaletteName() const;
  int DisplayBits() const override { return m_displayBits; }
  int DisplayPlanes() const { return m_displayPlanes; }
  // The roles bound to this application, as documents are made with them.
  const ObjServices& Services() const { return m_services; }

  // Palette command ids.
  enum : int {
    kCmdNewColor = 32854,
    kCmdOpenColor = 32855,
    kCmdDeleteColor = 32856,
    kCmdSaveColor = 32858,
    kCmdSetBgPalette = 32891,
    kCmdSetObjPalette = 32892
  };
  // The preview bar's Preview button, at application level until the bar exists.
  // Preview (the preview bar's button, at application level) and the bar's "Reset": the
  // companion program is started again.
  enum : int { kCmdPreview = 32817, kCmdRestartTarget = 33480 };
  // The OBJ tools of the application.
  enum : int { kCmdCharacterChange = 33036, kCmdCharacterNumberChange = 33042 };
  // "OPTION": the "Customize" sheet.
  enum : int { kCmdOption = 32890 };
  // Import command ids.
  enum : int {
    ID_IMPORT_CGX = 32796,
    ID_IMPORT_SCR = 32851,
    ID_IMPORT_COL = 32879,
    ID_IMPORT_BMP = 32883,
    ID_IMPORT_OBJ = 32900
  };

  // File Open's filter and extension rule.
  static constexpr const char* kOpenFilter = "ZTR files (*.acg;*.asc;*.aob;*.acl)|*.acg;*.asc;*.aob;*.acl||";
  static bool IsOpenableExtension(const std::string& path);

  // ---- documents (IDocumentEvents)
  // New characters, screens and OBJs share one running number.
  int NextNewDocumentNumber(NewDocumentKind kind) override;
  void DocumentSetChanged() override;
  void FileRenamed(const std::string& oldPath, const std::string& newPath) override;
  // ---- tool state (IToolServices)
  int EffectiveTool() override;
  int CurrentTool() override { return m_tools.currentTool; }
  void SelectTool(int toolId) override { ChooseTool(toolId); }
  int PenWidth() override { return m_tools.penWidth; }
  bool SelectByCharUnit() override { return m_tools.selectByCharUnit; }
  bool EyedropperMode() override { return m_tools.eyedropper; }
  void ToggleSelectByCharUnit() override { m_tools.selectByCharUnit = !m_tools.selectByCharUnit; }
  void ToggleEyedropperMode() override { m_tools.eyedropper = !m_tools.eyedropper; }
  bool GetColorChangeRange(int& low, int& high, int& start) override {
    return m_colorChange.GetRange(low, high, start);
  }

  // ---- editor settings (IEditorSettings, IScreenSettings)
  int CompressMode() override { return m_settings.compressMode; }
  int CompressOption() override { return m_settings.compressOption; }
  int RelatedRenumbering() override { return m_settings.compressOption; }
  CGridSetting GridSetting() override;
  std::array<int, 5> DefaultWindow(int kind) override;
  bool DynamicSizing() override { return m_settings.defaultWindow[0] == 1; }
  void SetDefaultWindow(int kind, const std::array<int, 5>& values) override;
  bool ZKeyZooms() override { return m_settings.zKeyMode != 0; }
  bool RightClickTogglesCharUnit() override { return m_settings.rButtonSeting[0] != 0; }
  bool RightClickZoomsOut() override { return m_settings.rButtonSeting[1] != 0; }
  ScreenViewOptions ViewOptions() override;
  ScreenWindowDefaults DefaultScreenWindow() override;

  // ---- windows (IWindowServices, IScreenWindows)
  void TogglePaletteBar() override {
    if (m_toggleBar) m_toggleBar(0);
  }
  void TogglePreviewBar() override {
    if (m_toggleBar) m_toggleBar(1);
  }
  bool FixedLayoutOn() override { return m_tools.fixedLayoutOn; }
  // The fixed layout places the windows of the kind it follows (2: screens at the right 70 %
  // of the main window) and hides those of the other kinds it manages.
  void LayOutFixedWindows(int kind) override;
  void ScreenViewActivated(CScrDoc& doc) override;
  // Turns the fixed layout on or off with a source, remembering and restoring placements.
  void SetFixedLayout(bool on, int source);
  // The window system shows or hides a bar: 0 the palette bar, 1 the preview settings bar.
  void SetBarToggleHandler(std::function<void(int)> toggle) { m_toggleBar = std::move(toggle); }
  void SetStatusText(const std::string& text) override;
  void ShowContextMenu(const std::vector<ScreenMenuItem>& items, CPoint clientPoint) override;
  // A screen context menu item with the enabled state and check mark its update rule gives now.
  CMenuSpec ContextMenuSpec(const ScreenMenuItem& item);
  CColorChangeBarModel& ColorChangeBar() { return m_colorChange; }

  // ---- palettes (IPaletteServices; the lookups are the palette bar's)
  // The eyedropper's cell, shown by the bar at once.
  void SelectColorCell(int column, int row) override;

  // ---- palette broadcasts (IDocumentEvents)
  void PalettesChanged(CDclTypeDoc* palette) override;
  void RepointPalette(const std::string& oldPath, const std::string& newPath) override;

  // ---- character documents (ICharacterDocuments)
  CCadDoc* FindCharacterDocument(const std::string& path) override;
  std::vector<std::string> CharacterDocumentPaths() override;
  void OpenCharacterDocument(const std::string& path) override;
  bool StampPattern(const std::string& link0, Bytes& pattern, bool& onlyData) override;

  // ---- character broadcasts (ICharacterEvents) to the documents that show the characters
  void RenumberCharacters(const std::string& path, const std::vector<int>& oldNumbers,
                          const std::vector<int>& newNumbers) override;
  void CharacterChanged(const std::string& path, int number) override;
  void RepaintDocumentsUsing(const std::string& path) override;
  void CharacterFileChanged(const std::string& path) override;

  // ---- the preview (IPreviewServices)
  uint32_t PreviewMask(const std::string& path) override;
  uint32_t PreviewScreenMask(const std::string& screenPath) override;
  void SendLiveUpdate(const Bytes& packet) override;
  // A document's preview command: the source is set, its layer shown, and while connected
  // every source goes to the target at once.
  void SetPreviewCharacterSource(int slot, const std::string& path) override;
  void SetPreviewScreenSource(int n, const std::string& path) override;
  void SetPreviewObjSource(int slot, const std::string& path) override;
  bool IgnoreDocumentProperties() override;
  std::string PreviewBankPath(int slot) override;
  void SetPreviewBankPath(int slot, const std::string& path) override;
  bool PreviewAllowsRemap(const std::string& characterPath) override;
  std::string PreviewBgPalettePath() override;
  bool PreviewSuppliesPalette() override { return IgnoreDocumentProperties(); }
  std::string PreviewPaletteName() override { return PreviewBgPalettePath(); }
  void SetPreviewPaletteName(const std::string& path) override;
  // Every source of the project to the application, then the full transfer of all slots.
  void SendFullPreview();

  // ---- OBJ windows (IObjEvents and the hosts of the OBJ editor, animation and thumbnails)
  void RequestObjUpdate(CObjDoc& doc) override;
  void ShowObjectList(CObjDoc& doc) override;
  // The host that OBJ editor frames and views are made with, and that of the animation and
  // thumbnail views.
  CObjEditorHost& ObjViewHost() { return *m_objViewHost; }
  CAnimeWindowHost& AnimeHost() { return *m_animeHost; }
  ObjViewOptions ObjEditorOptions() const;
  AnimeOptions AnimationOptions() const;
  // The palette row the palette bar has chosen.
  int CurrentPaletteRow() const;
  // A new editor frame for the document (the next free sequence).
  CFrameWnd* OpenObjEditorFrame(CObjDoc& doc);
  // The document's first editor frame to the front, or a new one.
  void OpenObjEditor(CObjDoc& doc);
  // A new animation frame for the document, or the first one to the front.
  CFrameWnd* OpenAnimationFrame(CObjDoc& doc);
  void ShowAnimationWindow(CObjDoc& doc);
  // Closes a frame once the command that asked for it has returned; nothing when it went.
  void CloseFrameLater(CFrameWnd* frame);
  // The fixed layout follows OBJs once an OBJ editor is active.
  void ObjEditorActivated();
  // A context menu over the view; 0 when nothing was chosen.
  int TrackPopupMenu(CView* view, const std::vector<CMenuSpec>& items, CPoint client);
  // The stored record of an opening OBJ view; a closing one's record and new-window size.
  bool StoredObjViewPlacement(const std::string& path, int viewIndex, CPlacement& out);
  bool ObjNewWindowSize(CObjViewRecord::NewWindowSize& out) const;
  void ObjViewClosing(const std::string& path, int viewIndex, const CPlacement& placement, bool treeShown,
                      const CObjViewRecord::NewWindowSize& size);
  // The option sheet was confirmed: animation and thumbnail windows take the new values.
  void ObjOptionsChanged();
  // The OBJ document of the active window, if any.
  CObjDoc* ActiveObjDocument() const;

  // "OPTION": runs the "Customize" sheet on the application's settings.
  void OnOption();
  // The sheet was confirmed: every editor view repaints with the new values, and animation
  // and thumbnail windows take them up.
  void OptionsConfirmed();

  // Every open screen document.
  std::vector<class CScrDoc*> ScreenDocuments() const;
  // Every open OBJ document.
  std::vector<class CObjDoc*> ObjDocuments() const;

  // Every open character document, in template order.
  std::vector<class CCadDoc*> CharacterDocuments() const;

  // ---- the document list bar and the character palette window
  enum : int { kCmdCharacterPalette = 32896, kCmdDocumentList = 33068 };
  CDocumentListModel& DocumentList() { return m_documentList; }
  // The paths of the open character, screen and OBJ documents, in that order.
  std::vector<std::string> EditorDocumentPaths() const;
  // Brings the open character, screen or OBJ document of the path (by its extension) to the
  // front.
  void ActivateEditorDocument(const std::string& path);
  // The open character palette window's document, if any.
  class CChrPaletteDoc* ChrPaletteDocument() const;
  // Opens the character palette window when none is open, else closes it.
  void ToggleChrPalette();
  // A screen or OBJ window became active: the character palette window shows its characters.
  void ShowCharactersOf(const std::string& characterPath);
  // ---- the working set: the environment file and the document list kept in the settings
  enum : int {
    kCmdOpenEnvironment = 33030,
    kCmdSaveEnvironment = 33031,
    kCmdCloseEnvironment = 33032,
    kCmdNewEnvironment = 33098,
  };
  static constexpr const char* kEnvFilter = "Env files (*.env)||";
  // The current environment file ("" when there is none).
  const std::string& EnvironmentFile() const { return m_settings.envFile; }
  bool EnvironmentLoading() const { return m_envLoading; }
  const CCommandLineInfo& CommandLine() const { return m_cmdInfo; }
  // Opens the documents of a ".env" file and takes its preview settings; its view list places
  // the views opened meanwhile.
  bool ReadEnvironment(const std::string& path);
  bool WriteEnvironment(const std::string& path);
  // The working set as it stands: open documents, preview settings, every editor view.
  CEnvironmentFile::Content CollectEnvironment() const;
  void OnOpenEnvironment();
  void OnSaveEnvironment();
  void OnCloseEnvironment();
  // Closes every screen, OBJ and character document; a modified one asks first, and its
  // Cancel stops the closing (false).
  bool CloseEnvironmentDocuments();
  bool EnvironmentViewPlacement(const std::string& key, const std::string& path, CPlacement& out) override;
  bool StoredViewPlacement(const std::string& path, int viewIndex, CPlacement& out) override;
  // The main window closes: the preview project saved, "EnvFile" written, the
  // current environment written and closed, then the open documents and their views stored
  // under "Document" (what the environment left open: none when there was one).
  void MainFrameClosing();
  // Before the main window closes: every modified document asks to be saved; false when the
  // user cancelled (the window stays).
  bool QueryCloseMainFrame();
  // Start-up's last step: the environment named by "EnvFile", else the stored document list.
  void RestoreWorkingSet();
  // Every open document and view under "Document"; the previous list goes.
  void StoreDocumentList();
  // Reopens the documents listed under "Document" (each kind up to its first empty value).
  void ReopenDocumentList();

protected:
  // Loads a control library; false shows its "cannot be found" message and ends start-up.
  virtual bool RegisterControl(const std::string& /*library*/) { return true; }

private:
  void CreateTemplates();
  void CreatePreviewProject();
  // Start-up step 19: the project's palettes and sources checked, its paths the application's.
  void PreparePreviewProject();
  // Sets a preview palette from the palette bar's current palette (0 BG, 1 OBJ).
  void SetPreviewPaletteFromBar(int which);
  // After a preview command: shows the sources on the target when connected.
  void ShowPreviewNow();
  CDocument* ActivateIfOpen(CDocTemplate* t, const std::string& path);
  // Whether the file is being opened now (its document may be following its links).
  bool IsBeingOpened(const std::string& path) const;
  // A new character document filled by `fill`, shown in a window; destroyed when it fails.
  CDocument* ImportCharacterDocument(const std::function<bool(CCadDoc&)>& fill);

  std::vector<std::string> m_args;
  std::string m_programFolder;
  IFrameHost* m_frameHost = nullptr;
  InstanceLock m_lock;
  OpenRequestListener m_openRequests;
  CCommandLineInfo m_cmdInfo;
  CAppSettings m_settings;
  CToolState m_tools;
  CColorChangeBarModel m_colorChange;
  std::function<void(bool)> m_showColorChangeBar;
  std::function<void(int)> m_toggleBar;
  // Screen windows' placements from before the fixed layout took them.
  std::map<class CFrameWnd*, CPlacement> m_beforeFixed;
  bool m_colorChangeBarShown = false;
  CDocTemplate* m_tpl[8] = {};
  // Absolute paths of the files being opened, outermost first: a link that names one of them
  // is not followed again.
  std::vector<std::string> m_opening;
  CPreviewProjectDoc* m_project = nullptr;
  bool m_projectSaved = false;
  std::string m_dragFormat;
  int m_displayBits = 0;
  int m_displayPlanes = 0;
  bool m_started = false;
  bool m_altAtStart = false;
  ObjServices m_services;
  std::unique_ptr<CPreviewHost> m_previewHost;
  std::unique_ptr<CTargetTransfer> m_transfer;
  std::unique_ptr<CObjEditorHost> m_objViewHost;
  std::unique_ptr<CAnimeWindowHost> m_animeHost;
  int m_newDocumentCount = 0;
  CDocumentListModel m_documentList;
  // The environment being read: its text (for the views' placements) and the loading flag.
  bool m_envLoading = false;
  std::string m_envData;
  bool m_mainFrameClosed = false;
  // Asks for an environment file to write ("" when cancelled).
  std::string ChooseEnvironmentToSave();
  void PreviewEnvironmentPath(const std::string& path);
};

}  // namespace zq
