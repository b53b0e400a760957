/*
 * Implements the screen document: a map of cells (character, palette, flips, clear flag, priority)
 * that it reads, saves and edits through a floating block, a stamp and a palette tool. Each cell
 * is drawn from the pixels of a linked character document. Pixels come through a cache tied to the
 * link it was filled for, and BeginFetch runs before every composition so the cache and the fetch
 * document match that link. Edits mark changed cells in m_history and then call TakeUndo; Undo and
 * Redo trade records and apply them through ApplyRecord. Changes reach previewing slots through
 * SendLiveUpdate and views through Notify.
 */
#include "screen/CScrDoc.h"

#include <algorithm>
#include <cstring>

#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CCmdTarget.h"
#include "framework/CDocTemplate.h"
#include "framework/ClipboardCommand.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "screen/CScrImportDlg.h"
#include "screen/CScrPropertyDlg.h"
#include "screen/ScrCommandIds.h"
#include "screen/ScrImport.h"
#include "screen/ScrLiveUpdate.h"
#include "screen/ScreenFile.h"

namespace zq {
namespace {

constexpr int kCacheSlots = 2048;  // 4-bit slots an 8-bit screen can name (1023 * 2 + 1)

PixelRect UnionOf(PixelRect a, const PixelRect& b) {
  a.Union(b);
  return a;
}

}  // namespace

// The cache is sized once here; Character() returns null for numbers outside it.
CScrDoc::CScrDoc(const ScreenServices& services) : m_services(services), m_cache(kCacheSlots) { CreateNew(); }

// Destroying a screen reports a change in the document set, as opening and reading one do.
CScrDoc::~CScrDoc() { m_services.documents->DocumentSetChanged(); }

// ---------------------------------------------------------------------------------------------
// Framework

void CScrDoc::CreateNew() {
  // Starts a 64x64 map in bit mode 2 with no rotation and no links. The history is reset last, so
  // its base is this fresh map.
  m_float.reset();
  m_beingDragged = false;
  m_rotation = false;
  m_bitMode = 2;
  m_clearCode = ScrCell();
  m_link = {};
  m_savedLink = {};
  m_map.Create(64, 64);
  EmptyCharacterCache();
  ComposeAll();
  m_history.Reset(m_map);
}

bool CScrDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  CreateNew();
  // Untitled screens take their number from the shared counter for new screens.
  const int number = m_services.documents->NextNewDocumentNumber(IDocumentEvents::kNewScreen);
  SetPathName(Format(kNewNameFormat, number), false);
  m_services.documents->DocumentSetChanged();
  return true;
}

void CScrDoc::DeleteContents() {
  m_float.reset();
  m_beingDragged = false;
  m_arrowRecorded = false;
  EmptyCharacterCache();
  m_history.Reset(m_map);
}

bool CScrDoc::SaveModified() {
  if (IsModified()) {
    // m_lastSave is cleared here and is set again only by a successful WriteScreenFile. This lets
    // a completed save be told apart from a declined, cancelled or failed one.
    m_lastSave = false;
    bool answer = CDocument::SaveModified();
    // Declined, cancelled or a failed save: that answer stands.
    if (!m_lastSave) return answer;
  }
  // When both links equal the links last saved (without regard to case), nothing more is asked.
  // Otherwise the user is asked about the changed related character: Yes saves, No returns true
  // without saving, and Cancel returns false.
  if (PathEqualNoCase(m_link[0], m_savedLink[0]) && PathEqualNoCase(m_link[1], m_savedLink[1])) return true;
  int a = ShowMessage(Format("%s\n\n%s", GetPathName().c_str(), kMsgRelatedCharacterChanged),
                      MB_YESNOCANCEL | MB_ICONQUESTION);
  if (a == IDYES) return DoFileSave();
  return a == IDNO;
}

bool CScrDoc::OnCommand(int id) {
  // Sixteen commands set the floating block's palette, and four put this document's path into
  // preview screen slots 0-3.
  if (id >= kCmdScrPalette0 && id < kCmdScrPalette0 + 16) {
    SetFloatingPalette(id - kCmdScrPalette0);
    return true;
  }
  if (id >= kCmdScrScreen0 && id < kCmdScrScreen0 + 4) {
    m_services.preview->SetPreviewScreenSource(id - kCmdScrScreen0, GetPathName());
    return true;
  }
  if (RunClipboardCommand(
          id, [this](CDataObject& d) { return CopyFloating(d); }, [this](CDataObject& d) { return Cut(d); }))
    return true;
  switch (id) {
    case kCmdScrProperties: EditProperties(); return true;
    case ID_EDIT_UNDO: Undo(); return true;
    case ID_EDIT_REDO: Redo(); return true;
    case kCmdScrTryAgain: TryAgain(); return true;
    case kCmdScrDelete: DeleteFloating(); return true;
    case kCmdScrFlipVertical: FlipFloating(true); return true;
    case kCmdScrFlipHorizontal: FlipFloating(false); return true;
    // SetFloatingPriority takes no undo step and leaves the modified flag alone.
    case kCmdScrBg: SetFloatingPriority(1); return true;
    case kCmdScrObj: SetFloatingPriority(0); return true;
    default: return CDocument::OnCommand(id);
  }
}

bool CScrDoc::OnUpdateCommand(CCmdUI& ui) {
  const int id = ui.Id();
  if ((id >= kCmdScrPalette0 && id < kCmdScrPalette0 + 16)) {
    ui.Enable(HasSelection());
    return true;
  }
  if (id >= kCmdScrScreen0 && id < kCmdScrScreen0 + 4) {
    ui.Enable(true);
    return true;
  }
  switch (id) {
    case kCmdScrDelete:
    case kCmdScrFlipVertical:
    case kCmdScrFlipHorizontal:
    case kCmdScrBg:
    case kCmdScrObj:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: ui.Enable(HasSelection()); return true;
    case ID_EDIT_UNDO: ui.Enable(CanUndo()); return true;
    case ID_EDIT_REDO: ui.Enable(CanRedo()); return true;
    case kCmdScrProperties:
    case kCmdScrTryAgain: ui.Enable(true); return true;
    default: return CDocument::OnUpdateCommand(ui);
  }
}

// ---------------------------------------------------------------------------------------------
// Files

void CScrDoc::EncodeFile(const std::string& path, Bytes& out) const {
  ScreenFileData d;
  d.width = Width();
  d.height = Height();
  d.rotation = m_rotation;
  d.bitMode = m_bitMode;
  d.cells = m_map.Cells();
  d.clearCode = m_clearCode;
  // When document properties are ignored, the file is written with no link field at all. Otherwise
  // an empty link is written as "" and any other link in the form MakeStoredPath gives for this
  // file's path.
  if (m_services.preview->IgnoreDocumentProperties()) {
    EncodeScreenFile(d, nullptr, out);
    return;
  }
  std::string stored = m_link[0].empty() ? std::string() : MakeStoredPath(path, m_link[0]);
  EncodeScreenFile(d, &stored, out);
}

