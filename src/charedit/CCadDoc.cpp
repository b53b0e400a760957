/*
 * Holds one character document: a working bank, a snapshot bank holding the bank as of the last
 * checkpoint, a floating selection and an undo history. New documents, loads and imports all build
 * a fresh bank and hand it to TakeBank, which resets every piece of editing state. Edits mark
 * dirty cells. Checkpoint turns the snapshot's copy of those cells, together with the selection
 * state captured at the same moment, into an undo step, then copies the bank into the snapshot
 * again. Selection commands mostly run CheckpointPending, Checkpoint, PutBack, the change and
 * LiftAndDraw in that order, and other windows learn of changes through view hints, character
 * events and UpdateLivePreview.
 */
#include "charedit/CCadDoc.h"

#include <functional>

#include <algorithm>
#include <cstring>

#include "chardata/AcgFile.h"
#include "chardata/AcgTrailer.h"
#include "chardata/BitmapImport.h"
#include "chardata/CCharCondenser.h"
#include "chardata/CCharPainter.h"
#include "chardata/CEightBySixteenLayout.h"
#include "chardata/CLivePacketBuilder.h"
#include "chardata/CgxFile.h"
#include "chardata/CgxImport.h"
#include "chardata/CharacterFile.h"
#include "charedit/CNewCharacterDlg.h"
#include "charedit/CPropertyDlg.h"
#include "charedit/CRotateAngleDlg.h"
#include "charedit/CadCommands.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/ClipboardCommand.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "palette/CDclTypeDoc.h"

namespace zq {
namespace {

// Counts the documents made in this process; each constructor takes the next value, which ties the
// reorder clipboard format to its document.
int g_lastDocumentNumber = 0;

// Rounds toward minus infinity, unlike /: -1 gives -1, -8 gives -1 and -9 gives -2, so a pixel
// just left of the bank lands in cell -1, not 0.
int FloorDiv8(int v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

// The cells a rectangle of bank pixels touches.
PixelRect CellsOf(const PixelRect& px) {
  // For example, pixels (7, 0)-(8, 15) touch cells (0, 0)-(1, 1).
  return PixelRect(FloorDiv8(px.x1), FloorDiv8(px.y1), FloorDiv8(px.x2), FloorDiv8(px.y2));
}

// 32 cells of 8 pixels make 256 pixels each way.
PixelRect BankPixels() { return PixelRect(0, 0, 255, 255); }

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r(std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2));
  // Disjoint rectangles give the default empty rectangle rather than one with crossed corners.
  return r.IsEmpty() ? PixelRect() : r;
}

}  // namespace

CCadDoc::CCadDoc(const CadServices& services)
    : m_services(services),
      m_bank(std::make_unique<CCharBank>()),
      m_snapshot(std::make_unique<CCharBank>()),
      m_number(++g_lastDocumentNumber) {}

// The document set's listeners are told that this document is gone.
CCadDoc::~CCadDoc() { m_services.documents->DocumentSetChanged(); }

// ---------------------------------------------------------------------------------------------
// Files

void CCadDoc::CopyToSnapshot() { m_bank->CopyCharacters(*m_snapshot, CPoint(0, 0)); }

// TakeBank calls this before a new bank replaces the old one; it clears history, selection,
// rotation preview, drag, the 8 x 16 mode and the pending-change state.
void CCadDoc::ResetState() {
  m_history.Clear();
  m_floating.Forget();
  m_unrotated.reset();
  m_rotationPreview = false;
  m_dragRunning = false;
  m_dragSourceView = nullptr;
  m_changed = false;
  m_eightBySixteen = false;
  m_lastSelectionCells.clear();
  m_snapState.reset();
  m_lastStepIsSnapshot = false;
}

bool CCadDoc::CreateNew(int kind) {
  auto bank = std::make_unique<CCharBank>();
  // The bank is built before anything in the document changes, so a failure leaves the document as
  // it was.
  if (!bank->CreateBank(32, 32, 8, kind)) return false;
  if (!TakeBank(std::move(bank), kind, m_services.palettes->CurrentPalettePath())) return false;
  m_services.documents->DocumentSetChanged();
  return true;
}

bool CCadDoc::TakeBank(std::unique_ptr<CCharBank> bank, int kind, const std::string& related) {
  auto snapshot = std::make_unique<CCharBank>();
  // The snapshot bank is made before ResetState, so a failed allocation leaves the document
  // untouched.
  if (!snapshot->CreateBank(32, 32, 8, kind)) return false;
  ResetState();
  m_bank = std::move(bank);
  m_snapshot = std::move(snapshot);
  m_kind = kind;
  // Only kind 6 documents number their characters as full 8-bit.
  m_full8Bit = kind == kBankFullEightBit;
  m_hasData = true;
  // The saved and current links start equal, so SaveModified asks about the palette only after the
  // link changes.
  m_relatedPalette = m_savedRelatedPalette = related;
  ApplyPalette();
  CopyToSnapshot();
  // The snapshot bank and snapshot state are taken last, from the bank as loaded with no
  // selection.
  TakeSnapshotState();
  return true;
}

void CCadDoc::TakeImportedName(const std::string& source) {
  // The document takes an ".acg" name beside the source and counts as modified.
  SetPathName(ImportedDocumentPath(source));
  SetModifiedFlag(true);
  UpdateAllViews(nullptr, kHintTitle);
}

bool CCadDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  CNewCharacterDlg dlg;
  if (Platform().RunDialog(dlg) != IDOK) return false;
  if (!CreateNew(dlg.SelectedKind())) return false;
  // A new document is named but has no folder and no file yet.
  const int number = m_services.documents->NextNewDocumentNumber(IDocumentEvents::kNewCharacter);
  // The number comes from a counter the document set keeps for new character documents.
  std::string name = Format("ZQ-ZTR-CAD%d.ACG", number);
  SetPathName(name, false);
  return true;
}

bool CCadDoc::LoadInto(const std::string& path, std::unique_ptr<CCharBank>& bank, int& kind, std::string& related) {
  Bytes probe;
  // The whole file is read once here for its trailer; LoadCharacterFile then reads it again
  // through the format's own reader.
  if (!ReadDocumentFile(path, probe)) return false;
  bank = std::make_unique<CCharBank>();
  kind = LoadCharacterFile(*bank, path);
  // Only kinds 2, 3 and 6 make a document; a failed load gives 0 and is refused here.
  if (kind != kBankFourBit && kind != kBankEightBit && kind != kBankFullEightBit) return false;
  std::string link;
  int version = 0;
  // A stored link is resolved against the file's own path; a file without a link takes the current
  // palette.
  if (ExtensionIs(path, ".acg") && ReadAcgTrailer(probe, link, version) && !link.empty())
    related = ResolveStoredPath(path, link);
  else if (ExtensionIs(path, ".cgx") && ReadCgxTrailer(probe, link) && !link.empty())
    related = ResolveStoredPath(path, link);
  else
    related = m_services.palettes->CurrentPalettePath();
  return true;
}

bool CCadDoc::OnOpenDocument(const std::string& path) {
  if (!ReplaceFromFile(path)) return false;
  // Only a successful load marks the document as having a file.
  SetHasFile(true);
  return true;
}

bool CCadDoc::ReplaceFromFile(const std::string& path) {
  std::unique_ptr<CCharBank> bank;
  int kind = 0;
  std::string related;
  if (!LoadInto(path, bank, kind, related)) return false;
  if (!TakeBank(std::move(bank), kind, related)) return false;
  // Opening and TryAgain both come through here; the loaded state counts as unmodified.
  SetModifiedFlag(false);
  return true;
}

bool CCadDoc::ImportCharacters(const std::string& path) {
  auto bank = std::make_unique<CCharBank>();
  // Unlike opening, a stored palette link is ignored: the import takes the current palette.
  int kind = LoadCharacterFile(*bank, path);
  if (kind != kBankFourBit && kind != kBankEightBit && kind != kBankFullEightBit) return false;
  if (!TakeBank(std::move(bank), kind, m_services.palettes->CurrentPalettePath())) return false;
  TakeImportedName(path);
  return true;
}

