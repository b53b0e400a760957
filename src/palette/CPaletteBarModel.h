#pragma once
// The palette bar without its window: the open palette documents in bar order, the current
// palette (the drawing list's selection) that palette commands act on and editors draw with,
// the second pane used for editing between palettes, the selected colour cell, the colour
// marks, and the bar's commands. The Qt bar binds to this model and redraws on its refresh.
#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "palette/PaletteServices.h"
#include "palette/PaletteSet.h"

namespace zq {

class CDclTypeDoc;
class CDocTemplate;

class CPaletteBarModel {
public:
  CPaletteBarModel() = default;
  ~CPaletteBarModel();
  CPaletteBarModel(const CPaletteBarModel&) = delete;
  CPaletteBarModel& operator=(const CPaletteBarModel&) = delete;

  // The palette documents' template (new, open and restore make documents through it).
  void SetDocTemplate(CDocTemplate* t) { m_template = t; }
  CDocTemplate* DocTemplate() const { return m_template; }
  // The roles the bar reports to (the neutral ones until the application sets its own).
  void SetServices(const PaletteServices& services) { m_services = services; }
  // Called whenever what the bar shows may have changed (names, order, selection, colours).
  void SetOnRefresh(std::function<void()> listener) { m_onRefresh = std::move(listener); }
  void Refresh();

  // ---- the list --------------------------------------------------------------------------
  int Count() const { return int(m_docs.size()); }
  CDclTypeDoc* At(int index) const;
  int IndexOf(const CDclTypeDoc* doc) const;
  bool IsListed(const CDclTypeDoc* doc) const { return IndexOf(doc) >= 0; }
  const std::vector<CDclTypeDoc*>& Documents() const { return m_docs; }
  // The listed document whose path equals `path` without regard to case.
  CDclTypeDoc* FindByPath(const std::string& path) const;
  std::vector<std::string> DisplayNames() const;
  // Appends a document; it becomes current when it is the first one or when the application
  // asks for newly listed palettes to become current.
  void Add(CDclTypeDoc* doc);
  // Unlists a document; a current one is followed by the entry at its position (or the last).
  void Remove(CDclTypeDoc* doc);

  // ---- left pane: the drawing palette ----------------------------------------------------------
  CDclTypeDoc* Current() const { return m_current; }
  int CurrentIndex() const { return IndexOf(m_current); }
  std::string CurrentPath() const;
  bool Select(int index);
  bool Select(CDclTypeDoc* doc);
  bool CanSelectPrevious() const { return CurrentIndex() > 0; }
  bool CanSelectNext() const { return m_current && CurrentIndex() + 1 < Count(); }
  bool SelectPrevious() { return CanSelectPrevious() && Select(CurrentIndex() - 1); }
  bool SelectNext() { return CanSelectNext() && Select(CurrentIndex() + 1); }
  // "Palette [name]" while a palette is listed, else "Palette".
  std::string Caption() const;
  bool GridVisible() const { return !m_docs.empty(); }
  bool ListEnabled() const { return !m_docs.empty(); }

  // The selected colour cell of the drawing grid: column = colour, row = palette.
  int SelectedColumn() const { return m_column; }
  int SelectedRow() const { return m_row; }
  int SelectedIndex() const { return m_row * 16 + m_column; }
  void SetSelectedCell(int column, int row);

  // Colour marks of the drawing grid; they belong to the cells, not to a palette.
  void ToggleMark(int index);
  bool IsMarked(int index) const { return index >= 0 && index < 256 && m_marks.test(size_t(index)); }
  // Below 256 and not marked: the character editor's paste leaves marked colours out.
  bool IsColorUsable(int index) const { return index >= 0 && index < 256 && !m_marks.test(size_t(index)); }