bool CScrDoc::WriteScreenFile(const std::string& path) {
  // A block still being placed is part of what the user sees: it goes into the file.
  if (m_float && !m_float->unchanged) CommitFloating();
  // Under ignored properties the link is dropped before encoding, so m_savedLink below becomes
  // empty as well.
  if (m_services.preview->IgnoreDocumentProperties()) m_link[0].clear();
  Bytes bytes;
  EncodeFile(path, bytes);
  std::string error;
  // A failed write leaves the path, the modified flag and m_lastSave untouched, so SaveModified
  // returns the base class's answer.
  if (!WriteFileAtomic(path, bytes, &error)) {
    ShowMessage(Format("Cannot save the file %s.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  std::string oldPath = GetPathName();
  // Saving under a new name renames the document and passes the old and new paths to the document
  // listeners.
  if (!PathEqualNoCase(path, oldPath)) {
    SetPathName(path);
    m_services.documents->FileRenamed(oldPath, path);
  }
  // Recording the links as saved stops SaveModified from asking about the related character again.
  m_savedLink = m_link;
  m_savedOnce = true;
  SetHasFile(true);
  m_lastSave = true;
  SetModifiedFlag(false);
  UpdateAllViews(nullptr, kScrHintTitle);
  return true;
}

bool CScrDoc::ReadScreenFile(const std::string& path, bool revert) {
  Bytes file;
  if (!ReadDocumentFile(path, file)) return false;
  ScreenFileData d;
  // Decode failures are reported and return before DeleteContents, so the document keeps its
  // current content.
  switch (DecodeScreenFile(file, d)) {
    case ScreenFileStatus::Ok: break;
    case ScreenFileStatus::NewerVersion: ReportNewerVersion(path); return false;
    default: ReportUnknownFormat(path); return false;
  }

  DeleteContents();
  m_rotation = d.rotation;
  m_bitMode = d.bitMode;
  m_clearCode = d.clearCode;
  m_map.Create(d.width, d.height);
  m_map.Cells() = std::move(d.cells);
  m_link = {};
  std::string link = d.link.empty() ? std::string() : ResolveStoredPath(path, d.link);
  // A link longer than kMaxLinkLength is dropped, not cut.
  if (link.size() > size_t(kMaxLinkLength)) link.clear();
  // The linked character document is opened only on a first read. It is not opened on a revert
  // (TryAgain) or when document properties are ignored.
  if (!link.empty() && !revert && !m_services.preview->IgnoreDocumentProperties())
    m_services.characterDocuments->OpenCharacterDocument(link);
  m_link[0] = link;
  m_savedLink = m_link;
  EmptyCharacterCache();
  ComposeAll();
  m_history.Reset(m_map);
  SetPathName(path, false);
  SetHasFile(true);
  SetModifiedFlag(false);
  m_services.documents->DocumentSetChanged();
  // Views get the size-changed hint before the plain full update.
  NotifyAll(kScrHintSizeChanged);
  NotifyAll();
  return true;
}

bool CScrDoc::TryAgain() {
  // Nothing to go back to (never saved, or the file has gone): the document stays as it is.
  if (!CheckFileToRevertTo()) return false;
  // The floating block is discarded, not committed, so the revert does not write it into the
  // file's cells.
  DiscardFloating();
  m_history.Reset(m_map);
  return ReadScreenFile(GetPathName(), true);
}

bool CScrDoc::ImportScreen(const std::string& path) {
  Bytes data;
  if (!ReadDocumentFile(path, data)) return false;
  m_float.reset();
  m_rotation = false;
  m_bitMode = 2;
  // Imported data always becomes a kScrSide square map in 4-bit text mode.
  m_map.Create(kScrSide, kScrSide);
  DecodeScrFile(data, m_map.Cells());
  ComposeAll();
  EmptyCharacterCache();
  m_history.Reset(m_map);
  // The document is renamed only when the file name has an extension. For example "dir/title.scr"
  // becomes "dir/title.asc" and is marked modified; a name with no dot keeps the imported path and
  // stays unmodified.
  const std::string name = PathFileName(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    SetPathName(path.substr(0, path.size() - (name.size() - dot)) + ".asc", false);
    SetModifiedFlag(true);
  }
  return true;
}

CScrDoc* CScrDoc::ReadScrFileCommand(CDocTemplate& screenTemplate, ICharacterDocuments& characters) {
  CScrImportDlg dlg;
  dlg.SetCharacterFiles(characters.CharacterDocumentPaths());
  if (Platform().RunDialog(dlg) != IDOK) return nullptr;
  auto* doc = dynamic_cast<CScrDoc*>(screenTemplate.CreateNewDocument());
  if (!doc) return nullptr;
  doc->CreateNew();
  if (!doc->ImportScreen(dlg.screenPath)) {
    // A failed import removes the new document from the template before any frame is made for it.
    screenTemplate.RemoveDocument(doc);
    return nullptr;
  }
  screenTemplate.CreateNewFrame(doc);
  std::string related = dlg.RelatedCharacter();
  // Here an over-long related path is cut to kMaxLinkLength, whereas ReadScreenFile drops one
  // entirely.
  if (related.size() > size_t(kMaxLinkLength)) related.resize(size_t(kMaxLinkLength));
  // Under ignored document properties this sets the preview bank path instead of the document's
  // own link.
  doc->SetLinkPath(0, related);
  doc->ComposeAll();
  doc->NotifyAll();
  doc->m_services.documents->DocumentSetChanged();
  return doc;
}

// ---------------------------------------------------------------------------------------------
// Size, modes, cells, links

ScrComposeMode CScrDoc::ComposeMode() const {
  ScrComposeMode m;
  m.rotation = m_rotation;
  m.bitMode = m_bitMode;
  m.clearCode = m_clearCode;
  return m;
}

// An empty rect gives the empty rect; otherwise each edge is clamped to the map. For example
// (-2,3,5,70) on a 64x64 map gives (0,3,5,63).
PixelRect CScrDoc::ClipToMap(PixelRect r) const {
  if (r.IsEmpty()) return PixelRect();
  r.x1 = std::max(r.x1, 0);
  r.y1 = std::max(r.y1, 0);
  r.x2 = std::min(r.x2, Width() - 1);
  r.y2 = std::min(r.y2, Height() - 1);
  return r.IsEmpty() ? PixelRect() : r;
}

void CScrDoc::SetCell(int x, int y, const ScrCell& cell) {
  if (!m_map.Contains(x, y)) return;
  ScrCell c = cell;
  // The character is kept to 10 bits and the palette to 4 bits, so character 1030 is stored as 6.
  c.character &= 0x3FF;
  c.palette &= 15;
  m_map.Cell(x, y) = c;
  m_history.SetBaseCell(x, y, c);
  const PixelRect r(x, y, x, y);
  ComposeCells(r);
  SetModifiedFlag(true);
  Notify(r);
}

void CScrDoc::SetClearCode(const ScrCell& code) {
  m_clearCode = code;
  m_clearCode.clear = 0;
  m_clearCode.character &= 0x3FF;
  m_clearCode.palette &= 15;
  BeginFetch();
  const ScrComposeMode mode = ComposeMode();
  // Only cells marked clear are redrawn, using the clear code's character; no other cell depends
  // on it. No undo step or live update is taken here.
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (m_map.Cell(x, y).clear)
        m_map.DrawCell(x, y, Character(CScrMap::CharacterSlot(m_clearCode.character, mode)), mode);
  if (m_float) ComposeFloating();
  SetModifiedFlag(true);
  NotifyAll();
}

void CScrDoc::Resize(int width, int height) {
  m_map.Resize(width, height);
  // The history is rebased so its base copy has the new size.
  m_history.Rebase(m_map);
  NotifyAll(kScrHintSizeChanged);
}

bool CScrDoc::SetModes(int width, int height, bool rotation, int bitMode) {
  if (!IsAllowedScreenMode(width, height, rotation, bitMode)) return false;
  if (width != Width() || height != Height()) {
    // One undo step holds the whole map at its old size.
    m_history.MarkChanged(m_map.Bounds());
    TakeUndo(1);
    Resize(width, height);
  }
  m_rotation = rotation;
  m_bitMode = bitMode;
  EmptyCharacterCache();
  ComposeAll();
  if (m_float) ComposeFloating();
  SetModifiedFlag(true);
  NotifyAll();
  return true;
}

std::string CScrDoc::LinkPath(int slot) const {
  // Only slots 0 and 1 exist. Under ignored document properties both come from the preview's bank
  // paths rather than from the document.
  if (slot < 0 || slot > 1) return std::string();
  if (m_services.preview->IgnoreDocumentProperties()) return m_services.preview->PreviewBankPath(slot);
  return m_link[size_t(slot)];
}

bool CScrDoc::SetLinkPath(int slot, const std::string& path) {
  // A path longer than kMaxLinkLength returns false and changes nothing. Otherwise the cache is
  // emptied whichever place the path went to.
  if (slot < 0 || slot > 1 || path.size() > size_t(kMaxLinkLength)) return false;
  if (m_services.preview->IgnoreDocumentProperties()) {
    m_services.preview->SetPreviewBankPath(slot, path);
  } else {
    m_link[size_t(slot)] = path;
  }
  EmptyCharacterCache();
  return true;
}

std::string CScrDoc::PalettePath() const {
  IPreviewServices& preview = *m_services.preview;
  if (preview.IgnoreDocumentProperties()) return preview.PreviewBgPalettePath();
  // Slot 0 is tried before slot 1. The first linked character document that is open decides, even
  // when its related palette is empty.
  for (int slot = 0; slot < 2; ++slot) {
    const std::string link = LinkPath(slot);
    if (link.empty()) continue;
    if (CCadDoc* doc = m_services.characterDocuments->FindCharacterDocument(link)) return doc->GetRelatedPalette();
  }
  return std::string();
}

// ---------------------------------------------------------------------------------------------
// Composition

void CScrDoc::EmptyCharacterCache() {
  // A cache state of 0 means not fetched, 1 fetched and -1 failed (see Character). Clearing
  // m_cacheLink makes the next BeginFetch treat its link as a new one.
  for (auto& c : m_cache) c.state = 0;
  m_cacheLink.clear();
}

int CScrDoc::CachedCharacters() const {
  return int(std::count_if(m_cache.begin(), m_cache.end(), [](const CachedCharacter& c) { return c.state != 0; }));
}

void CScrDoc::BeginFetch() { BeginFetch(LinkPath(0)); }

void CScrDoc::BeginFetch(const std::string& link) {
  // A change of link empties the cache, so pixels from one character source never serve another.
  if (!PathEqualNoCase(link, m_cacheLink)) {
    for (auto& c : m_cache) c.state = 0;
    m_cacheLink = link;
  }
  // Only links with the .acg extension get a fetch document. For any other link every fetch fails
  // and Character() returns null.
  m_fetchDoc = ExtensionIs(link, ".acg") ? m_services.characterDocuments->FindCharacterDocument(link) : nullptr;
}

bool CScrDoc::FetchFromDocument(int c, uint8_t pixels[64]) {
  if (!m_fetchDoc) return false;
  // Rotation and 8-bit screens ask for 8-bit character pixels; 4-bit screens ask for 4-bit ones.
  const int kind = (m_rotation || m_bitMode == 3) ? kBankEightBit : kBankFourBit;
  return m_fetchDoc->CharacterPixelsByNumber(c, pixels, kind) != 0;
}

const uint8_t* CScrDoc::Character(int c) {
  if (c < 0 || c >= kCacheSlots) return nullptr;
  CachedCharacter& e = m_cache[size_t(c)];
  // Each slot is fetched at most once until the cache is emptied. A failure is remembered as -1
  // and not retried.
  if (e.state == 0) e.state = FetchFromDocument(c, e.pixels) ? 1 : -1;
  return e.state > 0 ? e.pixels : nullptr;
}

void CScrDoc::RefreshColorTable() {
  std::array<uint32_t, 256> colours{};
  const std::string palette = PalettePath();
  // With no palette path or a failed lookup, the whole table is filled with colour 0.
  if (palette.empty() || !m_services.palettes->PaletteColors(palette, colours)) colours.fill(0);
  for (size_t i = 0; i < 256; ++i) m_colorTable[i] = ColorRefToPixel(colours[i]);
}

void CScrDoc::ComposeAll() {
  BeginFetch();
  m_map.ComposeAll(ComposeMode(), *this);
  RefreshColorTable();
  // The cache is emptied after a full composition, so the next one fetches fresh pixels.
  EmptyCharacterCache();
}

// Unlike ComposeAll, this leaves the cache filled afterwards.
void CScrDoc::ComposeCells(const PixelRect& cells) {
  BeginFetch();
  m_map.Compose(cells, ComposeMode(), *this);
  RefreshColorTable();
}

void CScrDoc::ComposeFloating() {
  if (!m_float) return;
  BeginFetch();
  m_float->cells.ComposeAll(ComposeMode(), *this);
}

void CScrDoc::ComposePicture(CScrMap& picture) {
  BeginFetch();
  picture.ComposeAll(ComposeMode(), *this);
}

void CScrDoc::ComposePicture(CScrMap& picture, const std::string& characterPath) {
  BeginFetch(characterPath);
  picture.ComposeAll(ComposeMode(), *this);
  // Returning to the document's own link empties the cache again whenever characterPath named a
  // different source.
  BeginFetch();
}

// ---------------------------------------------------------------------------------------------
// Notifications

void CScrDoc::Notify(const PixelRect& cells) {
  if (cells.IsEmpty()) return;
  UpdateAllViews(nullptr, kScrHintCells, &cells);
}

void CScrDoc::NotifyAll(int hint) { UpdateAllViews(nullptr, hint); }

void CScrDoc::OnCharacterChanged(const std::string& path, int c) {
  if (!PathEqualNoCase(path, LinkPath(0))) return;
  // A screen-only (full 8-bit) document counts its characters one per cell.
  if (CCadDoc* chars = m_services.characterDocuments->FindCharacterDocument(path); chars && chars->IsFull8Bit()) c *= 2;
  int n;
  if (m_rotation) {
    // Rotation screens ignore character numbers over 511 and match cells through CharacterSlot
    // rather than through n.
    if (c > 511) return;
    n = (c / 2) & 255;
  } else {
    n = m_bitMode == 3 ? c / 2 : c;
  }
  const ScrComposeMode mode = ComposeMode();
  BeginFetch();
  // Take the character afresh: the cache may hold its old picture.
  if (c >= 0 && c < kCacheSlots) m_cache[size_t(c)].state = 0;
  auto matches = [&](const ScrCell& cell) {
    return m_rotation ? CScrMap::CharacterSlot(cell.character, mode) == c : cell.character == n;
  };
  // Each row's runs of matching cells are repainted on their own, so only the cells that show
  // the character are drawn again.
  std::vector<PixelRect> runs;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) {
      const ScrCell& shown = m_map.Cell(x, y).Shown(m_clearCode);
      if (!matches(shown)) continue;
      m_map.DrawCell(x, y, Character(CScrMap::CharacterSlot(shown.character, mode)), mode);
      // A matching cell extends the last run only when it lies on the same row directly to its
      // right. For example, matches at x = 2, 3 and 5 in one row give the runs 2-3 and 5-5.
      if (!runs.empty() && runs.back().y1 == y && runs.back().x2 == x - 1)
        runs.back().x2 = x;
      else
        runs.push_back(PixelRect(x, y, x, y));
    }
  PixelRect touched;
  if (m_float) {
    CScrMap& b = m_float->cells;
    bool any = false;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const ScrCell& shown = b.Cell(x, y).Shown(m_clearCode);
        if (!matches(shown)) continue;
        b.DrawCell(x, y, Character(CScrMap::CharacterSlot(shown.character, mode)), mode);
        any = true;
      }
    // The floating block is repainted in place, and its whole target is notified once if any of
    // its cells matched.
    if (any) touched.Union(m_float->target);
  }
  // Emptying the cache ensures the pixels just used are fetched again on the next draw.
  EmptyCharacterCache();
  for (const PixelRect& run : runs) Notify(run);
  if (!touched.IsEmpty()) Notify(touched);
}

void CScrDoc::OnCharacterDocumentClosed(const std::string& path) {
  // Only the two links matter here. ComposeFloating refills the cache after ComposeAll, so the
  // cache is emptied once more at the end.
  if (!PathEqualNoCase(path, LinkPath(0)) && !PathEqualNoCase(path, LinkPath(1))) return;
  EmptyCharacterCache();
  ComposeAll();
  ComposeFloating();
  EmptyCharacterCache();
  NotifyAll();
}

bool CScrDoc::UsesCharacterFile(const std::string& path) const {
  if (path.empty()) return false;
  return PathEqualNoCase(path, LinkPath(0)) || PathEqualNoCase(path, LinkPath(1));
}

bool CScrDoc::OnCharacterFileChanged(const std::string& path) {
  if (!UsesCharacterFile(path)) return false;
  EmptyCharacterCache();
  ComposeAll();
  ComposeFloating();
  EmptyCharacterCache();
  NotifyAll();
  return true;
}

void CScrDoc::OnCharacterFileRenamed(const std::string& oldPath, const std::string& newPath) {
  bool any = false;
  for (auto& link : m_link)
    if (!link.empty() && PathEqualNoCase(link, oldPath) && newPath.size() <= size_t(kMaxLinkLength)) {
      link = newPath;
      any = true;
    }
  if (any) EmptyCharacterCache();
}

bool CScrDoc::Participates(const std::string& path) const {
  IPreviewServices& preview = *m_services.preview;
  if (preview.IgnoreDocumentProperties()) {
    const int choice = preview.PreviewBankChoice();
    // Under ignored properties only the currently chosen preview bank counts, and only when that
    // choice is 0 or 1.
    return (choice == 0 || choice == 1) && PathEqualNoCase(path, preview.PreviewBankPath(choice));
  }
  return (!m_link[0].empty() && PathEqualNoCase(path, m_link[0])) ||
         (!m_link[1].empty() && PathEqualNoCase(path, m_link[1]));
}

bool CScrDoc::RenumberCell(ScrCell& cell, const std::vector<std::pair<int, int>>& pairs) const {
  // Old numbers are in 4-bit units, so b = 2 halves them for 8-bit and rotation screens. Bit 14 of
  // an entry toggles vflip, bit 13 toggles hflip, and the rest is the new number. For example,
  // pair (20, 0x4000|30) on an 8-bit screen turns a cell naming 10 into 15 with vflip toggled;
  // only the first matching pair applies.
  const int b = (m_rotation || m_bitMode == 3) ? 2 : 1;
  for (const auto& [oldNumber, newEntry] : pairs) {
    if (oldNumber / b != cell.character) continue;
    cell.character = uint16_t(((newEntry & ~0x6000) / b) & 0x3FF);
    if (newEntry & 0x4000) cell.vflip ^= 1;
    if (newEntry & 0x2000) cell.hflip ^= 1;
    return true;
  }
  return false;
}

bool CScrDoc::RenumberCharacters(const std::string& path, const std::vector<int>& oldNumbers,
                                 const std::vector<int>& newEntries) {
  std::vector<std::pair<int, int>> pairs;
  // Pairs are formed only up to the shorter of the two lists.
  for (size_t i = 0; i < oldNumbers.size() && i < newEntries.size(); ++i)
    pairs.push_back({oldNumbers[i], newEntries[i]});
  return RenumberCharacters(path, pairs);
}

bool CScrDoc::RenumberCharacters(const std::string& path, const std::vector<std::pair<int, int>>& pairs) {
  if (!Participates(path)) return false;
  // The clear code is always renumbered, whatever the renumbering setting.
  const bool clearChanged = RenumberCell(m_clearCode, pairs);
  // When RelatedRenumbering() is 0, the non-clear cells of the map and floating block are
  // renumbered as one undo step. Otherwise only the clear code may change, and if it did not,
  // nothing is redrawn.
  if (m_services.settings->RelatedRenumbering() == 0) {
    for (auto& cell : m_map.Cells())
      if (!cell.clear) RenumberCell(cell, pairs);
    if (m_float)
      for (auto& cell : m_float->cells.Cells())
        if (!cell.clear) RenumberCell(cell, pairs);
    m_history.MarkChanged(m_map.Bounds());
    TakeUndo(1);
  } else if (!clearChanged) {
    return true;
  }
  ComposeAll();
  ComposeFloating();
  EmptyCharacterCache();
  NotifyAll();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Undo

ScrUndoBlock CScrDoc::PackFloating() const {
  ScrUndoBlock b;
  if (!m_float) return b;
  b.width = m_float->Width();
  b.height = m_float->Height();
  for (const ScrCell& c : m_float->cells.Cells()) {
    b.cells.push_back(PackCell(c, m_clearCode));
    // Priorities are kept in their own list beside the packed cells.
    b.priorities.push_back(c.priority);
  }
  b.unchanged = m_float->unchanged;
  b.target = m_float->target;
  b.source = m_float->source;
  return b;
}

void CScrDoc::UnpackFloating(const ScrUndoBlock& b) {
  m_float = std::make_unique<ScrFloatingBlock>();
  m_float->cells.Create(b.width, b.height);
  auto& cells = m_float->cells.Cells();
  // If a list is shorter than the block, the remaining cells keep their default values.
  for (size_t i = 0; i < cells.size() && i < b.cells.size(); ++i) {
    cells[i] = UnpackCell(b.cells[i]);
    if (i < b.priorities.size()) cells[i].priority = b.priorities[i];
  }
  m_float->unchanged = b.unchanged;
  m_float->target = b.target;
  m_float->source = b.source;
  ComposeFloating();
}

void CScrDoc::TakeUndo(int mark, const ScrUndoBlock* block) {
  ScrUndoBlock current;
  // Without a block passed in, the current floating block is packed into the step, so undo brings
  // it back as it is now.
  if (!block && m_float) {
    current = PackFloating();
    block = &current;
  }
  // The modified flag from before this step is recorded so that undoing can restore it.
  const bool before = IsModified();
  // A negative mark chooses for itself: 0 while the floating block is an unchanged lift, otherwise
  // 1. A mark of 0 leaves the modified flag as it is.
  if (mark < 0) mark = (m_float && m_float->unchanged) ? 0 : 1;
  m_history.Take(m_map, m_clearCode, before, block);
  // Any recorded step ends the current run of moves in MoveFloating.
  m_arrowRecorded = false;
  if (mark) SetModifiedFlag(true);
}

void CScrDoc::ApplyRecord(const ScrUndoRecord& r) {
  const bool resized = r.mapWidth != Width() || r.mapHeight != Height();
  if (resized) m_map.Resize(r.mapWidth, r.mapHeight);
  size_t i = 0;
  // Region cells are written row by row in record order. Cells outside the map are skipped but
  // still counted, so the following cells keep their place.
  if (!r.region.IsEmpty())
    for (int y = r.region.y1; y <= r.region.y2; ++y)
      for (int x = r.region.x1; x <= r.region.x2; ++x, ++i)
        if (i < r.cells.size() && m_map.Contains(x, y)) m_map.Cell(x, y) = UnpackCell(r.cells[i]);
  if (r.hasBlock) {
    UnpackFloating(r.block);
  } else {
    m_float.reset();
  }
  m_arrowRecorded = false;
  SetModifiedFlag(r.modified);
  m_history.Rebase(m_map);
  // After a resize the whole map is recomposed and sent to the preview; otherwise only the region
  // is.
  if (resized) {
    ComposeAll();
    NotifyAll(kScrHintSizeChanged);
  } else {
    ComposeCells(r.region);
  }
  SendLiveUpdate(resized ? m_map.Bounds() : r.region);
  NotifyAll();
}

bool CScrDoc::Undo() {
  if (!m_history.CanUndo()) return false;
  ScrUndoRecord r = m_history.PopUndo();
  ScrUndoBlock block = PackFloating();
  const bool sameSize = r.mapWidth == Width() && r.mapHeight == Height();
  // The current state of the same region (the whole map when the sizes differ) goes to redo before
  // the record is applied, so Redo can return here.
  m_history.PushRedo(CScrUndoHistory::Capture(m_map, m_clearCode, sameSize ? r.region : m_map.Bounds(), IsModified(),
                                              m_float ? &block : nullptr));
  ApplyRecord(r);
  return true;
}

bool CScrDoc::Redo() {
  if (!m_history.CanRedo()) return false;
  ScrUndoRecord r = m_history.PopRedo();
  ScrUndoBlock block = PackFloating();
  const bool sameSize = r.mapWidth == Width() && r.mapHeight == Height();
  // Mirrors Undo: the present state is pushed to undo before the redo record is applied.
  m_history.PushUndo(CScrUndoHistory::Capture(m_map, m_clearCode, sameSize ? r.region : m_map.Bounds(), IsModified(),
                                              m_float ? &block : nullptr));
  ApplyRecord(r);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The floating block

void CScrDoc::ClearCells(const PixelRect& cells) {
  // This marks cells as changed but takes no undo step; callers take it afterwards.
  const PixelRect r = ClipToMap(cells);
  if (r.IsEmpty()) return;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) m_map.Cell(x, y) = ScrCell::Cleared();
  m_history.MarkChanged(r);
  ComposeCells(r);
}

void CScrDoc::Lift(PixelRect cells) {
  const PixelRect r = ClipToMap(cells.Normalized());
  if (r.IsEmpty()) return;
  if (m_float) CommitFloating();
  // The state before lifting is recorded without marking the document modified.
  TakeUndo(0);
  m_float = std::make_unique<ScrFloatingBlock>();
  m_float->cells.Create(r.Width(), r.Height());
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) m_float->cells.Cell(x - r.x1, y - r.y1) = m_map.Cell(x, y);
  m_float->target = m_float->source = r;
  // The lifted cells stay in the map; the block is only marked unchanged, with target equal to
  // source, until it moves.
  m_float->unchanged = true;
  ComposeFloating();
  Notify(r);
}

void CScrDoc::CommitFloating() {
  if (!m_float) return;
  const PixelRect target = m_float->target;
  // An unchanged block's cells are still in the map, so committing it only drops the block.
  if (m_float->unchanged) {
    TakeUndo();
    m_float.reset();
    Notify(target);
    return;
  }
  const PixelRect r = ClipToMap(target);
  if (!r.IsEmpty()) {
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) m_map.Cell(x, y) = m_float->TileAt(x, y);
    m_history.MarkChanged(r);
    ComposeCells(r);
  }
  EmptyCharacterCache();
  // TakeUndo runs while m_float still exists, so the step records the block and undoing brings it
  // back floating.
  TakeUndo(1);
  m_float.reset();
  SendLiveUpdate(r);
  Notify(target);
}

