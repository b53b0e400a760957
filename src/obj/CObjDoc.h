#pragma once
// The OBJ document (".aob"): up to 256 sequences of placed OBJs, the animations that show them
// one after another, the link to the character document whose characters they draw, and the
// undo history of whole-sequence snapshots.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chardata/CCharCanvas.h"
#include "common/ByteOrder.h"
#include "framework/CDataObject.h"
#include "framework/CDocument.h"
#include "framework/CView.h"
#include "framework/IToolTarget.h"
#include "obj/AnimeData.h"
#include "obj/CObjCharCache.h"
#include "obj/CObjSelection.h"
#include "obj/IObjHintSink.h"
#include "obj/ObjBlock.h"
#include "obj/ObjSequence.h"
#include "obj/ObjServices.h"
#include "obj/ObjSnapshot.h"

namespace zq {

class CObjDoc : public CDocument, public IToolTarget {
public:
  static constexpr int kMaxSequences = 256;
  static constexpr size_t kMaxLinkLength = 259;

  static constexpr const char* kMsgSequenceLimit = "OBJ data maximum.";
  static constexpr const char* kMsgSequenceFull = "Obj cannot be placed any more.";
  static constexpr const char* kMsgPlaceLimit =
      "The upper limit to place Obj in 1 sequence has been exceeded.\nThe portion exceeded will be deleted.";
  static constexpr const char* kMsgCharacterRange =
      "Character is still extending over a block.\nCharacters of more than 0xff cannot be placed.";
  static constexpr const char* kMsgEightBySixteen =
      "Characters of odd numbers cannot be placed by 8x16 mode.\nOdd-numbered characters will be deleted.";
  static constexpr const char* kMsgLinkChanged = "Related character has been changed. Would you like to save\nit?\n";

  // Made with the roles it reports to (the neutral ones without the application).
  explicit CObjDoc(const ObjServices& services = ObjServices());
  ~CObjDoc() override;
  const ObjServices& Services() const { return m_services; }

  // ---- the shared tool state: the OBJ editor's placements are not a tool selection
  ToolTargetKind ToolKind() const override { return ToolTargetKind::kObj; }
  bool HasToolSelection() const override { return false; }

  // ---- Framework
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  void DeleteContents() override;
  void OnCloseDocument() override;
  // The save question, then the related-character question when the link changed.
  bool SaveModified() override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  // The state of a new document without naming it: one empty sequence, one animation, one
  // undo snapshot without the modified mark.
  void InitNew();
  // "Try Again": discards everything and opens the document's own path again.
  bool ReloadFromDisk();

  // ---- Sequences
  int SequenceCount() const { return int(m_seqs.size()); }
  bool HasSequence(int n) const { return n >= 0 && n < SequenceCount(); }
  ObjSequence& Sequence(int n) { return m_seqs[size_t(n)]; }
  const ObjSequence& Sequence(int n) const { return m_seqs[size_t(n)]; }
  // The new sequence's number, or -1 after "OBJ data maximum.".
  int AddSequence();
  // Later sequences move down; a document left empty gets a new sequence 0 at once.
  bool DeleteSequence(int n);
  bool IsSequenceOpen(int n) const { return HasSequence(n) && m_open[size_t(n)]; }
  void SetSequenceOpen(int n, bool open);

  // ---- Entries (the caller records)
  bool InsertEntry(int seq, int index, const ObjEntry& entry);
  // The new entry's index, or -1 when the sequence does not exist or is full.
  int AppendEntry(int seq, const ObjEntry& entry, int dx, int dy);
  bool DeleteEntry(int seq, int index);
  // Smallest rectangle holding all entries at their true sizes; all zero for an empty sequence.
  CRect BoundingBox(int seq) const;

  // ---- Selection (the editor's list, kept equal to the selected flags)
  void ToggleSelect(int seq, int index, CObjSelection& sel);
  // Toggles the topmost entry under the point with its group; the entry hit, or -1.
  int SelectAtPoint(int seq, CPoint point, CObjSelection& sel);
  // Toggles every entry touching the rectangle and completes groups; records when any was hit.
  bool SelectInRect(int seq, CRect rect, CObjSelection& sel);
  // Unselects everything of the sequence without recording.
  void ClearSelection(int seq, CObjSelection& sel);
  // A tool that ends selections was chosen: every editor of the document drops its selection.
  void EndSelection() { Notify(nullptr, kObjHintClearSelection); }
  // Deletes the selected entries (highest number first) and records.
  bool DeleteSelected(int seq, CObjSelection& sel);
  // Palette tool: unselected entries touching the rectangle and their groups; records on a hit.
  bool PaintPalette(int seq, CRect rect, int palette);
  int SmallestFreeGroup(int seq, int from) const;
  bool CanGroup(int seq) const;
  bool CanGroupCancel(int seq) const;
  bool Group(int seq);
  bool GroupCancel(int seq);

