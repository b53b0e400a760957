#include "charedit/CCadDoc.h"

#include "chardata/AcgTrailer.h"
#include "charedit/CNewCharacterDlg.h"
#include "charedit/ICadAppServices.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"

namespace zq {

CCadDoc::CCadDoc() : m_bank(std::make_unique<CCharBank>()), m_snapshot(std::make_unique<CCharBank>()) {}

CCadDoc::~CCadDoc() {
  CadAppServices().DocumentSetChanged();
}

void CCadDoc::CopyToSnapshot() { m_bank->CopyCharacters(*m_snapshot, CPoint(0, 0)); }

bool CCadDoc::CreateNew(int kind) {
  m_bank = std::make_unique<CCharBank>();
  m_snapshot = std::make_unique<CCharBank>();
  if (!m_bank->CreateBank(32, 32, 8, kind) || !m_snapshot->CreateBank(32, 32, 8, kind)) return false;
  m_kind = kind;
  m_full8Bit = kind == 6;
  CopyToSnapshot();
  m_hasData = true;
  m_relatedPalette = CadAppServices().CurrentPalettePath();
  m_savedRelatedPalette = m_relatedPalette;
  CadAppServices().DocumentSetChanged();
  ApplyPalette();
  return true;
}

bool CCadDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  CNewCharacterDlg dlg;
  if (Platform().RunDialog(dlg) != IDOK) return false;
  if (!CreateNew(dlg.SelectedKind())) return false;
  // A new document is named but has no folder and no file yet.
  std::string name = Format("ZQ-ZTR-CAD%d.ACG", CadAppServices().NextNewCharacterNumber());
  SetPathName(name, false);
  return true;
}

bool CCadDoc::OnOpenDocument(const std::string& path) {
  Bytes probe;
  std::string error;
  ReadResult rr = ReadWholeFile(path, probe, &error);
  if (rr == ReadResult::NotFound) {
    ShowMessage(Format("[%s] is not found.\n", path.c_str()));
    return false;
  }
  if (rr != ReadResult::Ok) {
    ShowMessage(Format("Cannot open the file %s.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  auto bank = std::make_unique<CCharBank>();
  int kind = bank->Load(path);
  if (kind != 2 && kind != 3 && kind != 6) return false;

  m_bank = std::move(bank);
  m_kind = kind;
  m_full8Bit = kind == 6;
  m_hasData = true;
  m_snapshot = std::make_unique<CCharBank>();
  m_snapshot->CreateBank(32, 32, 8, kind);

  std::string link;
  int version = 0;
  if (ExtensionIs(path, ".acg") && ReadAcgTrailer(probe, link, version) && !link.empty()) {
    m_relatedPalette = ResolveStoredPath(path, link);
  } else {
    m_relatedPalette = CadAppServices().CurrentPalettePath();
  }
  m_savedRelatedPalette = m_relatedPalette;
  ApplyPalette();
  CopyToSnapshot();
  SetModifiedFlag(false);
  return true;
}

bool CCadDoc::EncodeFile(const std::string& path, Bytes& out) {
  out.clear();
  if (!ExtensionIs(path, ".acg")) return false;
  if (!m_bank->EncodeAcg(out)) return false;
  return AppendAcgTrailer(out, path, m_relatedPalette);
}

bool CCadDoc::OnSaveDocument(const std::string& path) {
  m_lastSave = false;
  if (!ExtensionIs(path, ".acg")) {
    ShowMessage(Format("%s\n\nSaving in this format is not supported yet.", path.c_str()),
                MB_OK | MB_ICONINFORMATION);
    return false;
  }
  Bytes bytes;
  if (!EncodeFile(path, bytes)) {
    ShowMessage(Format("%s\n\nThe related palette path is too long to be stored.", path.c_str()),
                MB_OK | MB_ICONERROR);
    return false;
  }
  std::string error;
  if (!WriteFileAtomic(path, bytes, &error)) {
    ShowMessage(Format("Cannot save the file %s.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  std::string oldPath = GetPathName();
  if (!PathEqualNoCase(path, oldPath)) {
    SetPathName(path);
    CadAppServices().FileRenamed(oldPath, path);
  }
  m_savedRelatedPalette = m_relatedPalette;
  SetModifiedFlag(false);
  UpdateAllViews(nullptr, kHintTitle);
  m_lastSave = true;
  return true;
}

bool CCadDoc::SaveModified() {
  if (IsModified()) {
    m_lastSave = false;
    bool answer = CDocument::SaveModified();
    if (!m_lastSave) return answer;
  }
  if (PathEqualNoCase(m_relatedPalette, m_savedRelatedPalette)) return true;
  int a = ShowMessage(Format("%s\n\n%s\n\n%s -> %s", GetPathName().c_str(),
                             "Related palette has been changed. Would you like to save\nit?\n",
                             m_savedRelatedPalette.c_str(), m_relatedPalette.c_str()),
                      MB_YESNOCANCEL | MB_ICONQUESTION);
  if (a == IDYES) return DoFileSave();
  return a == IDNO;
}

int CCadDoc::CharNumberAt(int column, int row) const {
  return m_bank->CharNumberAt(column, row, m_full8Bit);
}

void CCadDoc::ApplyPalette() {
  // Palette documents come with the palette subsystem; the bank keeps its default greys.
  m_bank->ResetColors();
}

}  // namespace zq