void CScrDoc::DiscardFloating() {
  if (!m_float) return;
  const PixelRect target = m_float->target;
  m_float.reset();
  m_beingDragged = false;
  Notify(target);
}

void CScrDoc::DeleteFloating() {
  if (!m_float) return;
  // One undo step brings the block and the cells under it back.
  const ScrUndoBlock before = PackFloating();
  const PixelRect target = m_float->target, source = m_float->source;
  const bool cut = m_float->unchanged;
  // Only a block still marked unchanged has its source cells cleared.
  if (cut) ClearCells(source);
  TakeUndo(cut ? 1 : 0, &before);
  m_float.reset();
  if (cut) SendLiveUpdate(source);
  Notify(UnionOf(target, source));
}

bool CScrDoc::MoveFloating(int dx, int dy) {
  if (!m_float || (dx == 0 && dy == 0)) return false;
  PixelRect t = m_float->target;
  // A move that would take any edge off the map is refused.
  if ((dx < 0 && t.x1 + dx < 0) || (dy < 0 && t.y1 + dy < 0) || (dx > 0 && t.x2 + dx > Width() - 1) ||
      (dy > 0 && t.y2 + dy > Height() - 1))
    return false;
  PixelRect touched = t;
  // Only the first move since the last recorded step takes an undo step, so a run of moves undoes
  // as one step.
  if (!m_arrowRecorded) {
    const ScrUndoBlock before = PackFloating();
    // A freshly lifted block is cut out of the map when it first moves.
    if (m_float->unchanged) {
      ClearCells(m_float->source);
      touched.Union(m_float->source);
    }
    TakeUndo(1, &before);
    m_arrowRecorded = true;
  }
  t.x1 += dx;
  t.x2 += dx;
  t.y1 += dy;
  t.y2 += dy;
  m_float->target = t;
  m_float->unchanged = false;
  SetModifiedFlag(true);
  touched.Union(t);
  SendLiveUpdate(touched);
  Notify(touched);
  return true;
}

