// The application's working set: the environment file's commands, the views placed from it,
// and the document list kept in the settings between runs.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <system_error>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"
#include "obj/CObjDoc.h"
#include "obj/CObjFrame.h"
#include "obj/CObjView.h"
#include "obj/CObjViewRecord.h"
#include "palette/CPaletteBarModel.h"
#include "preview/PreviewSettingKeys.h"
#include "screen/CScrDoc.h"
#include "screen/CScrView.h"

namespace zq {
namespace {

constexpr const char* kDocumentSection = "Document";

// Documents never saved have no file to come back from.
bool HasFile(const CDocument& doc) { return doc.GetPathName().find('/') != std::string::npos; }

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec);
}

// The views of a document of one view class, each with its position among all the
// document's views.
template <class View>
void CollectViews(const CDocument& doc, bool fixedLayout, std::vector<CEnvironmentFile::ViewLine>& out) {
  int index = 0;
  for (CView* v : doc.Views()) {
    if (const auto* view = dynamic_cast<const View*>(v)) {
      CPlacement p = view->CurrentPlacement();
      // Under the fixed layout the frames stand where the layout put them; the view's own
      // place is the one it last stored.
      if (fixedLayout) {
        const CPlacement& own = view->StoredPlacement();
        if (own.right > own.left) {
          const CPlacement now = p;
          p = own;
          p.scrollX = now.scrollX;
          p.scrollY = now.scrollY;
          p.zoom = now.zoom;
          p.grid = now.grid;
        }
      }
      out.push_back({doc.GetPathName(), index, p});
    }
    ++index;
  }
}

}  // namespace

CEnvironmentFile::Content CCadApp::CollectEnvironment() const {
  CEnvironmentFile::Content c;
  const bool fixed = m_tools.fixedLayoutOn;
  for (CCadDoc* d : CharacterDocuments())
    if (HasFile(*d)) {
      c.characters.push_back(d->GetPathName());
      CollectViews<CCadView>(*d, fixed, c.characterViews);
    }
  for (CScrDoc* d : ScreenDocuments())
    if (HasFile(*d)) {
      c.screens.push_back(d->GetPathName());
      CollectViews<CScrView>(*d, fixed, c.screenViews);
    }
  for (CObjDoc* d : ObjDocuments())
    if (HasFile(*d)) {
      c.objs.push_back(d->GetPathName());
      CollectViews<CObjView>(*d, fixed, c.objViews);
    }
  if (m_project) c.preview = m_project->Settings();
  return c;
}

