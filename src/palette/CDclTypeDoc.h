#pragma once
// The palette document: one set of 256 colours, its file, its place in the palette bar and
// its undo history of whole-set snapshots. It has no window of its own; the palette bar shows
// and edits it, and other documents find it by its path.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "palette/PaletteServices.h"
#include "palette/PaletteSet.h"

namespace zq {

class CPaletteBarModel;

class CDclTypeDoc : public CDocument {
public:
  // Made with the roles it reports to (the neutral ones without the application).
  explicit CDclTypeDoc(const PaletteServices& services = PaletteServices());
  ~CDclTypeDoc() override;
  const PaletteServices& Services() const { return m_services; }

  const PaletteSet& Colors() const { return m_colors; }
  PaletteColor Color(int index) const { return m_colors.entries[size_t(index & 0xFF)]; }

  // The derived colour table that drawing code copies into its bitmaps: entry i is colour i
  // in colour-table form (0x00RRGGBB, bytes blue, green, red, 0). Rebuilt on every change.
  const uint32_t* ColorTable() const { return m_table.data(); }
  const std::array<uint32_t, 256>& ColorTableArray() const { return m_table; }

  // The name in the bar: the title, after "* " while there are unsaved changes.
  std::string DisplayName() const;
  // The bar that lists this document, or none.
  CPaletteBarModel* ListedIn() const { return m_bar; }

  // New: default colours, the next free name "ZQ-ZTR-CAD%d.ACL", listed, first snapshot.
  bool OnNewDocument() override;
  // Open: a palette already open under this path (or the path the file would get) is
  // selected in the bar and this document is given up silently (false); else the file is
  // read over the default colours, listed, first snapshot.
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override { return WritePaletteFile(path); }
  // Unlists the document before the framework closes (and frees) it.
  void OnCloseDocument() override;
  // An empty path asks for one (SaveAs); otherwise writes there, taking the path when it is new.
  bool DoSave(const std::string& path, bool replace = true) override;
  void SetPathName(const std::string& path, bool addToRecent = true) override;
  void SetTitle(const std::string& title) override;
  void SetModifiedFlag(bool modified = true) override;

  // Restore from a settings section: default colours, RestorePalette, listed, first snapshot.
  // False (and nothing listed) when the section is incomplete.
  bool Restore(const std::string& section);
  // The save-as dialog with its refusals and questions, the rename (references follow the new
  // path), then the write. False when cancelled or the write failed.
  bool SaveAs();

  // Picks the reader by extension: ".col" the COL import, ".dcg" refused, anything else
  // ReadPaletteFile.
  bool OpenPaletteFile(const std::string& path);
  // A 512-byte palette file; a shorter one leaves the colours as they are and succeeds.
  bool ReadPaletteFile(const std::string& path);
  // The older tool's ".col": the words present (up to 256) over the current colours.
  bool ImportColFile(const std::string& path);
  bool WritePaletteFile(const std::string& path);
  // The settings section "ColorPalette%d" form of the document.
  void StorePalette(const std::string& section);
  bool RestorePalette(const std::string& section);
  // The path a file opened from `path` ends up with ("" for a source that cannot be opened).
  static std::string OpenedPathFor(const std::string& path);

  // Replaces the colours without an undo step or a modified mark (colours taken over by an
  // import), then "changed".
  void SetColors(const PaletteSet& set);
  // One edit: the new colours, one undo step, then "changed".
  void ApplyEdit(const PaletteSet& set);
  // "Recover": the default colours as one undo step.
  void ResetToDefault();
  // Rebuilds the colour table, repaints what draws with palettes, refreshes the bar.
  void Changed();

  // History of whole-set snapshots.
  void FirstSnapshot();
  void TakeSnapshot();
  bool CanUndo() const { return m_current > 0; }
  bool CanRedo() const { return m_current >= 0 && m_current + 1 < int(m_history.size()); }
  bool Undo();
  bool Redo();
  // The current snapshot matches the file (or the settings store) now.
  void MarkSaved();
  int SnapshotCount() const { return int(m_history.size()); }
  int CurrentSnapshot() const { return m_current; }
  int SavedSnapshot() const { return m_saved; }

protected:
  // Memory for one more snapshot; nothing when memory is exhausted (the oldest is reused).
  virtual std::unique_ptr<PaletteSet> AllocateSnapshot();
  std::string SaveFilter() const override { return "ACL files (*.acl)|*.acl||"; }

private:
  friend class CPaletteBarModel;
  void RebuildTable();
  void NotifyBar();
  void StepTo(int index);
  void SetPathQuietly(const std::string& path);

  PaletteServices m_services;
  PaletteSet m_colors;
  std::array<uint32_t, 256> m_table{};
  std::vector<std::unique_ptr<PaletteSet>> m_history;  // oldest first
  int m_current = -1;
  int m_saved = -1;
  CPaletteBarModel* m_bar = nullptr;
  // The source path of the last open: the framework names the document after it once the
  // open succeeded, but the document keeps the ".ACL"/".acl" path the reader gave it.
  std::string m_openedFrom;
};

// Entry `index` of a palette document's colour table (0x00RRGGBB); 0 for no document or an
// index outside 0-255.
uint32_t PaletteTableEntry(const CDclTypeDoc* doc, int index);

}  // namespace zq