void CScrDoc::BeginResize() {
  if (!m_float) return;
  TakeUndo();
}

void CScrDoc::ResizeFloating(int handle, CPoint cell) {
  if (!m_float) return;
  PixelRect t = m_float->target;
  const PixelRect old = t;
  // Handles 0-3 are the corners (top-left, top-right, bottom-right, bottom-left) and 4-7 the edges
  // (top, right, bottom, left).
  const bool left = handle == 0 || handle == 3 || handle == 7;
  const bool right = handle == 1 || handle == 2 || handle == 5;
  const bool top = handle == 0 || handle == 1 || handle == 4;
  const bool bottom = handle == 2 || handle == 3 || handle == 6;
  // An edge cannot pass its opposite edge, so dragging the left edge past x2 leaves a block one
  // column wide. No undo is taken here; BeginResize takes it before a resize starts.
  if (left) t.x1 = std::min(cell.x, t.x2);
  if (right) t.x2 = std::max(cell.x, t.x1);
  if (top) t.y1 = std::min(cell.y, t.y2);
  if (bottom) t.y2 = std::max(cell.y, t.y1);
  if (t == old) return;
  m_float->target = t;
  m_float->unchanged = false;
  Notify(UnionOf(old, t));
}

void CScrDoc::FlipFloating(bool vertical) {
  if (!m_float) return;
  TakeUndo();
  CScrMap& b = m_float->cells;
  const int w = b.Width(), h = b.Height();
  if (vertical) {
    // Rows are swapped pairwise, and a middle row of odd height stays in place.
    for (int j = 0; j < h / 2; ++j)
      for (int x = 0; x < w; ++x) std::swap(b.Cell(x, j), b.Cell(x, h - 1 - j));
  } else {
    for (int j = 0; j < w / 2; ++j)
      for (int y = 0; y < h; ++y) std::swap(b.Cell(j, y), b.Cell(w - 1 - j, y));
  }
  // Each cell's flip bit is toggled too, so the characters flip as well as their order.
  for (auto& c : b.Cells()) (vertical ? c.vflip : c.hflip) ^= 1;
  m_float->unchanged = false;
  ComposeFloating();
  SendLiveUpdate(m_float->target);
  Notify(m_float->target);
}