bool CCadDoc::ImportBitmap(const std::string& path, bool colours, bool wrap, bool full) {
  IPaletteServices& palettes = *m_services.palettes;
  auto bank = std::make_unique<CCharBank>();
  PaletteSet list;
  // With colours, list receives the bitmap's colours; full gives kind 6, otherwise kind 3.
  int kind = ImportBitmapFile(*bank, path, colours, wrap, full ? kBankFullEightBit : kBankEightBit,
                              colours ? list.entries.data() : nullptr);
  if (kind != kBankFourBit && kind != kBankEightBit && kind != kBankFullEightBit) return false;
  // The bitmap's colours go into the current palette, without an undo step of its own.
  if (colours)
    if (CDclTypeDoc* palette = palettes.CurrentPaletteDocument()) palette->SetColors(list);
  // TakeBank's ApplyPalette reads the current palette document, which SetColors has just changed
  // when colours is set.
  if (!TakeBank(std::move(bank), kind, palettes.CurrentPalettePath())) return false;
  TakeImportedName(path);
  return true;
}

CCharBank* CCadDoc::BankForFile(std::unique_ptr<CCharBank>& copy) {
  // In 8 x 16 mode the bank is shown rearranged, so files get a copy in the console's order; that
  // copy lives in `copy`, which must outlive the returned pointer.
  if (!m_eightBySixteen) return m_bank.get();
  copy = CEightBySixteenLayout::ConsoleCopy(*m_bank);
  return copy.get();
}

bool CCadDoc::SaveBankAs(const std::string& path) {
  std::unique_ptr<CCharBank> copy;
  CCharBank* bank = BankForFile(copy);
  // A failed copy gives a null bank and false.
  return bank && SaveCharacterFile(*bank, path);
}