  // ---- right pane: editing between palettes ---------------------------------------------------
  bool Expanded() const { return m_expanded; }
  // Shows the right pane with the first palette that is not the current one (else the first).
  void EditBetweenPalettes();
  void FinishEdit();
  CDclTypeDoc* RightDocument() const { return m_right; }
  int RightIndex() const { return IndexOf(m_right); }
  bool SelectRight(int index);
  bool SelectRightPrevious() { return RightIndex() > 0 && SelectRight(RightIndex() - 1); }
  bool SelectRightNext() { return m_right && RightIndex() + 1 < Count() && SelectRight(RightIndex() + 1); }

  // ---- commands ---------------------------------------------------------------------------------
  // "NEW COLOR": a new palette document (listed by its own new operation).
  CDclTypeDoc* NewPalette();
  // Opens a palette file; a palette already open under that path is selected instead.
  CDclTypeDoc* OpenPath(const std::string& path);
  // "Open Color": the file dialog, then OpenPath for ".col", ".dcl", ".acl" and ".dcg";
  // other choices are ignored. Every document takes up the palettes again afterwards.
  CDclTypeDoc* OpenWithDialog();
  // Overwrite save (greyed while unmodified) and save as, for any listed document.
  bool CanOverwrite(const CDclTypeDoc* doc) const;
  bool Save(CDclTypeDoc* doc);
  bool SaveAs(CDclTypeDoc* doc);
  bool SaveCurrentAs() { return SaveAs(m_current); }
  // "DELETE COLOR PALLETTE": asks "Palette Delete ?", closes the current palette (with the save
  // question), the next one becomes current and references to the deleted path follow it.
  bool DeleteCurrent();
  bool DeletePalette(CDclTypeDoc* doc);
  bool CanUndoCurrent() const;
  bool CanRedoCurrent() const;
  bool UndoCurrent();
  bool RedoCurrent();
  bool CanUndoRight() const;
  bool CanRedoRight() const;
  bool UndoRight();
  bool RedoRight();
  // "Recover": after a Yes, the right palette takes the default colours as one undo step.
  bool RecoverRight();
  // Ascending by title (without regard to case) unless already ascending, then descending.
  void RearrangeAuto();
  // A new order of the listed documents; entries no longer listed are dropped and listed
  // documents the order misses keep their relative order at the end.
  void Rearrange(const std::vector<CDclTypeDoc*>& order);
  // The "Palette List Edit" dialog; afterwards the palette current at its opening is selected.
  bool RearrangeManually();
  // The colour edit dialog for a document and a cell; OK makes its colours one undo step.
  bool EditColors(CDclTypeDoc* doc, int cellIndex);
  // A grid reported a paste: its colours become the document's as one undo step.
  void GridPasted(CDclTypeDoc* doc, const PaletteSet& colours);

  // ---- colour dialog settings kept by the application ---------------------------------------
  PaletteColor GradientLeft() const { return m_gradientLeft; }
  PaletteColor GradientRight() const { return m_gradientRight; }
  void SetGradientEnds(PaletteColor left, PaletteColor right);
  bool SyncMode() const { return m_syncMode; }
  bool PreviewFlag() const { return m_previewFlag; }
  void SetDialogFlags(bool syncMode, bool previewFlag);

private:
  std::vector<CDclTypeDoc*> m_docs;
  CDclTypeDoc* m_current = nullptr;
  CDclTypeDoc* m_right = nullptr;
  bool m_expanded = false;
  int m_column = 3;
  int m_row = 0;
  std::bitset<256> m_marks;
  PaletteColor m_gradientLeft = 0x000000;
  PaletteColor m_gradientRight = 0xFFFFFF;
  bool m_syncMode = false;
  bool m_previewFlag = false;
  CDocTemplate* m_template = nullptr;
  PaletteServices m_services;
  std::function<void()> m_onRefresh;
};

// The process's palette bar model; SetPaletteBar(nullptr) goes back to the built-in one.
CPaletteBarModel& PaletteBar();
void SetPaletteBar(CPaletteBarModel* bar);

// The listed palette document with this path (compared without regard to case), or none.
CDclTypeDoc* FindPaletteByPath(const std::string& path);

}  // namespace zq