void CScrDoc::SetFloatingPalette(int palette) {
  if (!m_float) return;
  TakeUndo();
  for (auto& c : m_float->cells.Cells()) c.palette = uint8_t(palette & 15);
  m_float->unchanged = false;
  ComposeFloating();
  SendLiveUpdate(m_float->target);
  Notify(m_float->target);
}

void CScrDoc::SetFloatingPriority(int priority) {
  if (!m_float) return;
  // No undo step, modified flag, redraw or live update follows.
  for (auto& c : m_float->cells.Cells()) c.priority = int16_t(priority);
}

void CScrDoc::SelectAll() {
  CommitFloating();
  Lift(m_map.Bounds());
}

bool CScrDoc::CopyFloating(CDataObject& data) const { return FillBlockData(data, nullptr); }

bool CScrDoc::CopyFloatingForDrag(CDataObject& data, CPoint grab) const { return FillBlockData(data, &grab); }

bool CScrDoc::FillBlockData(CDataObject& data, const CPoint* grab) const {
  if (!m_float) return false;
  const CScrMap& cells = m_float->cells;
  const int w = cells.Width(), h = cells.Height();
  const bool eightBit = m_rotation || m_bitMode == 3;
  ScrBlock block;
  block.width = w;
  block.height = h;
  block.path0 = LinkPath(0);
  block.path1 = LinkPath(1);
  block.records.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const ScrCell& c = cells.Cell(x, y);
      const ScrCell& s = c.Shown(m_clearCode);
      ScrBlockRecord& r = block.records[size_t(y) * size_t(w) + size_t(x)];
      // 8-bit numbers are doubled into 4-bit units and tagged bit mode 3; CellsFromBlock halves
      // them again.
      r.character = uint16_t(eightBit ? s.character * 2 : s.character);
      r.bitMode = uint16_t(eightBit ? 3 : 2);
      r.priority = c.priority;
      r.palette = s.palette;
      r.hflip = s.hflip;
      r.vflip = s.vflip;
      // A clear cell stores the clear code's character and palette along with its own clear flag.
      r.clear = c.clear;
    }
  data.SetData(kFormatScrData, EncodeScrBlock(block));
  CadRect rect;
  // A copy has no grab point: the block's own corner.
  if (grab) {
    // The rect holds the pixel offset of the block's corner from the grab point. A plain copy
    // leaves it at the default.
    rect.x = m_float->target.x1 * 8 - grab->x;
    rect.y = m_float->target.y1 * 8 - grab->y;
  }
  // Width and height are the last pixel index, so a 3x2 block gives 23 and 15.
  rect.width = w * 8 - 1;
  rect.height = h * 8 - 1;
  rect.flag = 1;
  data.SetData(kFormatCadRect, EncodeCadRect(rect));
  // The block's picture in the character formats.
  CCharCanvas picture;
  // The picture is 8 bits per pixel with all 256 entries of the current colour table.
  if (picture.Create(w * 8, h * 8, 1, 8, 256)) {
    for (int y = 0; y < h * 8; ++y)
      for (int x = 0; x < w * 8; ++x) picture.SetPixelRaw(x, y, cells.ImagePixel(x, y));
    for (int i = 0; i < 256; ++i) picture.SetColor(i, m_colorTable[size_t(i)]);
    picture.CopyToDataObject(data, PixelRect(0, 0, w * 8 - 1, h * 8 - 1));
  }
  return true;
}