  // ---- Character mode and numbering
  int CharMode() const { return m_charMode; }  // 1 = 8x8, 2 = 8x16
  // 2 asks first and deletes entries of odd character numbers; false when cancelled.
  bool SetCharMode(int mode);
  // The mode as a file gives it, without asking or recording.
  void SetCharModeDirect(int mode) { m_charMode = mode == 2 ? 2 : 1; }
  int Mapping2D() const { return m_mapping2D; }
  void SetMapping2D(int mapping) { m_mapping2D = mapping ? 1 : 0; }
  // The character at column j, row i of the entry.
  static int CharacterAt(const ObjEntry& e, int row, int column, int mapping2D);

  // ---- Links (through the preview project while it is active)
  std::string GetBankPath(int bank) const;
  void SetBankPath(int bank, const std::string& path);
  std::string GetCharacterPath() const { return GetBankPath(0); }
  // The document's own link, whatever the preview project says.
  const std::string& Link() const { return m_link; }
  void SetLink(const std::string& path) {
    if (path.size() <= kMaxLinkLength) m_link = path;
  }
  const std::string& SavedLink() const { return m_savedLink; }
  void SetSavedLink(const std::string& path) { m_savedLink = path; }
  // The link as the legacy import sets it (cut at 260 characters).
  void SetImportedLink(const std::string& path);

  // ---- Animations
  int AnimeCount() const { return int(m_animes.size()); }
  std::vector<AnimeData>& Animes() { return m_animes; }
  const std::vector<AnimeData>& Animes() const { return m_animes; }
  // i = -1: the current one; past the end: the last, which becomes current; null when none.
  AnimeData* Anime(int i);
  AnimeData* AnimeOrNew(int i);
  int AddAnime();
  bool DeleteAnime(int i);
  int CurrentAnime() const { return m_currentAnime; }
  void SetCurrentAnime(int i);
  // Frame editing; anime -1 = the current animation.
  bool SetFrame(int anime, int pos, int seq, int duration);
  // pos -1 appends; false at 255 frames.
  bool InsertFrame(int anime, int pos, int seq, int duration);
  bool DeleteFrame(int anime, int pos);
  bool StepFrameSequence(int anime, int pos, bool up);
  bool StepFrameDuration(int anime, int pos, bool up);
  // Deletes frames first to last (inclusive, clipped); returns how many went.
  int DeleteFrameRange(int anime, int first, int last);
  // Inserts frames one after another from pos; those that do not fit are skipped. Returns how
  // many were inserted.
  int InsertFrames(int anime, int pos, const std::vector<AnimeFrame>& frames);
  // A drop into an animation view: with a move from the same view the range first..last is
  // taken out first (the insertion index follows). Returns the index of the first inserted
  // frame, or -1 when nothing was inserted.
  int DropFrames(int anime, const std::vector<AnimeFrame>& frames, int insertAt, bool moveFromSameView, int rangeFirst,
                 int rangeLast);
  // Frames first to last as "ZQ.CADanimedata" with the "ZQ.CAD" marker of kind 3.
  bool CopyFrames(int anime, int first, int last, CDataObject& out) const;
  // The frames of a "ZQ.CADanimedata" block inserted at pos; how many went in.
  int PasteFrames(int anime, int pos, const CDataObject& data);
  // The target's block for one animation at base address `base`: the frame table, then every
  // sequence's record (x with its true bit 8). False when the animation does not exist.
  bool BuildTargetAnimeBlock(int anime, uint32_t base, Bytes& out) const;

  // ---- Drawing
  // Draws the sequence with its origin at (ox, oy) into an 8-bit image (pixel values, colour
  // table from the palette) or a 24-bit image (colours). Colour 0 is transparent. False when a
  // character cannot be had.
  bool RenderSequence(int seq, CCharCanvas& target, int ox, int oy);
  bool RenderEntries(const std::vector<ObjEntry>& entries, CCharCanvas& target, int ox, int oy);
  // The sequence drawn at the centre of a 256 x 256 picture on the preview background; built on
  // demand, null when it cannot be drawn.
  const CCharCanvas* PreviewImage(int seq);
  void DropPreview(int seq);
  void DropAllPreviews() { m_previews.clear(); }
  CObjCharCache& CharCache() { return m_cache; }
  // A character document changed character `number`: its cached images go.
  void CharacterChanged(const std::string& path, int number);
  // A character document closed: its images go and the views redraw.
  void CharacterDocumentClosed(const std::string& path);
  // Character documents closed: the images of every file `isOpen` denies go.
  void ForgetClosedCharacters(const std::function<bool(const std::string&)>& isOpen);
  // A character file was saved under another name: a link naming it follows.
  void CharacterFileRenamed(const std::string& oldPath, const std::string& newPath);
  // A character document linked to this one was edited: the views redraw (hint 4).
  void LinkedCharactersEdited(const std::string& path);
  // Whether bank 0 or 1 names the path (without regard to case).
  bool IsLinkedTo(const std::string& path) const;

