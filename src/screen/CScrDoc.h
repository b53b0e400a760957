#pragma once
// The screen document: one background map (size, modes, cells, clear code), the two links to
// character files whose characters it shows, the composed picture, the floating block through
// which cells are lifted, moved, pasted and stamped, the undo history, the ".asc" file and the
// legacy ".scr" import, and what the screen sends to the target.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chardata/CCharCanvas.h"
#include "chardata/PixelRect.h"
#include "common/ByteOrder.h"
#include "framework/CDataObject.h"
#include "framework/CDocument.h"
#include "framework/Geometry.h"
#include "framework/IToolTarget.h"
#include "framework/ReadDocumentFile.h"
#include "screen/CScrMap.h"
#include "screen/CScrUndoHistory.h"
#include "screen/ScrCell.h"
#include "screen/ScrClipboard.h"
#include "screen/ScrFloatingBlock.h"
#include "screen/ScrStroke.h"
#include "screen/ScreenServices.h"

namespace zq {

class CCadDoc;
class CDocTemplate;
class CScrPropertyDlg;

// Update hints of the screen views. Hint 8 carries a const PixelRect* of cells (inclusive).
enum ScrHint : int {
  kScrHintRepaintAll = 0,
  kScrHintRepaintNow = 7,
  kScrHintCells = 8,
  kScrHintTitle = 9,
  kScrHintActivate = 16,
  kScrHintSizeChanged = 24,
};

class CScrDoc : public CDocument, public IToolTarget, private IScrCharacterSource {
public:
  static constexpr int kMaxLinkLength = 259;
  static constexpr const char* kNewNameFormat = "ZQ-ZTR-CAD%d.ASC";
  static constexpr const char* kMsgNotFound = zq::kMsgNotFound;
  static constexpr const char* kMsgUnknownFormat = zq::kMsgUnknownFormat;
  static constexpr const char* kMsgNewerVersion = zq::kMsgNewerVersion;
  static constexpr const char* kMsgBitModeMixed =
      "Characters with different bit mode are mixed in the character window and the screen window, "
      "which are to be arranged.  Do you want to continue arranging?";
  static constexpr const char* kMsgRelatedCharacterChanged =
      "Related character has been changed. Would you like to save\nit?\n";

  // Where a block being placed comes from.
  enum class BlockOrigin { Paste, Drop, OwnDragMove, OwnDragCopy };

  // Made with the roles it reports to (the neutral ones without the application).
  explicit CScrDoc(const ScreenServices& services = ScreenServices());
  ~CScrDoc() override;
  const ScreenServices& Services() const { return m_services; }

  // ---- the shared tool state
  ToolTargetKind ToolKind() const override { return ToolTargetKind::kScreen; }
  bool HasToolSelection() const override { return HasSelection(); }

  // ---- framework
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override { return ReadScreenFile(path); }
  bool OnSaveDocument(const std::string& path) override { return WriteScreenFile(path); }
  void DeleteContents() override;
  // The framework's save question, then the related-character question when the links
  // differ from those of the last load or save.
  bool SaveModified() override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  // ---- files
  // A fresh 64 x 64 text-mode 4-bit screen, all cells clear, no links (the path is left alone).
  void CreateNew();
  bool WriteScreenFile(const std::string& path);
  // `revert`: "Try Again", which does not open the linked character document.
  bool ReadScreenFile(const std::string& path, bool revert = false);
  // The bytes WriteScreenFile writes to `path`.
  void EncodeFile(const std::string& path, Bytes& out) const;
  // Fills this document from a legacy ".scr" file.
  bool ImportScreen(const std::string& path);
  // "READ SCR FILE": the import dialog, then a new screen of `screenTemplate` linked to the
  // chosen character file (among those `characters` lists) and shown. nullptr when cancelled
  // or the import failed.
  static CScrDoc* ReadScrFileCommand(CDocTemplate& screenTemplate, ICharacterDocuments& characters);
  // "Try Again": reloads the file, discarding the floating block and the undo history.
  bool TryAgain();