bool CCadApp::WriteEnvironment(const std::string& path) {
  const std::string text = CEnvironmentFile::Write(CollectEnvironment());
  if (path.find('/') != std::string::npos && !FolderExists(path)) {
    ShowMessage(Format("%s is can't create.\n", path.c_str()), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  std::string error;
  if (!WriteFileAtomic(path, text.data(), text.size(), &error)) {
    ShowMessage(Format("%s could not be saved.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CCadApp::PreviewEnvironmentPath(const std::string& path) {
  m_settings.envFile = path;
  if (!m_project) return;
  m_project->Settings().environmentFile = path;
  m_project->Notify(CPreviewProjectDoc::kNotifyEnvFile);
}

bool CCadApp::ReadEnvironment(const std::string& path) {
  std::string data, error;
  bool missing = false;
  if (!CEnvironmentFile::ReadData(path, data, missing, error)) {
    if (!missing) {
      ShowMessage(error, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (ShowMessage(Format("環境ファイル %s が見つかりません\n新規に作成しますか？", path.c_str()),
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
      m_settings.envFile.clear();
      return false;
    }
    PreviewEnvironmentPath(path);
    return true;
  }
  m_envData = std::move(data);
  m_envLoading = true;
  PreviewEnvironmentPath(path);
  const std::vector<CEnvironmentFile::Entry> entries = CEnvironmentFile::Scan(m_envData);
  // The set's BG and OBJ palettes come first, so its characters find their colours as they open
  // instead of drawing black.
  for (const CEnvironmentFile::Entry& e : entries)
    if ((e.key == "Cb" || e.key == "Co") && !e.value.empty() && !PaletteBar().FindByPath(e.value) &&
        FileExists(e.value))
      OpenColorPath(e.value);
  for (const CEnvironmentFile::Entry& e : entries) {
    if (e.key == "Cf" || e.key == "Sf" || e.key == "Of") {
      CDocTemplate* t = e.key == "Cf" ? CharacterTemplate() : e.key == "Sf" ? ScreenTemplate() : ObjTemplate();
      if (!t || e.value.empty()) continue;
      // A document already open keeps its windows.
      if (t->FindDocument(e.value)) continue;
      t->OpenDocumentFile(e.value, true);
    } else if (m_project) {
      ApplyPreviewKey(m_project->Settings(), e.key, e.value);
    }
  }
  if (m_project) {
    m_project->Settings().environmentFile = path;
    m_project->CopyAllToApplication();
    m_project->Notify(CPreviewProjectDoc::kNotifyAll);
  }
  m_envLoading = false;
  m_envData.clear();
  // The lists of open documents take the new ones in.
  DocumentSetChanged();
  if (m_tools.fixedLayoutOn) SetFixedLayout(true, m_tools.fixedLayoutSource);
  return true;
}

bool CCadApp::EnvironmentViewPlacement(const std::string& key, const std::string& path, CPlacement& out) {
  if (!m_envLoading) return false;
  return CEnvironmentFile::ViewPlacement(m_envData, key, path, out);
}

bool CCadApp::StoredViewPlacement(const std::string& path, int viewIndex, CPlacement& out) {
  if (EnvironmentViewPlacement("Sv:", path, out)) return true;
  CSettingsStore& store = Platform().Settings();
  const std::string name = Format("%s:ScrViewPos%d", path.c_str(), viewIndex);
  if (!store.HasValue(kDocumentSection, name)) return false;
  const std::string text = store.GetString(kDocumentSection, name);
  store.DeleteValue(kDocumentSection, name);
  return CPlacement::Parse(text, out);
}

std::string CCadApp::ChooseEnvironmentToSave() {
  FileDialogRequest req;
  req.open = false;
  req.filter = kEnvFilter;
  req.defaultExt = "env";
  std::string path;
  if (!Platform().FileDialog(req, path)) return std::string();
  return path;
}

bool CCadApp::CloseEnvironmentDocuments() {
  // Edits are not thrown away: a modified document asks as its window would.
  std::vector<CDocument*> docs;
  for (CScrDoc* d : ScreenDocuments()) docs.push_back(d);
  for (CObjDoc* d : ObjDocuments()) docs.push_back(d);
  for (CCadDoc* d : CharacterDocuments()) docs.push_back(d);
  for (CDocument* d : docs)
    if (d->IsModified() && !d->SaveModified()) return false;
  for (CDocument* d : docs) d->OnCloseDocument();
  DocumentSetChanged();
  return true;
}

void CCadApp::OnOpenEnvironment() {
  const int answer = ShowMessage("現在の環境を保存しますか？", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return;
  if (answer == IDYES) {
    std::string path = m_settings.envFile;
    if (path.empty()) path = ChooseEnvironmentToSave();
    if (path.empty() || !WriteEnvironment(path)) return;
  }
  if (!CloseEnvironmentDocuments()) return;
  FileDialogRequest req;
  req.open = true;
  req.filter = kEnvFilter;
  req.defaultExt = "env";
  std::string chosen;
  if (!Platform().FileDialog(req, chosen)) return;
  ReadEnvironment(chosen);
}

void CCadApp::OnSaveEnvironment() {
  std::string path = m_settings.envFile;
  if (path.empty()) path = ChooseEnvironmentToSave();
  if (path.empty() || !WriteEnvironment(path)) return;
  PreviewEnvironmentPath(path);
}

void CCadApp::OnCloseEnvironment() {
  std::string path = m_settings.envFile;
  if (path.empty()) {
    if (ShowMessage("現在の環境に名前を付けて保存しますか？", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    path = ChooseEnvironmentToSave();
    if (path.empty()) return;
  }
  m_envLoading = true;
  const bool written = WriteEnvironment(path);
  m_envLoading = false;
  // A working set that could not be kept stays open.
  if (!written || !CloseEnvironmentDocuments()) return;
  m_settings.envFile.clear();
  PreviewEnvironmentPath(std::string());
}

void CCadApp::StoreDocumentList() {
  CSettingsStore& store = Platform().Settings();
  // The list of this run replaces the last one, with the character and screen placements no
  // window took; the OBJ windows' own records stay for when their documents open again.
  for (const std::string& name : store.ValueNames(kDocumentSection)) {
    const bool listed = std::regex_match(name, std::regex("(Char|Scr|Obj)File[0-9]+Path"));
    const bool placement = std::regex_search(name, std::regex(":(Char|Scr)ViewPos[0-9]+$"));
    if (listed || placement) store.DeleteValue(kDocumentSection, name);
  }
  const CEnvironmentFile::Content c = CollectEnvironment();
  const auto paths = [&](const char* form, const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i) store.WriteString(kDocumentSection, Format(form, int(i)), list[i]);
  };
  paths("CharFile%dPath", c.characters);
  paths("ScrFile%dPath", c.screens);
  paths("ObjFile%dPath", c.objs);
  for (const auto& v : c.characterViews)
    store.WriteString(kDocumentSection, Format("%s:CharViewPos%d", v.path.c_str(), v.index), v.placement.ToString());
  for (const auto& v : c.screenViews)
    store.WriteString(kDocumentSection, Format("%s:ScrViewPos%d", v.path.c_str(), v.index), v.placement.ToString());
  for (const CObjDoc* d : ObjDocuments()) {
    int index = 0;
    for (CView* view : d->Views()) {
      auto* ov = dynamic_cast<CObjView*>(view);
      if (!ov) continue;
      bool tree = false;
      if (auto* f = dynamic_cast<CObjFrame*>(ov->GetParentFrame())) tree = f->TreeShown();
      if (HasFile(*d)) CObjViewRecord::Store(store, d->GetPathName(), index, ov->CurrentPlacement(), tree);
      ++index;
    }
  }
}

void CCadApp::ReopenDocumentList() {
  const CSettingsStore& store = Platform().Settings();
  const auto reopen = [&](const char* form) {
    for (int i = 0;; ++i) {
      const std::string path = store.GetString(kDocumentSection, Format(form, i));
      if (path.empty()) break;
      // A file that has gone since is passed over; its name stays listed for nothing else.
      if (FileExists(path)) OpenDocumentFile(path);
    }
  };
  reopen("CharFile%dPath");
  reopen("ScrFile%dPath");
  reopen("ObjFile%dPath");
}

void CCadApp::RestoreWorkingSet() {
  if (!m_settings.envFile.empty()) {
    ReadEnvironment(m_settings.envFile);
    return;
  }
  ReopenDocumentList();
}

bool CCadApp::QueryCloseMainFrame() {
  // The editors' documents only: palettes are kept in the settings and the preview project
  // in its own file, without a question.
  const std::initializer_list<CDocTemplate*> editors = {CharacterTemplate(), ScreenTemplate(), ObjTemplate()};
  for (CDocTemplate* t : editors)
    if (t && !t->SaveAllModified()) return false;
  // Each modified document was answered for; closing asks no more.
  for (CDocTemplate* t : editors)
    if (t)
      for (const auto& d : t->Documents()) d->SetModifiedFlag(false);
  return true;
}

void CCadApp::MainFrameClosing() {
  if (m_mainFrameClosed) return;
  m_mainFrameClosed = true;
  SavePreviewProject();
  const std::string envFile = m_settings.envFile;
  Platform().Settings().WriteString(CAppSettings::kSection, "EnvFile", envFile);
  if (!envFile.empty()) {
    OnCloseEnvironment();
    // The next start reopens this environment.
    m_settings.envFile = envFile;
  }
  StoreDocumentList();
}

}  // namespace zq