bool CScrDoc::Cut(CDataObject& data) {
  if (!CopyFloating(data)) return false;
  DeleteFloating();
  return true;
}

bool CScrDoc::ReadBlock(const CDataObject& data, ScrBlock& block, bool& onlyData) {
  // The full block format is preferred over the data-only format.
  if (const Bytes* b = data.GetData(kFormatScrData)) {
    onlyData = false;
    return DecodeScrBlock(*b, block);
  }
  if (const Bytes* b = data.GetData(kFormatScrOnlyData)) {
    onlyData = true;
    return DecodeScrBlock(*b, block);
  }
  return false;
}

std::vector<ScrCell> CScrDoc::CellsFromBlock(const ScrBlock& block, bool onlyData) const {
  const bool eightBit = m_rotation || m_bitMode == 3;
  std::vector<ScrCell> cells(block.records.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const ScrBlockRecord& r = block.records[i];
    ScrCell& c = cells[i];
    int number = r.character;
    // Numbers are halved only when both the screen and the record are 8-bit and the block is not
    // data-only. For example, record 40 with bit mode 3 names 20 on an 8-bit screen but stays 40
    // on a 4-bit one.
    if (eightBit && r.bitMode == 3 && !onlyData) number /= 2;
    c.character = uint16_t(number & 0x3FF);
    c.palette = uint8_t(r.palette & 15);
    c.hflip = r.hflip;
    c.vflip = r.vflip;
    c.clear = r.clear;
    c.priority = r.priority;
  }
  return cells;
}