  // ---- Renumbering
  void RemapCharacters(const std::string& characterPath, const int* oldNumbers, const int* newValues, int count);
  void RemapCharactersInRange(int firstSeq, int lastSeq, const int* oldNumbers, const int* newValues, int count);

  // The character change tool: for sequences first to last, bank >= 0 puts every entry's
  // character into that bank of 256 characters (the low 8 bits kept), and every entry moves by
  // (dx, dy). Records when anything changed.
  bool ChangeCharacters(int firstSeq, int lastSeq, int bank, int dx, int dy);

  // ---- Clipboard, drag and placement
  // "ZQ.CAD", the picture and "ZQ.CADobjdata" of the selection. With `relative` the positions
  // are relative to the bounds' top-left (a drag); grab is the drag's start point.
  bool CopySelection(int seq, const CObjSelection& sel, CDataObject& out, CPoint grab, bool relative);
  // Copy, then delete the selection.
  bool CutSelection(int seq, CObjSelection& sel, CDataObject& out);
  // Screen cells first, else OBJ entries, placed at (0, 0). False when nothing usable was there.
  bool Paste(int seq, const CDataObject& data, CObjSelection& sel);
  // A drop at `point` (sequence coordinates of the block's top-left, see DropPoint).
  // `ownMove`: the drag started in this same view with the move effect.
  bool Drop(int seq, const CDataObject& data, bool ownMove, CPoint point, CObjSelection& sel);
  // Whether the editor accepts the data object.
  static bool AcceptsDrop(const CDataObject& data);
  // The sequence point of a drop: client point p, scroll s, zoom z, marker offset.
  static CPoint DropPoint(CPoint client, CPoint scroll, int zoom, int markerX, int markerY);
  // Places a block at (dx, dy) with every limit and group rule; always records.
  void PlaceBlock(int seq, const ObjBlock& block, int dx, int dy, CObjSelection& sel);

  // ---- Undo
  // The edit step: drop previews, cut the redo steps, mark modified when asked, hint 9, append
  // a snapshot, ask for the target's OBJ update.
  void Record(int seq = -1, bool markModified = true);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return m_undoPos > 0; }
  bool CanRedo() const { return m_undoPos + 1 < int(m_snapshots.size()); }
  int UndoPosition() const { return m_undoPos; }
  int SnapshotCount() const { return int(m_snapshots.size()); }
  // One snapshot of the current state, with the modified mark as it stands.
  void ResetUndo();

  // ---- Notifications to the editor and entry-list views
  void Notify(CView* sender, int hint, const int* arg = nullptr);
  void NotifySeq(CView* sender, int hint, int seq) { Notify(sender, hint, &seq); }
  bool NotifyViews() const { return m_notifyViews; }
  void SetNotifyViews(bool on) { m_notifyViews = on; }

  // ---- Commands without windows
  void ShowObjectList();
  // "DISPLAY PREVIEW SET-UP ON OBJ0" to "...OBJ3".
  void SetPreviewSlot(int slot);
  bool IsSaved() const { return m_saved; }

  // ---- Legacy import (".obj"), on a new document
  bool Import(const std::string& path);

  // Replaces the data after a file was read (the reader checked everything).
  void AdoptLoaded(std::vector<ObjSequence> seqs, std::vector<AnimeData> animes, int mapping2D);
  void MarkSaved() { m_saved = true; }

private:
  ObjSnapshot TakeSnapshot() const;
  void RestoreSnapshot(const ObjSnapshot& s);
  bool RenderInto(const ObjEntry* const* entries, size_t count, CCharCanvas& target, int ox, int oy);
  void PlaceSelected(int seq, int index, CObjSelection& sel);

  ObjServices m_services;
  std::vector<ObjSequence> m_seqs;
  std::vector<char> m_open = std::vector<char>(kMaxSequences, 0);
  std::string m_link;
  std::string m_savedLink;
  int m_charMode = 1;
  std::vector<ObjSnapshot> m_snapshots;
  int m_undoPos = 0;
  std::vector<AnimeData> m_animes;
  int m_currentAnime = 0;
  int m_mapping2D = 1;
  bool m_saved = false;
  bool m_notifyViews = true;
  CObjCharCache m_cache;
  std::map<int, std::unique_ptr<CCharCanvas>> m_previews;
};

}  // namespace zq
