#pragma once
// The character document: one character file held in a working bank, a snapshot bank for
// undo, the floating selection, the link to the palette file its characters were drawn with,
// and the commands that act on the whole document. It glues small parts together: the undo
// history (CCharUndoHistory), the floating selection (CFloatingSelection), the clipboard
// formats (CCharClipboard), condensing (CCharCondenser), the 8 x 16 layout
// (CEightBySixteenLayout) and the live preview packets (CLivePacketBuilder).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chardata/CCharBank.h"
#include "chardata/CCharClipboard.h"
#include "chardata/CCharUndoHistory.h"
#include "chardata/CFloatingSelection.h"
#include "charedit/CadServices.h"
#include "charedit/CadStroke.h"
#include "common/ByteOrder.h"
#include "framework/CDocument.h"
#include "framework/CView.h"
#include "framework/IToolTarget.h"

namespace zq {

class CDrawContext;

// Update hints of the character views.
enum CadHint : int {
  kHintRepaintAll = 0,
  kHintCellsChanged = 1,  // arg: PixelRect of cells
  kHintPaletteChanged = 4,
  kHintSelectionMoved = 6,  // arg: PixelRect of bank pixels
  kHintPaintPending = 7,
  kHintTitle = 9,
  kHintActivate = 16,
};

class CCadDoc : public CDocument, public IToolTarget {
public:
  static constexpr const char* kMsgEightBySixteenNeedsFourBit =
      "8x16 mode needs 4-bit characters in the first 16 rows (character numbers 000-1FF).\n"
      "Convert the 8-bit characters there to 4-bit characters first.";
  static constexpr const char* kMsgBitModeInEightBySixteen =
      "Characters in the first 16 rows cannot change their bit mode while 8x16 mode is on.\n"
      "Switch 8x16 mode off first.";
  static constexpr const char* kMsgCondenseInEightBySixteen =
      "Condensing would move 8-bit characters into the first 16 rows, which 8x16 mode cannot show.\n"
      "Switch 8x16 mode off first.";

  // Made with the roles it reports to (the neutral ones without the application).
  explicit CCadDoc(const CadServices& services = CadServices());
  ~CCadDoc() override;
  const CadServices& Services() const { return m_services; }

  // ---- the shared tool state
  ToolTargetKind ToolKind() const override { return ToolTargetKind::kCharacter; }
  bool HasToolSelection() const override { return HasSelection(); }

  // ---- files
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  bool SaveModified() override;
  // Makes a fresh document of the kind without asking (File New after the kind choice).
  bool CreateNew(int kind);
  // The file's bytes as they would be saved to `path` (bank, then the trailer).
  bool EncodeFile(const std::string& path, Bytes& out);
  // Fills a new document from a ".cgx" (or ".acg") file; it takes that path with ".acg" and
  // stays modified, so its first save asks for a name. False when the file was refused.
  bool ImportCharacters(const std::string& path);
  // Fills a new document from a ".bmp" file (full: the screen-only kind); with `colours` the
  // bitmap's colours replace the current palette's. Named and marked as ImportCharacters.
  bool ImportBitmap(const std::string& path, bool colours, bool wrap, bool full);
  // Reverts to the saved file, dropping every change and the undo history. False (and
  // nothing lost) when the file cannot be read.
  bool TryAgain();

  // ---- what other windows ask
  CCharBank& Bank() { return *m_bank; }
  const CCharBank& Bank() const { return *m_bank; }
  const CCharBank& SnapshotBank() const { return *m_snapshot; }
  int Kind() const { return m_kind; }
  bool HasData() const { return m_hasData; }
  bool IsFull8Bit() const { return m_full8Bit; }
  bool IsEightBySixteen() const { return m_eightBySixteen; }
  int Width() const { return 32; }
  int Height() const { return 32; }
  int BankWidth() const { return 256; }
  int BankHeight() const { return 256; }
  // A number unique to this document for the life of the process ("ZQ.CADreorder-%d").
  int DocumentNumber() const { return m_number; }
  uint32_t GetColor(int palette, int colour) const;
  // Numbers are the console's: in 8 x 16 mode the shown cell is first taken back to its place.
  int CharNumberAt(int column, int row) const;
  CPoint CellOfNumber(int number) const;
  // 0 without data or for a number beyond the bank; else the character as the console reads
  // it (a full 8-bit document counts one number per character) and 1.
  int RenderCharacterByNumber(int number, CCharCanvas& target, int kind) const;
  // The same character's 64 pixels (rows top down) only; 0 where the above gives 0.
  int CharacterPixelsByNumber(int number, uint8_t* pixels, int kind) const;
  void BlitCharacters(CDrawContext& dc, int zoom, int x, int y, int column1, int row1, int column2, int row2) const;