bool CScrDoc::PasteBlock(const CDataObject& data, CPoint cell, BlockOrigin origin) {
  ScrBlock block;
  bool onlyData = false;
  if (!ReadBlock(data, block, onlyData)) return false;
  const bool own = origin == BlockOrigin::OwnDragMove || origin == BlockOrigin::OwnDragCopy;
  bool committed = false;
  if (m_float) {
    // For a drag-move within this document, an unchanged block is deleted (clearing its source),
    // while a moved block is dropped after an undo step.
    if (origin == BlockOrigin::OwnDragMove) {
      if (m_float->unchanged) {
        DeleteFloating();
      } else {
        // The moved block leaves its place: one undo step puts it back.
        TakeUndo(0);
        DiscardFloating();
      }
    } else {
      CommitFloating();
      committed = true;
    }
  }
  const int screenMode = (m_rotation || m_bitMode == 3) ? 3 : 2;
  // Cancelling here returns false after any earlier block has already been committed or dropped.
  if (std::any_of(block.records.begin(), block.records.end(),
                  [&](const ScrBlockRecord& r) { return r.bitMode != screenMode; }) &&
      ShowMessage(kMsgBitModeMixed, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return false;
  // The block's link replaces this screen's link 0 when they differ, and the map is redrawn with
  // it.
  if (!PathEqualNoCase(block.path0, LinkPath(0))) {
    SetLinkPath(0, block.path0);
    ComposeAll();
    NotifyAll();
  }
  // An undo step is taken only if none was taken above while committing, and not for a drag from
  // this document.
  if (!committed && !own) TakeUndo(1);
  // A block placed far outside lands on the map's edge, at least one column and row still on
  // the map, so it can be seen and moved back.
  cell.x = std::clamp(cell.x, 1 - block.width, std::max(m_map.Width(), 1) - 1);
  // For example, a block 4 rows high on a 32-row map gets y between -3 and 31.
  cell.y = std::clamp(cell.y, 1 - block.height, std::max(m_map.Height(), 1) - 1);
  m_float = std::make_unique<ScrFloatingBlock>();
  m_float->cells.Create(block.width, block.height);
  m_float->cells.Cells() = CellsFromBlock(block, onlyData);
  m_float->target = PixelRect(cell.x, cell.y, cell.x + block.width - 1, cell.y + block.height - 1);
  m_float->source = m_float->target;
  m_float->unchanged = false;
  ComposeFloating();
  SetModifiedFlag(true);
  SendLiveUpdate(m_float->target);
  EmptyCharacterCache();
  Notify(m_float->target);
  return true;
}

bool CScrDoc::DropBlock(const CDataObject& data, CPoint mapPixel, bool move) {
  CadRect rect;
  const Bytes* r = data.GetData(kFormatCadRect);
  if (!r || !DecodeCadRect(*r, rect)) return false;
  // Summed wide: the offsets come from outside. PasteBlock holds the cell to the map's edge.
  auto toCell = [](int64_t pixel, int64_t offset) {
    const int64_t v = std::clamp<int64_t>(pixel + offset, -(int64_t(1) << 24), int64_t(1) << 24);
    // For example, pixel 3 with offset -20 gives -17, which floors to cell -3.
    return FloorDiv(int(v), 8);
  };
  const CPoint cell(toCell(mapPixel.x, rect.x), toCell(mapPixel.y, rect.y));
  BlockOrigin origin = BlockOrigin::Drop;
  // The drop counts as this document's own drag only while it started a drag and still has its
  // block.
  if (m_beingDragged && m_float) origin = move ? BlockOrigin::OwnDragMove : BlockOrigin::OwnDragCopy;
  m_beingDragged = false;
  return PasteBlock(data, cell, origin);
}

// ---------------------------------------------------------------------------------------------
// Tools

void CScrDoc::SetPaletteOfRect(PixelRect cells, int palette) {
  const PixelRect r = ClipToMap(cells.Normalized());
  if (r.IsEmpty()) return;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) m_map.Cell(x, y).palette = uint8_t(palette & 15);
  // Marked before TakeUndo so the step covers exactly this rect.
  m_history.MarkChanged(r);
  TakeUndo(1);
  ComposeCells(r);
  SendLiveUpdate(r);
  Notify(r);
}

bool CScrDoc::StampPattern(const Bytes& bytes, bool onlyData, CScrMap& pattern) const {
  ScrBlock block;
  if (bytes.empty() || !DecodeScrBlock(bytes, block)) return false;
  pattern.Create(block.width, block.height);
  pattern.Cells() = CellsFromBlock(block, onlyData);
  return true;
}

bool CScrDoc::ToolAction(const ScrStroke& stroke) {
  switch (stroke.action) {
    case ScrToolAction::kPaletteRect: SetPaletteOfRect(stroke.cells, stroke.palette); return true;
    case ScrToolAction::kStamp: return StampRect(stroke.cells, stroke.stampPattern, stroke.stampOnlyData);
  }
  return false;
}

bool CScrDoc::StampRect(PixelRect cells, const Bytes& patternBytes, bool onlyData) {
  CScrMap pattern;
  if (!StampPattern(patternBytes, onlyData, pattern)) return false;
  cells = cells.Normalized();
  const PixelRect r = ClipToMap(cells);
  if (r.IsEmpty()) return false;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x)
      m_map.Cell(x, y) = pattern.Cell(PositiveMod(x - cells.x1, pattern.Width()),
                                      PositiveMod(y - cells.y1, pattern.Height()));
  ComposeCells(r);
  EmptyCharacterCache();
  m_history.MarkChanged(r);
  TakeUndo(1);
  SendLiveUpdate(r);
  Notify(r);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Preview

void CScrDoc::WritePreviewMap(Bytes& out) const {
  out.clear();
  // Only the map is encoded; a floating block is not included, unlike in PreviewEntry.
  EncodeScreenMap(m_map.Cells(), Width(), Height(), m_rotation, m_clearCode, out);
}

uint16_t CScrDoc::PreviewEntry(int x, int y) const {
  const ScrCell* cell = &m_map.Cell(x, y);
  if (m_float) {
    const PixelRect& t = m_float->target;
    // Inside the floating block's target, its cells replace the map's.
    if (x >= t.x1 && x <= t.x2 && y >= t.y1 && y <= t.y2) cell = &m_float->TileAt(x, y);
  }
  // Rotation entries are the low byte of the shown character.
  if (m_rotation) return uint16_t(cell->Shown(m_clearCode).character & 0xFF);
  return HardwareEntry(*cell, m_clearCode);
}

std::vector<Bytes> CScrDoc::BuildLiveUpdate(const PixelRect& cells, uint32_t mask) const {
  return BuildScreenLiveUpdate(Width(), Height(), m_rotation, cells, mask,
                               [this](int x, int y) { return PreviewEntry(x, y); });
}

void CScrDoc::SendLiveUpdate(const PixelRect& cells) {
  // Nothing is sent for an empty rect, an untitled document, or when no preview slot shows this
  // path.
  if (cells.IsEmpty() || GetPathName().empty()) return;
  IPreviewServices& preview = *m_services.preview;
  const uint32_t mask = preview.PreviewScreenMask(GetPathName());
  if (mask == 0) return;
  for (const Bytes& packet : BuildLiveUpdate(cells, mask)) preview.SendLiveUpdate(packet);
}

int CScrDoc::PreviewBlockCount() const {
  // A block holds 32x32 cells, and rotation screens halve the count, with a minimum of 1. For
  // example, 64x64 gives 4 blocks as text and 2 with rotation, and a 32x32 rotation screen gives
  // 1.
  int blocks = (Width() / 32) * (Height() / 32);
  if (m_rotation) blocks /= 2;
  return std::max(blocks, 1);
}

// ---------------------------------------------------------------------------------------------
// Properties

bool CScrDoc::EditProperties() {
  CScrPropertyDlg dlg;
  dlg.Load(GetPathName(), LinkPath(0), m_services.characterDocuments->CharacterDocumentPaths(), m_clearCode, Width(),
           Height(), m_rotation, m_bitMode);
  if (Platform().RunDialog(dlg) != IDOK) return false;
  ApplyProperties(dlg);
  return true;
}

void CScrDoc::ApplyProperties(const CScrPropertyDlg& dlg) {
  SetLinkPath(0, dlg.LinkPath());
  m_clearCode = dlg.ClearCode();
  const bool rotation = dlg.rotation != 0;
  // Rotation always forces bit mode 3.
  const int bitMode = rotation ? 3 : dlg.BitModeValue();
  const int w = dlg.Width(), h = dlg.Height();
  // The map is resized only when the new modes are allowed at the new size.
  if (IsAllowedScreenMode(w, h, rotation, bitMode) && (w != Width() || h != Height())) {
    m_history.MarkChanged(m_map.Bounds());
    TakeUndo(1);
    Resize(w, h);
  }
  // The modes are applied only if they are allowed at the size the map now has; otherwise the old
  // modes stay.
  if (IsAllowedScreenMode(Width(), Height(), rotation, bitMode)) {
    m_rotation = rotation;
    m_bitMode = bitMode;
  }
  EmptyCharacterCache();
  ComposeAll();
  ComposeFloating();
  EmptyCharacterCache();
  SetModifiedFlag(true);
  NotifyAll();
}

// ---------------------------------------------------------------------------------------------
// Helpers

int CScrDoc::EffectiveTool(int t, bool hasSelection) {
  // With a selection, only zoom, hand and stamp remain; every other tool shows as mark. Unknown
  // tools also map to mark.
  if (hasSelection && t != kToolZoom && t != kToolHand && t != kToolStamp) return kToolMark;
  switch (t) {
    case kToolMark:
    case kToolZoom:
    case kToolPalette:
    case kToolHand:
    case kToolStamp: return t;
    default: return kToolMark;
  }
}

void CScrDoc::UpdateToolCommand(CCmdUI& ui, int currentTool, bool hasSelection) {
  const int id = ui.Id();
  ui.Enable(id == kToolMark || id == kToolZoom || id == kToolPalette || id == kToolHand || id == kToolStamp);
  ui.SetCheck(id == EffectiveTool(currentTool, hasSelection));
}

std::string CScrDoc::FrameTitle(const std::string& path, int bitMode, bool modified) {
  const std::string name = path.empty() ? std::string("無題") : PathFileName(path);
  // Bit mode 2 shows as 4bit and any other mode as 8bit, with a fixed placeholder name for an
  // untitled screen. For example ("a/b.asc", 3, true) gives "[8bit] Screen[b.asc *]".
  return Format("[%dbit] Screen[%s", bitMode == 2 ? 4 : 8, name.c_str()) + (modified ? " *]" : "]");
}

}  // namespace zq