  // ---- size, modes and cells
  int Width() const { return m_map.Width(); }
  int Height() const { return m_map.Height(); }
  bool IsRotation() const { return m_rotation; }
  int BitMode() const { return m_bitMode; }
  ScrComposeMode ComposeMode() const;
  const CScrMap& Map() const { return m_map; }
  const ScrCell& Cell(int x, int y) const { return m_map.Cell(x, y); }
  const ScrCell& ClearCode() const { return m_clearCode; }
  // Sets a cell and redraws it, outside the undo steps (building a screen, tools of zqcad).
  void SetCell(int x, int y, const ScrCell& cell);
  // Redraws every clear cell (no undo step of its own).
  void SetClearCode(const ScrCell& code);
  // New size and modes; cells keep their coordinates, new cells are clear; false when the
  // combination is not allowed. A size change is an undo step.
  bool SetModes(int width, int height, bool rotation, int bitMode);
  bool SavedAtLeastOnce() const { return m_savedOnce; }

  // ---- links and colours
  // Link slot 0 or 1; with the preview option "Ignore property of all documents" the preview
  // project's bank paths.
  std::string LinkPath(int slot) const;
  // Paths longer than 259 characters are not taken (false).
  bool SetLinkPath(int slot, const std::string& path);
  // The palette the screen draws with: the related palette of link 0's character document,
  // else of link 1's ("" when neither is open).
  std::string PalettePath() const;
  // 256 entries 0x00RRGGBB; black when the palette is not open.
  const uint32_t* ColorTable() const { return m_colorTable.data(); }

  // ---- composition
  void ComposeAll();
  void ComposeCells(const PixelRect& cells);
  void EmptyCharacterCache();
  void RefreshColorTable();
  // How many character pictures the cache holds (0 right after a full composition).
  int CachedCharacters() const;

  // ---- notifications from the application
  // A character document changed character c (4-bit units; for a full 8-bit document its own
  // number, one per character): the cells showing it are redrawn, no other cell.
  void OnCharacterChanged(const std::string& path, int c);
  void OnCharacterDocumentClosed(const std::string& path);
  // Whether link 0 or 1 names the character file (without regard to case).
  bool UsesCharacterFile(const std::string& path) const;
  // Any character of the file may have changed (more than the per-character notices carry):
  // every cell and the floating block are composed afresh and the views repaint. False when
  // the screen does not use the file.
  bool OnCharacterFileChanged(const std::string& path);
  void OnCharacterFileRenamed(const std::string& oldPath, const std::string& newPath);
  // Pairs (old number, new entry); bits 13 and 14 of the entry toggle the horizontal and
  // vertical flip. True when the screen took part.
  bool RenumberCharacters(const std::string& path, const std::vector<std::pair<int, int>>& pairs);
  // The same as two lists of equal length (the form the character document broadcasts).
  bool RenumberCharacters(const std::string& path, const std::vector<int>& oldNumbers,
                          const std::vector<int>& newEntries);

  // ---- the floating block
  const ScrFloatingBlock* Floating() const { return m_float.get(); }
  bool HasSelection() const { return m_float != nullptr; }
  void Lift(PixelRect cells);
  void CommitFloating();
  void DiscardFloating();
  void DeleteFloating();
  // One cell in a direction (dx, dy in -1..1); false when the edge would leave the map.
  bool MoveFloating(int dx, int dy);
  // Handles as the tracker numbers them: 0 top-left, 1 top-right, 2 bottom-right,
  // 3 bottom-left, 4 top, 5 right, 6 bottom, 7 left.
  void BeginResize();
  void ResizeFloating(int handle, CPoint cell);
  void FlipFloating(bool vertical);
  void SetFloatingPalette(int palette);
  void SetFloatingPriority(int priority);
  void SelectAll();
  // The block on a data object: "ZQ.CADscrdata", "ZQ.CAD" and the packed bitmap of its
  // picture. For a drag the rectangle's left and top are relative to the grab point (map pixels).
  bool CopyFloating(CDataObject& data) const;
  bool CopyFloatingForDrag(CDataObject& data, CPoint grab) const;
  bool Cut(CDataObject& data);
  // Places a block from a data object with its top-left at `cell`.
  bool PasteBlock(const CDataObject& data, CPoint cell, BlockOrigin origin = BlockOrigin::Paste);
  // A drop at a point in map pixels, placed by the "ZQ.CAD" offsets.
  bool DropBlock(const CDataObject& data, CPoint mapPixel, bool move);
  // The block's cells as this screen would take them (halving 8-bit numbers unless onlyData).
  std::vector<ScrCell> CellsFromBlock(const ScrBlock& block, bool onlyData) const;
  // Reads "ZQ.CADscrdata", else "ZQ.CADscronlydata".
  static bool ReadBlock(const CDataObject& data, ScrBlock& block, bool& onlyData);
  void SetBeingDragged(bool on) { m_beingDragged = on; }
  bool IsBeingDragged() const { return m_beingDragged; }
  // Composes a picture of cells (for drag previews) with this screen's characters and modes.
  void ComposePicture(CScrMap& picture);
  // The same with the characters of another file (a block dragged in from it).
  void ComposePicture(CScrMap& picture, const std::string& characterPath);