  std::string GetRelatedPalette() const;
  void SetRelatedPalette(const std::string& path);
  const std::string& SavedRelatedPalette() const { return m_savedRelatedPalette; }
  bool LastSaveResult() const { return m_lastSave; }
  // The bank's colours from the palette documents; hint 0.
  void ApplyPalette();

  // ---- drawing tools
  // One edit of a drawing tool, described whole by the view (see CadStroke).
  void ToolAction(const CadStroke& stroke);
  // The eyedropper: the palette bar cell (column = colour, row = palette) of the pixel's value;
  // false outside the bank.
  bool PickColor(CPoint point, int& column, int& row) const;
  CPoint StartPoint() const { return m_start; }
  CPoint PreviousPoint() const { return m_previous; }

  // ---- undo
  void MarkDirty(int column1, int row1, int column2, int row2);
  void Checkpoint();
  // Checkpoint when something changed since the last one, so that the step an operation makes
  // next holds what the user saw just before it.
  void CheckpointPending();
  void Undo();
  void Redo();
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  const CCharUndoHistory& History() const { return m_history; }
  bool ChangedSinceCheckpoint() const { return m_changed; }
  // Also remembered as the flag of the state the next undo step starts from.
  void SetModifiedFlag(bool modified = true) override;

  // ---- the floating selection
  bool HasSelection() const { return m_floating.Exists(); }
  const CFloatingSelection& Floating() const { return m_floating; }
  void SelectRect(int x1, int y1, int x2, int y2);
  void SelectAll();
  void LiftAndDraw(bool copy);
  void PutBack();
  // A transform of the floating selection as one undo step: put back, change, lift again.
  void TransformSelection(const std::function<void(CFloatingSelection&)>& change);
  void FinishSelection(bool checkpoint);
  // The image becomes the floating selection at (x, y), shown width1 + 1 by height1 + 1.
  void PasteImage(std::unique_ptr<CCharCanvas> image, int x, int y, int width1, int height1, bool checkpoint);
  void FlipSelection(int kind);
  void RotateSelection(int quarterTurns);
  // The free rotation preview: the unrotated image rotated by the angle (clockwise for
  // positive angles, like the quarter turns).
  void RotateSelectionBy(int degrees);
  // "Voluntary": the "Rotate Angle" dialog with a live preview; OK keeps the rotation as one
  // undo step, Cancel restores the image.
  void FreeRotation();
  bool IsRotationPreview() const { return m_rotationPreview; }
  void SetSelectionPalette(int palette);
  void NudgeSelection(int direction);
  // `charUnit`: the selection mode of the tool state (whole characters or single pixels).
  void ResizeSelection(int handle, CPoint point, bool charUnit);
  void RedrawSelection();
  // The block made from the most recent selection (screen cells), empty before any.
  const Bytes& LastSelectionCells() const { return m_lastSelectionCells; }

  // ---- clipboard
  bool Copy(CDataObject& data);
  bool Cut(CDataObject& data);
  void DeleteSelection();
  bool PasteFromClipboard(int x, int y);
  bool PasteFromData(const CDataObject& data, int x, int y);

  // ---- drag and drop
  // The drag source: fills the object for a drag that started at the bank point; the
  // selection leaves the bank while it is dragged.
  bool BeginDrag(CDataObject& data, CPoint dragPoint, const CView* sourceView = nullptr);
  // After the drag: `effect` is what the drop did (none when it was refused); a move with the
  // Reorder tool finishes the selection.
  void EndDrag(DropEffect effect, CadDragTool tool);
  // A drag of this document's selection is running.
  bool IsDragRunning() const { return m_dragRunning; }
  const CView* DragSourceView() const { return m_dragSourceView; }
  // Whether the data would be taken at the bank point with the tool in force.
  bool AcceptsDrop(const CDataObject& data, CPoint point, CadDragTool tool) const;
  // Move for data of this very document, copy with Ctrl or from elsewhere; none when refused.
  DropEffect DropEffectFor(const CDataObject& data, CPoint point, CadDragTool tool, unsigned keys) const;
  // Where dropped data would land (bank pixels); empty when the data is not acceptable.
  PixelRect DropRect(const CDataObject& data, CPoint point, CadDragTool tool) const;
  bool Drop(const CDataObject& data, CPoint point, DropEffect effect, CadDragTool tool);