bool CCadDoc::EncodeFile(const std::string& path, Bytes& out) {
  out.clear();
  // Only ".acg" output is encoded here, together with the related-palette trailer; any other
  // extension gives false and an empty out.
  if (!ExtensionIs(path, ".acg")) return false;
  std::unique_ptr<CCharBank> copy;
  CCharBank* bank = BankForFile(copy);
  if (!bank || !EncodeAcgFile(*bank, out)) return false;
  if (!AppendAcgTrailer(out, path, m_relatedPalette)) {
    ShowMessage(Format("%s\n\nThe related palette path is too long to be stored.", path.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

bool CCadDoc::OnSaveDocument(const std::string& path) {
  // m_lastSave becomes true only when the whole save succeeds; SaveModified reads it.
  m_lastSave = false;
  // A floating selection is drawn in and checkpointed first, so the file holds what the user sees.
  if (m_floating.Exists()) {
    FinishSelection(true);
    UpdateAllViews(nullptr, kHintRepaintAll);
  }
  // ".acg" files get the palette trailer and an atomic write; other formats go through SaveBankAs,
  // so a CGX file is written without a trailer.
  if (ExtensionIs(path, ".acg")) {
    Bytes bytes;
    if (!EncodeFile(path, bytes)) return false;
    std::string error;
    if (!WriteFileAtomic(path, bytes, &error)) {
      ShowMessage(Format("Cannot save the file %s.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
      return false;
    }
  } else if (!SaveBankAs(path)) {
    // The bank names its own failures; an extension it does not know gets one here.
    if (!ExtensionIs(path, ".cgx"))
      ShowMessage(Format("%s\n\nCharacters cannot be saved in this format.", path.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  std::string oldPath = GetPathName();
  // Paths that differ only in case count as the same file and send no rename notice.
  if (!PathEqualNoCase(path, oldPath)) {
    SetPathName(path);
    m_services.documents->FileRenamed(oldPath, path);
  }
  // The current link is now the saved one.
  m_savedRelatedPalette = m_relatedPalette;
  SetHasFile(true);
  SetModifiedFlag(false);
  UpdateAllViews(nullptr, kHintTitle);
  m_lastSave = true;
  return true;
}

bool CCadDoc::SaveModified() {
  if (IsModified()) {
    m_lastSave = false;
    // The base class asks and saves; when it did not save, its answer stands without a palette
    // question.
    bool answer = CDocument::SaveModified();
    if (!m_lastSave) return answer;
  }
  // The links are compared without regard to case, as paths are.
  if (PathEqualNoCase(m_relatedPalette, m_savedRelatedPalette)) return true;
  int a = ShowMessage(Format("%s\n\n%s\n\n%s -> %s", GetPathName().c_str(),
                             "Related palette has been changed. Would you like to save\nit?\n",
                             m_savedRelatedPalette.c_str(), m_relatedPalette.c_str()),
                      MB_YESNOCANCEL | MB_ICONQUESTION);
  // Yes saves the document; No returns true so the caller goes on; Cancel returns false.
  if (a == IDYES) return DoFileSave();
  return a == IDNO;
}

bool CCadDoc::TryAgain() {
  const std::string path = GetPathName();
  // A document that was never saved has nothing to go back to, even when a file of its
  // proposed name exists; keep it.
  if (!CheckFileToRevertTo()) return false;
  // The file replaces the bank and all editing state, including the undo history.
  if (!ReplaceFromFile(path)) return false;
  UpdateAllViews(nullptr, kHintTitle);
  UpdateAllViews(nullptr, kHintRepaintAll);
  // Documents that use this file are told it changed as a whole.
  m_services.characters->CharacterFileChanged(path);
  return true;
}

// ---------------------------------------------------------------------------------------------
// What other windows ask

uint32_t CCadDoc::GetColor(int palette, int colour) const { return m_bank->GetColor(palette * 16 + colour); }

int CCadDoc::CharNumberAt(int column, int row) const {
  // In 8 x 16 mode the shown cell is mapped to its console cell and numbered x + 32y, so console
  // cell (3, 2) is number 67.
  if (m_eightBySixteen && column >= 0 && column < 32 && row >= 0 && row < CEightBySixteenLayout::kRows) {
    // While the mode is on these rows hold cells of one size, one number each.
    const CPoint c = CEightBySixteenLayout::ConsoleCell(CPoint(column, row));
    return c.x + c.y * 32;
  }
  // Otherwise the bank numbers the cell, with m_full8Bit choosing the numbering.
  return m_bank->CharNumberAt(column, row, m_full8Bit);
}

CPoint CCadDoc::CellOfNumber(int number) const {
  // Negative numbers, and documents outside 8 x 16 mode, use the bank's plain cell numbering.
  if (!m_eightBySixteen || number < 0) return CCharBank::CellOfNumber(number, false);
  return CEightBySixteenLayout::ShownCell(CPoint(number % 32, number / 32));
}

namespace {

// The bank number a document number shows (numbers per character and the 8 x 16 layout), and
// the numbering kind to read it with; false beyond the bank.
bool BankNumber(int& number, int& kind, bool hasData, bool full8Bit, bool eightBySixteen, int cells) {
  if (!hasData || number < 0) return false;
  // Full 8-bit documents number two per cell, so the limit doubles: 1024 cells allow numbers up to
  // 2048.
  const int limit = cells * (full8Bit ? 2 : 1);
  if (number > limit) return false;
  if (full8Bit) {
    // For example, number 70 is cell index 35, cell (3, 1), before any 8 x 16 mapping.
    int index = number / 2;
    if (eightBySixteen) {
      const CPoint c = CEightBySixteenLayout::ShownCell(CPoint(index % 32, index / 32));
      index = c.x + c.y * 32;
    }
    number = index;
    kind = kBankFullEightBit;
    return true;
  }
  // Only rows inside the 8 x 16 area are remapped; numbers below it stay as they are.
  if (eightBySixteen && number / 32 < CEightBySixteenLayout::kRows) {
    // Rows 0-15 hold only 4-bit characters in this mode: the shown cell's own number finds it.
    const CPoint c = CEightBySixteenLayout::ShownCell(CPoint(number % 32, number / 32));
    number = c.x + c.y * 32;
  }
  return true;
}

}  // namespace

int CCadDoc::RenderCharacterByNumber(int number, CCharCanvas& target, int kind) const {
  // Gives 0 for a document without data or a number beyond the bank; a full 8-bit document reads
  // with kind 6, otherwise the caller's kind is used.
  if (!BankNumber(number, kind, m_hasData, m_full8Bit, m_eightBySixteen, Width() * Height())) return 0;
  return m_bank->RenderCharacter(target, number, kind);
}

int CCadDoc::CharacterPixelsByNumber(int number, uint8_t* pixels, int kind) const {
  if (!BankNumber(number, kind, m_hasData, m_full8Bit, m_eightBySixteen, Width() * Height())) return 0;
  return m_bank->CharacterPixels(number, kind, pixels);
}

void CCadDoc::BlitCharacters(CDrawContext& dc, int zoom, int x, int y, int column1, int row1, int column2,
                             int row2) const {
  if (m_hasData) CCharPainter::BlitCharacters(dc, *m_bank, zoom, x, y, column1, row1, column2, row2);
}

std::string CCadDoc::GetRelatedPalette() const {
  IPreviewServices& preview = *m_services.preview;
  // While the preview supplies the palette, its name is reported instead of the document's link.
  if (preview.PreviewSuppliesPalette()) return preview.PreviewPaletteName();
  return m_relatedPalette;
}

void CCadDoc::SetRelatedPalette(const std::string& path) {
  // With palette links suppressed nothing changes; otherwise the path goes where GetRelatedPalette
  // will read it.
  if (m_services.settings->PaletteLinksSuppressed()) return;
  IPreviewServices& preview = *m_services.preview;
  if (preview.PreviewSuppliesPalette())
    preview.SetPreviewPaletteName(path);
  else
    m_relatedPalette = path;
}

void CCadDoc::ApplyPalette() {
  if (!m_hasData) return;
  IPaletteServices& app = *m_services.palettes;
  const CDclTypeDoc* palette = app.CurrentPaletteDocument();
  // Above 8 display bits the related palette is used when it is open; otherwise the current
  // palette is used.
  if (app.DisplayBits() > 8)
    if (const CDclTypeDoc* related = app.FindPaletteDocument(m_relatedPalette)) palette = related;
  // Without any palette document the bank keeps the colours it has (the default greys).
  if (palette) {
    const auto& table = palette->ColorTableArray();
    for (int i = 0; i < 256; ++i) m_bank->SetColor(i, table[size_t(i)]);
  }
  if (CCharCanvas* image = m_floating.Image()) {
    int n = std::min(image->ColorTableEntries(), m_bank->ColorTableEntries());
    // The floating image takes as many leading entries as both tables hold, 4 bytes each, so it
    // draws in the bank's colours.
    if (n > 0) std::memcpy(image->ColorTable(), m_bank->ColorTable(), size_t(n) * 4);
  }
  UpdateAllViews(nullptr, kHintRepaintAll);
}

// ---------------------------------------------------------------------------------------------
// Hints

void CCadDoc::NotifyCells(const PixelRect& cells) {
  PixelRect copy = cells;
  // The hint carries a pointer to a local copy, valid only during the call.
  UpdateAllViews(nullptr, kHintCellsChanged, &copy);
}

void CCadDoc::NotifySelection(const PixelRect& pixels) {
  // An empty rectangle sends no hint.
  if (pixels.IsEmpty()) return;
  PixelRect copy = pixels;
  UpdateAllViews(nullptr, kHintSelectionMoved, &copy);
}

void CCadDoc::SetModified(bool on) { SetModifiedFlag(on); }

// ---------------------------------------------------------------------------------------------
// Drawing tools

void CCadDoc::ToolAction(const CadStroke& stroke) {
  if (!m_hasData) return;
  // The pen width is set from each stroke before any drawing call.
  m_bank->SetPenWidth(stroke.penWidth);
  const int palette = stroke.palette, colour = stroke.colour;
  const CPoint p = stroke.point;
  CCharBank& b = *m_bank;
  PixelRect r;
  switch (stroke.action) {
    // m_start anchors boxes, ellipses, palette rectangles and colour shifts; m_previous is where
    // the next line segment starts.
    case CadToolAction::kAnchor: m_start = m_previous = p; return;
    case CadToolAction::kPenDot:
      r = b.PenDot(p.x, p.y, palette, colour);
      m_start = m_previous = p;
      break;
    case CadToolAction::kLineTo:
      // Each segment starts at the previous point, and then that point moves on.
      r = b.DrawLine(m_previous.x, m_previous.y, p.x, p.y, palette, colour);
      m_previous = p;
      break;
    case CadToolAction::kBox: r = b.DrawBox(m_start.x, m_start.y, p.x, p.y, palette, colour); break;
    case CadToolAction::kFilledBox: r = b.FillBox(m_start.x, m_start.y, p.x, p.y, palette, colour); break;
    case CadToolAction::kEllipse: r = b.DrawEllipse(m_start.x, m_start.y, p.x, p.y, palette, colour); break;
    case CadToolAction::kFilledEllipse: r = b.FillEllipse(m_start.x, m_start.y, p.x, p.y, palette, colour); break;
    case CadToolAction::kFloodFill: r = b.FloodFill(p.x, p.y, palette, colour); break;
    case CadToolAction::kPaletteRect: r = b.SetPaletteRect(m_start.x, m_start.y, p.x, p.y, palette); break;
    case CadToolAction::kColorShift: {
      if (!stroke.range.valid) return;
      const int low = stroke.range.low, start = stroke.range.start;
      int high = stroke.range.high;
      // A value shifted beyond 255 would wrap into another palette; such values stay.
      high = std::min(high, 255 - start + low);
      // A start so high that not even low fits leaves nothing to shift.
      if (high < low) return;
      r = b.ShiftColors(m_start.x, m_start.y, p.x, p.y, low, high, start);
      break;
    }
  }
  // If nothing was drawn there is no hint and no dirty cell.
  if (r.IsEmpty()) return;
  // The drawn pixels become cells to repaint and to record for undo.
  PixelRect cells = CellsOf(r);
  NotifyCells(cells);
  MarkDirty(cells.x1, cells.y1, cells.x2, cells.y2);
}

bool CCadDoc::PickColor(CPoint p, int& column, int& row) const {
  if (!m_hasData) return false;
  int v = m_bank->GetPixel(p.x, p.y);
  if (v < 0) return false;
  // A value is a palette row and a colour column: 37 is column 5 of row 2.
  column = v % 16;
  row = v / 16;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Undo

void CCadDoc::MarkDirty(int column1, int row1, int column2, int row2) {
  // Corners may come in any order; they are normalized and clipped to the 32 x 32 cells.
  PixelRect c = Intersect(PixelRect(column1, row1, column2, row2).Normalized(), PixelRect(0, 0, 31, 31));
  if (c.IsEmpty()) return;
  m_history.MarkDirty(c);
  m_changed = true;
}

void CCadDoc::MarkDirtyPixels(const PixelRect& pixels, bool change) {
  // Clipping to the bank first keeps negative pixels from producing cell -1.
  PixelRect px = Intersect(pixels, BankPixels());
  if (px.IsEmpty()) return;
  m_history.MarkDirty(CellsOf(px));
  // With change false the cells still count as pending through the dirty area, but m_changed is
  // left as it is.
  if (change) m_changed = true;
}

void CCadDoc::CaptureFloating(CharUndoStep& s) const {
  const CCharCanvas* image = m_floating.Image();
  // Without a selection the step records none, since floatingPresent stays false.
  if (!image) return;
  s.floatingWidth = image->Width();
  s.floatingHeight = image->Height();
  CCharUndoHistory::ReadImage(*image, s.floatingImage);
  s.floatingPresent = true;
  s.movePending = m_floating.MovePending();
  s.floatingRect = m_floating.Rect();
  s.sourceRect = m_floating.Source();
  // The lifted pixels are what lay under the selection, kept so that undo can put them back under
  // it.
  if (const CCharCanvas* lifted = m_floating.Lifted()) {
    CCharUndoHistory::ReadImage(*lifted, s.liftedPixels);
    s.liftRect = m_floating.LiftRect();
  }
}

void CCadDoc::TakeSnapshotState() {
  auto s = std::make_unique<CharUndoStep>();
  CaptureFloating(*s);
  // This state belongs to the snapshot bank, taken at the same moment.
  s->modified = IsModified();
  m_snapState = std::move(s);
  // A fresh snapshot state is not a recorded step.
  m_lastStepIsSnapshot = false;
}

// Pending means a change flag or dirty cells since the last snapshot.
bool CCadDoc::HasPendingChanges() const { return m_changed || !m_history.IsDirtyEmpty(); }

void CCadDoc::CheckpointPending() {
  if (HasPendingChanges()) Checkpoint();
}

void CCadDoc::SetModifiedFlag(bool modified) {
  // The base flag is always set; the snapshot state follows it only when nothing is pending.
  CDocument::SetModifiedFlag(modified);
  // A save or a revert changes the flag of the state the snapshot holds.
  if (m_snapState && !HasPendingChanges()) m_snapState->modified = modified;
}

std::unique_ptr<CharUndoStep> CCadDoc::MakeStep(bool withCells) {
  // The cells come from the snapshot bank, so the selection and flag must be those of the
  // same moment: a selection moved since then would otherwise come back over its old source.
  auto s = std::make_unique<CharUndoStep>();
  // The selection and the flag come from the last snapshot state when there is one, otherwise from
  // the current moment.
  if (m_snapState) {
    *s = *m_snapState;
  } else {
    CaptureFloating(*s);
    s->modified = IsModified();
  }
  s->eightBySixteen = m_eightBySixteen;
  // The cells are read from the snapshot bank, that is, as they were before the pending changes.
  if (withCells && !m_history.IsDirtyEmpty()) {
    s->cellRect = m_history.Dirty();
    CCharUndoHistory::ReadCells(*m_snapshot, s->cellRect, s->cells);
  }
  return s;
}

void CCadDoc::Checkpoint() {
  if (!m_hasData) return;
  const bool pending = HasPendingChanges();
  m_changed = false;
  // After a checkpoint taken before an operation, the last step already holds the state its
  // changes started from; a second one would make Undo show the same picture twice.
  if (!(pending && m_lastStepIsSnapshot)) m_history.Record(MakeStep(true));
  // A selection that has not moved changes nothing, so it does not mark the document modified.
  if (!m_floating.MovePending()) SetModified(true);
  UpdateAllViews(nullptr, kHintTitle);
  // The bank becomes the new snapshot, and the dirty area and snapshot state start afresh from it.
  CopyToSnapshot();
  m_history.ClearDirty();
  TakeSnapshotState();
  // True only when this checkpoint recorded the state before an operation rather than pending
  // changes.
  m_lastStepIsSnapshot = !pending;
}

void CCadDoc::DiscardSelection() {
  // The old area is kept so it can be repainted once the selection is gone.
  PixelRect area = m_floating.Exists() ? m_floating.Rect() : PixelRect();
  m_floating.Forget();
  m_unrotated.reset();
  m_rotationPreview = false;
  // Nothing else changed: the snapshot's state is now without a selection.
  if (!HasPendingChanges()) TakeSnapshotState();
  NotifySelection(area);
}

void CCadDoc::RebuildFloating(const CharUndoStep& step) {
  // A step without a selection leaves none.
  if (!step.floatingPresent) {
    DiscardSelection();
    CopyToSnapshot();
    return;
  }
  PixelRect before = m_floating.Exists() ? m_floating.Rect() : PixelRect();
  // The selection image is rebuilt from the stored pixels at its stored rectangle.
  if (!step.floatingImage.empty()) {
    auto image = MakeCanvasLike(*m_bank, step.floatingWidth, step.floatingHeight);
    if (image) {
      image->WritePixels(step.floatingImage.data(), 0, 0, step.floatingWidth - 1, step.floatingHeight - 1);
      m_floating.Adopt(std::move(image), step.floatingRect);
    }
  }
  // If no image could be made, nothing floats.
  if (!m_floating.Exists()) {
    CopyToSnapshot();
    return;
  }
  m_floating.SetRect(step.floatingRect);
  m_floating.SetSource(step.sourceRect);
  m_floating.SetMovePending(step.movePending);
  std::unique_ptr<CCharCanvas> lifted;
  // The stored lifted pixels are used only when they fill the lift rectangle exactly.
  if (!step.liftedPixels.empty() &&
      size_t(step.liftRect.Width()) * size_t(step.liftRect.Height()) == step.liftedPixels.size())
    lifted = MakeCanvasLike(*m_bank, step.liftRect.Width(), step.liftRect.Height());
  if (lifted) {
    // The pixels that were under it go back under it, so moving it later uncovers them.
    lifted->WritePixels(step.liftedPixels.data(), 0, 0, step.liftRect.Width() - 1, step.liftRect.Height() - 1);
    m_bank->StretchIn(*lifted, step.liftRect);
    m_floating.AdoptLifted(std::move(lifted), step.liftRect);
  } else {
    // Lift it again where it floats. A selection that was never moved lifts only the palette
    // nibbles, as a fresh selection does, so moving it still leaves colour 0 behind.
    const bool fresh = step.movePending && step.floatingRect == step.sourceRect;
    m_floating.Lift(*m_bank, !fresh);
  }
  // The selection is drawn back over the bank, with the usable colours opaque.
  auto opaque = OpaqueTable();
  m_floating.Draw(*m_bank, opaque.data());
  CopyToSnapshot();
  // Both the old and the new areas are repainted.
  PixelRect area = m_floating.Rect();
  area.Union(before);
  NotifySelection(area);
}

std::vector<int> CCadDoc::BitModes() const {
  // One bit mode per cell, row by row; Undo and Redo compare two such lists.
  std::vector<int> modes;
  for (int row = 0; row < m_bank->HeightInChars(); ++row)
    for (int column = 0; column < m_bank->WidthInChars(); ++column) modes.push_back(m_bank->Attr(column, row).bitMode);
  return modes;
}

void CCadDoc::RestoreStep(const CharUndoStep& step) {
  // Changes made since the last checkpoint go first: the snapshot holds the cells they started from.
  if (!m_history.IsDirtyEmpty()) {
    const PixelRect d = m_history.Dirty();
    Bytes cells;
    CCharUndoHistory::ReadCells(*m_snapshot, d, cells);
    // The snapshot's copy of the dirty cells undoes everything since the last checkpoint.
    m_bank->WriteCharacters(cells.data(), cells.size(), d.x1, d.y1, d.x2, d.y2);
  }
  if (step.HasCells()) {
    const PixelRect& c = step.cellRect;
    // The step's own cells then overwrite the area it covers.
    m_bank->WriteCharacters(step.cells.data(), step.cells.size(), c.x1, c.y1, c.x2, c.y2);
  }
  RebuildFloating(step);
  // The restored bank becomes the snapshot, with nothing pending.
  CopyToSnapshot();
  m_history.ClearDirty();
  m_changed = false;
}

void CCadDoc::Undo() {
  if (!m_hasData || !m_history.CanUndo()) return;
  // The redo step is the state the user sees now: the selection with what lies under it, and
  // the cells that the undo is about to write.
  auto r = std::make_unique<CharUndoStep>();
  CaptureFloating(*r);
  r->modified = IsModified();
  r->eightBySixteen = m_eightBySixteen;
  // The selection leaves the bank before cells are read, so the redo step holds the cells under
  // it; the selection itself was captured just above.
  PutBack();
  const CharUndoStep* s = m_history.StepBack();
  // The redo step covers the dirty cells and the step's cells, which is exactly what RestoreStep
  // is about to overwrite.
  PixelRect area = m_history.IsDirtyEmpty() ? PixelRect() : m_history.Dirty();
  if (s->HasCells()) area.Union(s->cellRect);
  if (!area.IsEmpty()) {
    r->cellRect = area;
    CCharUndoHistory::ReadCells(*m_bank, area, r->cells);
  }
  // s stays in the undo list; copy what is still needed before the redo list grows.
  const bool modified = s->modified, eightBySixteen = s->eightBySixteen;
  const std::vector<int> modes = BitModes();
  RestoreStep(*s);
  m_history.PushRedo(std::move(r));
  SetModified(modified);
  // The mode is restored after RestoreStep, as the step recorded it.
  m_eightBySixteen = eightBySixteen;
  TakeSnapshotState();
  UpdateAllViews(nullptr, kHintTitle);
  UpdateAllViews(nullptr, kHintRepaintAll);
  // A change of any cell's bit mode moves the numbers of later characters, so the whole file goes
  // to the preview.
  UpdateLivePreview(BitModes() != modes);
}

void CCadDoc::Redo() {
  if (!m_hasData || !m_history.CanRedo()) return;
  // As in Undo, the selection leaves the bank before the redo step is applied.
  PutBack();
  std::unique_ptr<CharUndoStep> r = m_history.TakeRedo();
  if (!r) return;
  const std::vector<int> modes = BitModes();
  RestoreStep(*r);
  SetModified(r->modified);
  m_eightBySixteen = r->eightBySixteen;
  TakeSnapshotState();
  UpdateAllViews(nullptr, kHintTitle);
  UpdateAllViews(nullptr, kHintRepaintAll);
  UpdateLivePreview(BitModes() != modes);
}

// ---------------------------------------------------------------------------------------------
// The floating selection

std::vector<uint8_t> CCadDoc::OpaqueTable() const {
  std::vector<uint8_t> t(256);
  IPaletteServices& app = *m_services.palettes;
  // Each colour the palette services call usable gets 1 and every other colour 0; Draw uses this
  // table.
  for (int v = 0; v < 256; ++v) t[size_t(v)] = app.IsColorUsable(v) ? 1 : 0;
  return t;
}

PixelRect CCadDoc::DrawFloating() {
  auto opaque = OpaqueTable();
  return m_floating.Draw(*m_bank, opaque.data());
}

void CCadDoc::SelectRect(int x1, int y1, int x2, int y2) {
  if (!m_hasData) return;
  // Corners may come in any order; the rectangle is clipped to the 256 x 256 pixels.
  PixelRect r = Intersect(PixelRect(x1, y1, x2, y2).Normalized(), BankPixels());
  if (r.IsEmpty()) return;
  // A previous selection is finished without a step of its own; the checkpoint below records it.
  if (m_floating.Exists()) FinishSelection(false);
  // Marking the area while a move is pending makes the checkpoint record these cells without
  // setting the modified flag.
  MarkDirtyPixels(r, true);
  m_floating.SetMovePending(true);
  Checkpoint();
  // If Select fails, no selection is left, though the step has already been taken.
  if (!m_floating.Select(*m_bank, r)) {
    m_floating.Forget();
    return;
  }
  m_floating.SetMovePending(true);
  // Selecting changes no pixel: the state the next step starts from has this selection.
  TakeSnapshotState();
  // The selected cells' screen data is built now, while the selection is unmoved; Copy and
  // BeginDrag add it only while the move is still pending.
  m_lastSelectionCells = CCharClipboard::MakeScreenCells(*m_bank, GetPathName(), CellsOf(r), m_full8Bit,
                                                         [this](int column, int row) {
                                                           return CharNumberAt(column, row);
                                                         });
  NotifySelection(r);
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::SelectAll() {
  if (!m_hasData) return;
  // The current selection gets a step of its own before the whole bank is selected.
  FinishSelection(true);
  SelectRect(0, 0, 255, 255);
}

void CCadDoc::LiftAndDraw(bool copy) {
  if (!m_floating.Exists()) return;
  // Lifting what is drawn would keep the image as its own background.
  if (m_floating.IsDrawnIn()) PutBack();
  // Lifts what lies under the selection and draws the selection over it; the drawn pixels count as
  // a change.
  m_floating.Lift(*m_bank, copy);
  PixelRect drawn = DrawFloating();
  MarkDirtyPixels(drawn, true);
  // Moving an untouched selection is not a modification.
  if (!m_floating.MovePending()) SetModified(true);
  UpdateAllViews(nullptr, kHintTitle);
}

void CCadDoc::PutBack() {
  // The selection leaves the bank and what lay under it returns; those cells become dirty but are
  // not by themselves a change.
  PixelRect r = m_floating.PutBack(*m_bank);
  MarkDirtyPixels(r, false);
}

void CCadDoc::FinishSelection(bool checkpoint) {
  if (!m_floating.Exists()) return;
  // The image stays where it floats; one that was taken out of the bank (a resize, a drop
  // elsewhere) goes back in first, unless it is on its way to a drop.
  if (!m_floating.IsDrawnIn() && !m_floating.BeingDragged()) LiftAndDraw(true);
  // The step records the selection drawn in, before DiscardSelection drops it.
  if (checkpoint) Checkpoint();
  DiscardSelection();
}

void CCadDoc::PasteImage(std::unique_ptr<CCharCanvas> image, int x, int y, int width1, int height1, bool checkpoint) {
  // width1 and height1 are width - 1 and height - 1, so the rectangle is inclusive; a negative
  // value is refused.
  if (!m_hasData || !image || !image->IsCreated() || width1 < 0 || height1 < 0) return;
  // While a drag runs and nothing floats, no step is taken here.
  if (m_floating.Exists())
    FinishSelection(checkpoint);
  else if (checkpoint && !m_dragRunning)
    Checkpoint();
  // The image is converted to the bank's format; if the conversion fails, nothing is pasted.
  auto eight = CCharClipboard::ToEightBit(*image, *m_bank);
  if (!eight) return;
  PixelRect r(x, y, x + width1, y + height1);
  m_floating.Adopt(std::move(eight), r);
  m_floating.SetSource(r);
  // Unlike a fresh selection, a paste counts as a change at once.
  m_floating.SetMovePending(false);
  LiftAndDraw(true);
  UpdateLivePreview();
  NotifySelection(r);
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::TransformSelection(const std::function<void(CFloatingSelection&)>& change) {
  if (!m_floating.Exists()) return;
  // Pending edits get their own step first, so the second checkpoint records the state just before
  // the transform.
  CheckpointPending();
  // With move pending off, the checkpoint marks the document modified.
  m_floating.SetMovePending(false);
  Checkpoint();
  // The image leaves the bank before it changes, so the pixels under it come back before it is
  // drawn again.
  PutBack();
  change(m_floating);
  LiftAndDraw(true);
  UpdateLivePreview();
  NotifySelection(m_floating.Rect());
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::FlipSelection(int kind) {
  // The kind comes from the commands below: 2 for ID_CAD_VFLIP, 1 for ID_CAD_HFLIP.
  TransformSelection([kind](CFloatingSelection& f) { f.FlipImage(kind); });
}

void CCadDoc::RotateSelection(int quarterTurns) {
  TransformSelection([quarterTurns](CFloatingSelection& f) { f.RotateImage(quarterTurns); });
}

void CCadDoc::RotateSelectionBy(int degrees) {
  if (!m_floating.Exists()) return;
  // The canvas rotation turns counter-clockwise for positive angles; the quarter turns go
  // clockwise, and so does the angle the user types.
  auto turn = [this, degrees](const CCharCanvas& from) {
    auto target = std::make_unique<CCharCanvas>();
    from.RotateInto(*target, -double(degrees));
    // A failed rotation leaves the image as it was.
    if (target->IsCreated()) m_floating.ReplaceImage(std::move(target));
  };
  // While the dialog previews, each angle turns the kept original, so 30 followed by 45 shows 45
  // degrees, not 75; no step is taken.
  if (m_rotationPreview && m_unrotated) {
    turn(*m_unrotated);
    m_floating.SetMovePending(false);
    NotifySelection(m_floating.Rect());
    UpdateAllViews(nullptr, kHintPaintPending);
    return;
  }
  // Outside the dialog it is an ordinary transform.
  CheckpointPending();
  m_floating.SetMovePending(false);
  Checkpoint();
  PutBack();
  auto base = std::make_unique<CCharCanvas>();
  // The base is a copy, so turn never reads the image it replaces.
  m_floating.Image()->CloneInto(*base);
  turn(*base);
  LiftAndDraw(true);
  UpdateLivePreview();
  NotifySelection(m_floating.Rect());
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::FreeRotation() {
  if (!m_floating.Exists()) return;
  CheckpointPending();
  // The original is kept for the previews and for Cancel.
  m_unrotated = std::make_unique<CCharCanvas>();
  m_floating.Image()->CloneInto(*m_unrotated);
  m_rotationPreview = true;
  UpdateAllViews(nullptr, kHintRepaintAll);

  CRotateAngleDlg dlg;
  // Each angle the dialog reports is previewed through RotateSelectionBy.
  dlg.onAngle = [this](int angle) { RotateSelectionBy(angle); };
  const bool ok = Platform().RunDialog(dlg) == IDOK;
  // If the selection or the original went away during the dialog, only the preview state is
  // cleared.
  if (!m_floating.Exists() || !m_unrotated) {
    m_rotationPreview = false;
    m_unrotated.reset();
    return;
  }
  if (ok) {
    // The step records the selection as it was before the rotation.
    std::unique_ptr<CCharCanvas> rotated = m_floating.ReplaceImage(std::move(m_unrotated));
    Checkpoint();
    PutBack();
    m_floating.ReplaceImage(std::move(rotated));
    LiftAndDraw(true);
  } else {
    // Cancel restores the original, which is drawn again only if it is not in the bank.
    m_floating.ReplaceImage(std::move(m_unrotated));
    if (!m_floating.IsDrawnIn()) LiftAndDraw(true);
  }
  m_unrotated.reset();
  m_floating.SetMovePending(false);
  m_rotationPreview = false;
  if (ok) UpdateLivePreview();
  NotifySelection(m_floating.Rect());
  UpdateAllViews(nullptr, kHintRepaintAll);
}

void CCadDoc::SetSelectionPalette(int palette) {
  if (!m_floating.Exists()) return;
  CheckpointPending();
  m_floating.SetMovePending(false);
  Checkpoint();
  PutBack();
  // The new palette is given to the image while the image is out of the bank.
  m_floating.SetImagePalette(palette);
  LiftAndDraw(true);
  NotifySelection(m_floating.Rect());
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::NudgeSelection(int direction) {
  if (!m_floating.Exists()) return;
  PixelRect before = m_floating.Rect();
  // The image leaves the bank before it moves, so its old place shows what lay under it.
  PutBack();
  // No step of its own: a run of moves is one change, recorded by the next checkpoint from
  // the state before the run (for a fresh selection, the selection's own step).
  m_floating.SetMovePending(false);
  // The move is bounded by the bank's width and height.
  m_floating.Nudge(direction, m_bank->Width(), m_bank->Height());
  LiftAndDraw(true);
  UpdateLivePreview();
  before.Union(m_floating.Rect());
  NotifySelection(before);
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::ResizeSelection(int handle, CPoint point, bool charUnit) {
  if (!m_floating.Exists()) return;
  PixelRect before = m_floating.Rect();
  // No step, PutBack or redraw happens here; the document is marked modified directly.
  m_floating.Resize(handle, point, charUnit);
  m_floating.SetMovePending(false);
  SetModified(true);
  UpdateAllViews(nullptr, kHintTitle);
  before.Union(m_floating.Rect());
  NotifySelection(before);
  UpdateAllViews(nullptr, kHintPaintPending);
}

void CCadDoc::RedrawSelection() {
  if (!m_floating.Exists()) return;
  CheckpointPending();
  // CheckpointPending records pending edits, and Checkpoint records the state before the redraw.
  Checkpoint();
  // Drawn again over what it covered, so colours marked since show the bank below.
  LiftAndDraw(true);
  m_floating.SetMovePending(false);
  UpdateLivePreview();
  NotifySelection(m_floating.Rect());
  UpdateAllViews(nullptr, kHintPaintPending);
}

// ---------------------------------------------------------------------------------------------
// Clipboard

std::string CCadDoc::MarkerFormat() const {
  // The reorder tool uses a format tied to m_number, so only this document reads the block back as
  // a reorder.
  if (m_services.tools->EffectiveTool() == kToolReorder) return CCharClipboard::ReorderFormat(m_number);
  return CCharClipboard::kFormatCad;
}

bool CCadDoc::Copy(CDataObject& data) {
  const CCharCanvas* image = m_floating.Image();
  if (!image) return false;
  const PixelRect& r = m_floating.Rect();
  CharMarker m;
  // The marker holds the selection's extents less one, as PasteImage takes them.
  m.width1 = r.x2 - r.x1;
  m.height1 = r.y2 - r.y1;
  data.SetData(MarkerFormat(), CCharClipboard::EncodeMarker(m));
  image->CopyToDataObject(data, PixelRect(0, 0, image->Width() - 1, image->Height() - 1));
  // Screen cells describe the source, so they are offered only while the selection has not moved.
  if (m_floating.MovePending() && !m_lastSelectionCells.empty())
    data.SetData(CCharClipboard::ScreenCellsFormat(m_full8Bit), m_lastSelectionCells);
  return true;
}

void CCadDoc::ClearSourceForCut() {
  const PixelRect& s = m_floating.Source();
  // The source rectangle is cleared to value 0; the cleared area counts as a change and is
  // repainted.
  PixelRect r = m_bank->ClearRect(s.x1, s.y1, s.x2, s.y2, 0);
  MarkDirtyPixels(r, true);
  NotifyCells(CellsOf(r));
  UpdateLivePreview();
}

bool CCadDoc::Cut(CDataObject& data) {
  if (!Copy(data)) return false;
  // Only an unmoved selection clears its source cells.
  if (m_floating.MovePending()) ClearSourceForCut();
  FinishSelection(true);
  UpdateAllViews(nullptr, kHintPaintPending);
  return true;
}

void CCadDoc::DeleteSelection() {
  if (!m_floating.Exists()) return;
  if (m_floating.MovePending()) ClearSourceForCut();
  FinishSelection(true);
  UpdateAllViews(nullptr, kHintPaintPending);
}

bool CCadDoc::PasteFromClipboard(int x, int y) { return PasteFromData(Platform().GetClipboard(), x, y); }

bool CCadDoc::PasteFromData(const CDataObject& data, int x, int y) {
  if (!m_hasData || !data.HasFormat(kFormatPackedBitmap)) return false;
  // A picture from this program keeps its values; anything else is mapped to grey levels,
  // ranked by colours 0-3 of the current palette.
  uint32_t grey[4] = {};
  // Without a current palette no grey table is passed.
  const CDclTypeDoc* palette = m_services.palettes->CurrentPaletteDocument();
  if (palette)
    for (int i = 0; i < 4; ++i) grey[i] = palette->Color(i);
  // Only data that also carries the CAD format keeps its values.
  auto image = CCharClipboard::ReadImage(data, data.HasFormat(CCharClipboard::kFormatCad), palette ? grey : nullptr);
  if (!image) {
    ShowMessage(Format("The picture on the clipboard cannot be pasted: it is damaged or larger than %d x %d pixels.",
                       CCharClipboard::kMaxImageSide, CCharClipboard::kMaxImageSide));
    return false;
  }
  // Extents less one, as PasteImage expects.
  const int w1 = image->Width() - 1, h1 = image->Height() - 1;
  PasteImage(std::move(image), x, y, w1, h1, true);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

bool CCadDoc::BeginDrag(CDataObject& data, CPoint dragPoint, const CView* sourceView) {
  const CCharCanvas* image = m_floating.Image();
  if (!image) return false;
  const PixelRect& r = m_floating.Rect();
  CharMarker m;
  // The marker stores the offset from the drag point to the selection's corner, so a drop puts the
  // corner the same distance from the drop point.
  m.dx = r.x1 - dragPoint.x;
  m.dy = r.y1 - dragPoint.y;
  m.width1 = r.x2 - r.x1;
  m.height1 = r.y2 - r.y1;
  image->CopyToDataObject(data, PixelRect(0, 0, image->Width() - 1, image->Height() - 1));
  if (m_floating.MovePending() && !m_lastSelectionCells.empty())
    data.SetData(CCharClipboard::ScreenCellsFormat(m_full8Bit), m_lastSelectionCells);
  data.SetData(MarkerFormat(), CCharClipboard::EncodeMarker(m));
  m_dragRunning = true;
  m_dragSourceView = sourceView;
  m_floating.SetBeingDragged(true);
  // The image leaves the bank for the drag; EndDrag draws it in again if it still floats.
  PutBack();
  NotifySelection(r);
  return true;
}

void CCadDoc::EndDrag(DropEffect effect, CadDragTool tool) {
  if (!m_dragRunning) return;
  m_floating.SetBeingDragged(false);
  // A selection that still floats goes back into the bank.
  if (m_floating.Exists() && !m_floating.IsDrawnIn()) LiftAndDraw(true);
  m_dragRunning = false;
  m_dragSourceView = nullptr;
  // A move made with the reorder tool ends with the selection finished and recorded.
  if (effect == DROPEFFECT_MOVE && tool.tool == kToolReorder && m_floating.Exists()) FinishSelection(true);
  UpdateAllViews(nullptr, kHintRepaintAll);
}

bool CCadDoc::ReadDropMarker(const CDataObject& data, CadDragTool tool, CharMarker& marker) const {
  if (!m_hasData || !data.HasFormat(kFormatPackedBitmap)) return false;
  // The marker is read from the current tool's format; the reorder format is tied to this
  // document.
  const std::string format = tool.tool == kToolReorder ? CCharClipboard::ReorderFormat(m_number)
                                                       : std::string(CCharClipboard::kFormatCad);
  if (!CCharClipboard::DecodeMarker(data.GetData(format), marker)) return false;
  // A marker whose flag is 2 is refused.
  return marker.flag != 2;
}

bool CCadDoc::DropFromThisDocument(const CDataObject& /*data*/) const {
  // One drag runs at a time; while this document's runs, what arrives is its own.
  return m_dragRunning && m_floating.Exists();
}

PixelRect CCadDoc::DropRect(const CDataObject& data, CPoint p, CadDragTool tool) const {
  CharMarker m;
  if (!ReadDropMarker(data, tool, m)) return PixelRect();
  int x1 = p.x + m.dx, y1 = p.y + m.dy;
  // Character snapping rounds the point and the offset toward zero separately: p.x 37 and dx -10
  // give (4 + -1) * 8 = 24.
  if (tool.charUnit || tool.tool == kToolReorder) {
    x1 = (p.x / 8 + m.dx / 8) * 8;
    y1 = (p.y / 8 + m.dy / 8) * 8;
  }
  return PixelRect(x1, y1, x1 + m.width1, y1 + m.height1);
}

bool CCadDoc::AcceptsDrop(const CDataObject& data, CPoint p, CadDragTool tool) const {
  PixelRect r = DropRect(data, p, tool);
  if (r.IsEmpty()) return false;
  // A block that would float wholly outside the bank could never be reached again.
  if (Intersect(r, BankPixels()).IsEmpty()) return false;
  // Any tool other than reorder accepts a block that touches the bank.
  if (tool.tool != kToolReorder) return true;
  // Reordering moves characters between cells of one bit mode, inside the bank.
  ScreenCellsInfo info;
  const Bytes* block = data.GetData(CCharClipboard::kFormatScrData);
  if (!block) block = data.GetData(CCharClipboard::kFormatScrOnlyData);
  // Reordering needs screen-cell data in either of the two formats.
  if (!CCharClipboard::ReadScreenCells(block, info)) return false;
  // A reordered block must lie wholly inside the bank.
  if (Intersect(r, BankPixels()) != r) return false;
  PixelRect cells = CellsOf(r);
  // Every target cell must have the bit mode of the first source cell.
  return m_bank->IsUniformMode(cells.x1, cells.y1, cells.x2, cells.y2, info.firstMode) != 0;
}

DropEffect CCadDoc::DropEffectFor(const CDataObject& data, CPoint p, CadDragTool tool, unsigned keys) const {
  if (!AcceptsDrop(data, p, tool)) return DROPEFFECT_NONE;
  // A drag from this document moves unless Ctrl is held; anything else copies.
  if (DropFromThisDocument(data) && !(keys & MK_CONTROL)) return DROPEFFECT_MOVE;
  return DROPEFFECT_COPY;
}

void CCadDoc::Renumber(const PixelRect& sourceCells, CPoint offset) {
  std::vector<int> oldNumbers, newNumbers;
  for (int row = sourceCells.y1; row <= sourceCells.y2; ++row)
    for (int column = sourceCells.x1; column <= sourceCells.x2; ++column) {
      int o = CharNumberAt(column, row), n = CharNumberAt(column + offset.x, row + offset.y);
      // Only cells whose number changes are sent, as two lists of equal length.
      if (o == n) continue;
      oldNumbers.push_back(o);
      newNumbers.push_back(n);
    }
  if (!oldNumbers.empty()) m_services.characters->RenumberCharacters(GetPathName(), oldNumbers, newNumbers);
}

bool CCadDoc::Drop(const CDataObject& data, CPoint p, DropEffect effect, CadDragTool tool) {
  if (!AcceptsDrop(data, p, tool)) return false;
  CharMarker m;
  // The marker is read again for its extents; AcceptsDrop has already checked that it decodes.
  ReadDropMarker(data, tool, m);
  const PixelRect r = DropRect(data, p, tool);
  auto image = CCharClipboard::ReadImage(data, true);
  if (!image) return false;
  const bool fromHere = DropFromThisDocument(data);
  // The source cells are read before FinishSelection drops the selection.
  const PixelRect sourceCells = CellsOf(m_floating.Source());
  if (m_floating.Exists()) {
    // What floats here stays, unless it is the very data being moved.
    if (!m_floating.IsDrawnIn() && !(fromHere && effect == DROPEFFECT_MOVE)) {
      m_floating.SetBeingDragged(false);
      LiftAndDraw(true);
    }
    // A selection moved within this document is one change with its move: the step the
    // selection started from holds the state before it.
    FinishSelection(!(fromHere && effect == DROPEFFECT_MOVE));
  }
  if (tool.tool == kToolReorder && fromHere) {
    PixelRect dropCells = CellsOf(r);
    // Each moved cell's old number is mapped to its new one before the paste, so the characters
    // keep their users.
    Renumber(sourceCells, CPoint(dropCells.x1 - sourceCells.x1, dropCells.y1 - sourceCells.y1));
  }
  // The dropped image becomes the new selection at the drop rectangle.
  PasteImage(std::move(image), r.x1, r.y1, m.width1, m.height1, true);
  UpdateAllViews(nullptr, kHintPaintPending);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Document commands

void CCadDoc::ConvertBitMode(int direction) {
  // Full 8-bit documents have no bit modes to convert.
  if (!m_hasData || m_full8Bit) return;
  PixelRect area(0, 0, 31, 31);
  if (m_floating.Exists()) {
    PixelRect px = Intersect(m_floating.Rect(), BankPixels());
    if (px.IsEmpty()) return;
    // With a selection, only the cells it covers are converted; without one, the whole bank is.
    area = CellsOf(px);
  }
  if (m_eightBySixteen && area.y1 < CEightBySixteenLayout::kRows) {
    ShowMessage(kMsgBitModeInEightBySixteen, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CheckpointPending();
  // Marked through column 31 because the characters right of the area shift; the checkpoint then
  // records those cells as they were before the conversion.
  MarkDirty(area.x1, area.y1, 31, area.y2);
  Checkpoint();
  // The selection is dropped before the bank changes under it.
  DiscardSelection();
  PixelRect changed = m_bank->ConvertRect(direction, area);
  if (!changed.IsEmpty()) {
    NotifyCells(changed);
    // The step is taken before the conversion; a fresh selection kept it from counting.
    SetModified(true);
  }
  // The converted bank becomes the snapshot with nothing pending, so the step above is the
  // conversion's undo.
  CopyToSnapshot();
  TakeSnapshotState();
  // The numbers of the characters right of a converted one moved.
  if (!changed.IsEmpty()) UpdateLivePreview(true);
}

void CCadDoc::ToggleEightBySixteen() {
  if (!m_hasData) return;
  // Stacking is a display arrangement only; cells of two sizes cannot be stacked without
  // changing the characters' numbers, so the switch is refused.
  if (!m_eightBySixteen && !CEightBySixteenLayout::CanArrange(*m_bank, m_full8Bit)) {
    ShowMessage(kMsgEightBySixteenNeedsFourBit, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_floating.Exists()) {
    PixelRect area = m_floating.Rect();
    // An unmoved selection just gets a step; one already moved is drawn in first, and the preview
    // is told.
    if (m_floating.MovePending()) {
      Checkpoint();
    } else {
      if (!m_floating.IsDrawnIn()) LiftAndDraw(true);
      Checkpoint();
      UpdateLivePreview();
    }
    DiscardSelection();
    NotifySelection(area);
  }
  const bool previous = m_eightBySixteen, next = !previous;
  // If the rearrangement is refused, the mode stays unchanged.
  if (!CEightBySixteenLayout::Rearrange(*m_bank, next)) return;
  // Every character keeps its number: nothing changed for screens, OBJs or the target.
  m_bank->ClearChanged();
  UpdateAllViews(nullptr, kHintRepaintAll);
  // The rearranged rows are marked dirty, so the checkpoint records them as the snapshot holds
  // them, from before the rearrangement.
  MarkDirty(0, 0, 31, CEightBySixteenLayout::kRows - 1);
  // The step keeps the mode it undoes to.
  m_eightBySixteen = previous;
  Checkpoint();
  m_eightBySixteen = next;
}

void CCadDoc::Condense() {
  if (!m_hasData) return;
  IEditorSettings& settings = *m_services.settings;
  // Option 0 condenses the document in place; any other option writes the result to a separate
  // file and leaves the bank alone.
  const int option = settings.CompressOption();
  // Replacing the bank under a floating selection would leave it stale: it is finished first.
  if (option == 0) FinishSelection(true);
  if (m_floating.Exists() && !m_floating.IsDrawnIn()) LiftAndDraw(true);

  CCharBank copy;
  // The condenser works on a copy, so a refused result changes nothing.
  if (!copy.CreateBank(32, 32, 8, 0)) return;
  m_bank->CopyCharacters(copy, CPoint(0, 0));
  CondenseResult result = CCharCondenser::Condense(copy, settings.CompressMode(), m_eightBySixteen, m_full8Bit);
  // A result that cannot be stacked while 8 x 16 mode is on is refused.
  if (m_eightBySixteen && !CEightBySixteenLayout::CanArrange(copy, m_full8Bit)) {
    ShowMessage(kMsgCondenseInEightBySixteen, MB_OK | MB_ICONEXCLAMATION);
    return;
  }

  if (option == 0) {
    const int rows = CCharCondenser::kRows, columns = CCharCondenser::kColumns;
    Bytes cells;
    // Only the condenser's rows and columns are copied back.
    copy.ReadCharacters(cells, 0, 0, columns - 1, rows - 1);
    m_bank->WriteCharacters(cells.data(), cells.size(), 0, 0, columns - 1, rows - 1);
    MarkDirty(0, 0, columns - 1, rows - 1);
    Checkpoint();
    UpdateAllViews(nullptr, kHintRepaintAll);
  } else {
    const std::string path = GetPathName();
    // The path's last four characters give way to "@.acg": "tiles.acg" becomes "tiles@.acg".
    const std::string target = (path.size() >= 4 ? path.substr(0, path.size() - 4) : path) + "@.acg";
    Bytes bytes;
    // The file holds the console's order.
    if (m_eightBySixteen && !CEightBySixteenLayout::Rearrange(copy, false)) return;
    if (!EncodeAcgFile(copy, bytes)) return;
    if (!AppendAcgTrailer(bytes, target, m_relatedPalette)) {
      ShowMessage(Format("%s\n\nThe related palette path is too long to be stored.", target.c_str()),
                  MB_OK | MB_ICONERROR);
      return;
    }
    std::string error;
    if (!WriteFileAtomic(target, bytes, &error)) {
      ShowMessage(Format("Cannot save the file %s.\n%s", target.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
      return;
    }
  }
  // Users of this file are renumbered whenever the condenser moved characters, with either option.
  if (result.Changed()) m_services.characters->RenumberCharacters(GetPathName(), result.oldNumbers, result.newNumbers);
  // Only the in-place result changes what the preview shows.
  if (option == 0) UpdateLivePreview(true);
}

void CCadDoc::ShowProperties() {
  CPropertyDlg dlg;
  // The dialog lists the open palettes and starts at the current link.
  dlg.Init(GetPathName(), m_services.palettes->OpenPalettePaths(), GetRelatedPalette());
  if (Platform().RunDialog(dlg) != IDOK) return;
  SetRelatedPalette(dlg.ResultPath());
  // Documents that use this file are told of the new link.
  m_services.characters->PaletteLinkChanged(GetPathName());
  UpdateAllViews(nullptr, kHintPaletteChanged);
  // On a true-colour display the colours follow the link.
  ApplyPalette();
}

void CCadDoc::UpdateLivePreview(bool wholeFile) {
  if (!m_hasData) return;
  IPreviewServices& preview = *m_services.preview;
  ICharacterEvents& characters = *m_services.characters;
  const std::string& path = GetPathName();
  const uint32_t mask = preview.PreviewMask(path);
  CLivePacketBuilder packets(mask);
  uint8_t data[64];
  // The changed list holds 512 characters; when more changed, every one is still sent, found
  // from the changed flags, and the users of the file hear of it once.
  std::vector<CPoint> changed;
  const int rows = m_bank->HeightInChars(), columns = m_bank->WidthInChars();
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      if (m_bank->IsChanged(column, row)) changed.push_back(CPoint(column, row));
  // Over the list's limit, the flags are cleared, but the scan above has already found every
  // changed cell, so each one is still sent.
  if (changed.size() > CCharBank::kChangedListBytes / 8) {
    wholeFile = true;
    m_bank->ClearChanged();
  } else {
    changed.clear();
    // Otherwise the bank's own changed list supplies the cells, ending at x = -1.
    m_bank->CollectChanged();
    for (CPoint c = m_bank->NextChanged(); c.x != -1; c = m_bank->NextChanged()) changed.push_back(c);
  }
  for (const CPoint& c : changed) {
    const int n = CharNumberAt(c.x, c.y);
    // Per-character notices go out only for a named document and only when the update is not
    // whole-file.
    if (!path.empty() && !wholeFile) characters.CharacterChanged(path, n);
    if (mask) packets.Add(n, data, m_bank->GetCharacterData(data, c.x, c.y));
  }
  std::vector<Bytes> out = packets.Finish();
  // With a mask but nothing packed, one two-byte zero packet is still sent.
  if (mask && out.empty()) out.push_back(Bytes(2, 0));
  for (const Bytes& p : out) preview.SendLiveUpdate(p);
  if (wholeFile && !path.empty()) characters.CharacterFileChanged(path);
  // Documents that use this file repaint in every case.
  characters.RepaintDocumentsUsing(path);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CCadDoc::OnCommand(int id) {
  // A palette command passes its offset from ID_CAD_PALETTE0 as the palette.
  if (id >= ID_CAD_PALETTE0 && id <= ID_CAD_PALETTEF) {
    SetSelectionPalette(id - ID_CAD_PALETTE0);
    return true;
  }
  if (id >= ID_CAD_BLOCK0 && id <= ID_CAD_OBJ) {
    // A block command chooses, by its offset from ID_CAD_BLOCK0, which preview source takes this
    // file.
    m_services.preview->SetPreviewCharacterSource(id - ID_CAD_BLOCK0, GetPathName());
    return true;
  }
  // Copy and cut run through the shared clipboard helper with this document's Copy and Cut.
  if (RunClipboardCommand(
          id, [this](CDataObject& d) { return Copy(d); }, [this](CDataObject& d) { return Cut(d); }))
    return true;
  switch (id) {
    case ID_EDIT_UNDO: Undo(); return true;
    case ID_EDIT_REDO: Redo(); return true;
    case ID_CAD_8X16: ToggleEightBySixteen(); return true;
    case ID_CAD_VOLUNTARY: FreeRotation(); return true;
    case ID_CAD_TRY_AGAIN: TryAgain(); return true;
    case ID_CAD_PROPERTIES: ShowProperties(); return true;
    case ID_CAD_CONDENSE: Condense(); return true;
    case ID_CAD_TO_4BIT: ConvertBitMode(1); return true;
    case ID_CAD_TO_8BIT: ConvertBitMode(0); return true;
    case ID_CAD_DELETE:
      DeleteSelection();
      UpdateAllViews(nullptr, kHintRepaintAll);
      return true;
    case ID_CAD_VFLIP: FlipSelection(2); return true;
    case ID_CAD_HFLIP: FlipSelection(1); return true;
    case ID_CAD_ROT90: RotateSelection(1); return true;
    case ID_CAD_ROT180: RotateSelection(2); return true;
    case ID_CAD_ROT270: RotateSelection(3); return true;
    case ID_CAD_COLOR_CHANGE: RedrawSelection(); return true;
    default: return CDocument::OnCommand(id);
  }
}

bool CCadDoc::OnUpdateCommand(CCmdUI& ui) {
  const int id = ui.Id();
  const bool floating = m_floating.Exists();
  if ((id >= ID_CAD_PALETTE0 && id <= ID_CAD_PALETTEF)) {
    // Palette commands need a selection.
    ui.Enable(floating);
    return true;
  }
  if (id >= ID_CAD_BLOCK0 && id <= ID_CAD_OBJ) {
    ui.Enable(true);
    return true;
  }
  switch (id) {
    case ID_EDIT_UNDO: ui.Enable(CanUndo()); return true;
    case ID_EDIT_REDO: ui.Enable(CanRedo()); return true;
    case ID_CAD_8X16:
      ui.Enable(true);
      ui.SetCheck(m_eightBySixteen);
      return true;
    case ID_CAD_TRY_AGAIN:
    case ID_CAD_PROPERTIES:
    case ID_CAD_CONDENSE: ui.Enable(true); return true;
    case ID_CAD_TO_4BIT:
    // Bit-mode conversion is disabled for full 8-bit documents.
    case ID_CAD_TO_8BIT: ui.Enable(!m_full8Bit); return true;
    case ID_CAD_VOLUNTARY:
    case ID_CAD_DELETE:
    case ID_CAD_VFLIP:
    case ID_CAD_HFLIP:
    case ID_CAD_ROT90:
    case ID_CAD_ROT180:
    case ID_CAD_ROT270:
    case ID_CAD_COLOR_CHANGE:
    case ID_EDIT_COPY:
    // These commands, copy and cut included, need a selection.
    case ID_EDIT_CUT: ui.Enable(floating); return true;
    default: return CDocument::OnUpdateCommand(ui);
  }
}

}  // namespace zq