  // ---- tools
  void SetPaletteOfRect(PixelRect cells, int palette);
  // One edit of a screen tool, described whole by the view (see ScrStroke); false when it did
  // nothing (a stamp without a pattern).
  bool ToolAction(const ScrStroke& stroke);
  // The stamp pattern (the "ZQ.CADscrdata" layout) over the rectangle; false when there is no
  // pattern.
  bool StampRect(PixelRect cells, const Bytes& pattern, bool onlyData);
  // The pattern as this screen would stamp it, as cells (false when there is none).
  bool StampPattern(const Bytes& bytes, bool onlyData, CScrMap& pattern) const;

  // ---- undo
  bool Undo();
  bool Redo();
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  const CScrUndoHistory& History() const { return m_history; }

  // ---- preview
  // The map as the target's screen blocks hold it.
  void WritePreviewMap(Bytes& out) const;
  std::vector<Bytes> BuildLiveUpdate(const PixelRect& cells, uint32_t mask) const;
  // Sends the cells to every screen block that shows this screen.
  void SendLiveUpdate(const PixelRect& cells);
  // Size of the map in 2 KB screen blocks.
  int PreviewBlockCount() const;
  // The entry that goes to the target for a cell (the floating block's when it covers it).
  uint16_t PreviewEntry(int x, int y) const;

  // ---- properties
  bool EditProperties();
  void ApplyProperties(const CScrPropertyDlg& dlg);

  // ---- helpers for the application and the views
  // The tool a screen applies (Mark in place of tools that screens lack).
  static int EffectiveTool(int currentTool, bool hasSelection);
  // The update rule of a tool command while a screen is active: checked when it is the
  // effective tool, enabled only for Mark, Zoom, Palette, Hand and Stamp.
  static void UpdateToolCommand(CCmdUI& ui, int currentTool, bool hasSelection);
  // "[%dbit] Screen[%s" and "]" or " *]".
  static std::string FrameTitle(const std::string& path, int bitMode, bool modified);

private:
  struct CachedCharacter {
    int8_t state = 0;  // 0 not fetched, 1 found, -1 not available
    uint8_t pixels[64];
  };

  const uint8_t* Character(int c) override;
  void BeginFetch();
  void BeginFetch(const std::string& link);
  bool FetchFromDocument(int c, uint8_t pixels[64]);
  void ComposeFloating();
  bool FillBlockData(CDataObject& data, const CPoint* grab) const;
  void Notify(const PixelRect& cells);
  void NotifyAll(int hint = kScrHintRepaintAll);
  ScrUndoBlock PackFloating() const;
  void UnpackFloating(const ScrUndoBlock& block);
  // An undo record of the changed cells; `mark` decides whether the document becomes
  // modified (by default unless an untouched lifted block is held).
  void TakeUndo(int mark = -1, const ScrUndoBlock* block = nullptr);
  void ApplyRecord(const ScrUndoRecord& record);
  void ClearCells(const PixelRect& cells);
  PixelRect ClipToMap(PixelRect cells) const;
  bool Participates(const std::string& path) const;
  bool RenumberCell(ScrCell& cell, const std::vector<std::pair<int, int>>& pairs) const;
  void Resize(int width, int height);

  ScreenServices m_services;
  CScrMap m_map;
  bool m_rotation = false;
  int m_bitMode = 2;
  ScrCell m_clearCode;
  std::array<std::string, 2> m_link;
  std::array<std::string, 2> m_savedLink;
  bool m_savedOnce = false;
  bool m_lastSave = false;
  std::array<uint32_t, 256> m_colorTable{};
  std::vector<CachedCharacter> m_cache;
  std::string m_cacheLink;
  CCadDoc* m_fetchDoc = nullptr;
  std::unique_ptr<ScrFloatingBlock> m_float;
  bool m_arrowRecorded = false;
  bool m_beingDragged = false;
  CScrUndoHistory m_history;
};

}  // namespace zq