  // ---- document commands
  // direction 1 ("4bit") splits 8-bit characters, 0 ("8bit") joins pairs of 4-bit ones, over
  // the floating rectangle or the whole bank.
  void ConvertBitMode(int direction);
  void ToggleEightBySixteen();
  void Condense();
  // The "Property" dialog.
  void ShowProperties();
  // The live preview of changed characters, the change notifications and the repaint of the
  // screens and OBJs that use this file. With `wholeFile`, or when more characters changed than
  // the changed list holds, the screens and OBJs are told that the whole file changed instead
  // of each character.
  void UpdateLivePreview(bool wholeFile = false);

  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  // Hints to the views (the argument is copied first, so it may be a temporary).
  void NotifyCells(const PixelRect& cells);
  void NotifySelection(const PixelRect& pixels);

private:
  // Takes the file's characters, kind and related palette; the state before goes, undo included.
  bool ReplaceFromFile(const std::string& path);
  // Takes a loaded or made bank as the document's characters, with its colours and a fresh
  // snapshot; the state before goes, undo included.
  bool TakeBank(std::unique_ptr<CCharBank> bank, int kind, const std::string& related);
  // An imported document is named after its source with ".acg" and stays modified.
  void TakeImportedName(const std::string& source);
  bool LoadInto(const std::string& path, std::unique_ptr<CCharBank>& bank, int& kind, std::string& related);
  void ResetState();
  // The bank as files hold it: the working bank, or in 8 x 16 mode a copy in the console's
  // order kept in `copy` (nullptr when memory ran out).
  CCharBank* BankForFile(std::unique_ptr<CCharBank>& copy);
  // The bank's own writers (".cgx"), in the console's order.
  bool SaveBankAs(const std::string& path);
  void CopyToSnapshot();
  void MarkDirtyPixels(const PixelRect& pixels, bool change);
  void SetModified(bool on);
  std::vector<uint8_t> OpaqueTable() const;
  PixelRect DrawFloating();
  void DiscardSelection();
  void RebuildFloating(const CharUndoStep& step);
  std::unique_ptr<CharUndoStep> MakeStep(bool withCells);
  // The selection (with the pixels under it) into a step's floating fields.
  void CaptureFloating(CharUndoStep& step) const;
  // The selection and modified flag that belong with the snapshot bank from now on.
  void TakeSnapshotState();
  // Changes since the last checkpoint that no step holds yet.
  bool HasPendingChanges() const;
  // Writes a step's cells (after undoing what changed since the last checkpoint) and rebuilds
  // its selection; the snapshot follows.
  void RestoreStep(const CharUndoStep& step);
  // Every cell's bit mode, row by row (a change of them moves character numbers).
  std::vector<int> BitModes() const;
  void Renumber(const PixelRect& sourceCells, CPoint cellOffset);
  std::string MarkerFormat() const;
  bool ReadDropMarker(const CDataObject& data, CadDragTool tool, CharMarker& marker) const;
  bool DropFromThisDocument(const CDataObject& data) const;
  void ClearSourceForCut();

  CadServices m_services;
  std::unique_ptr<CCharBank> m_bank;
  std::unique_ptr<CCharBank> m_snapshot;
  CCharUndoHistory m_history;
  CFloatingSelection m_floating;
  std::unique_ptr<CCharCanvas> m_unrotated;
  int m_number = 0;
  int m_kind = 0;
  bool m_hasData = false;
  bool m_full8Bit = false;
  bool m_eightBySixteen = false;
  bool m_changed = false;
  bool m_rotationPreview = false;
  bool m_lastSave = false;
  bool m_dragRunning = false;
  const CView* m_dragSourceView = nullptr;
  CPoint m_start;
  CPoint m_previous;
  std::string m_relatedPalette;
  std::string m_savedRelatedPalette;
  Bytes m_lastSelectionCells;
  // The selection and modified flag of the state the snapshot bank holds.
  std::unique_ptr<CharUndoStep> m_snapState;
  // The last checkpoint found nothing changed, so its step holds the snapshot's state.
  bool m_lastStepIsSnapshot = false;
};

}  // namespace zq
