#pragma once
// The character palette window's document: which open character document the window shows
// (chosen by its drop-down list, or by the screen or OBJ window that became active), and the
// cells picked in it, which screens stamp and OBJ editors take as dropped characters. It has
// no file and changes no character document.
#include <functional>
#include <string>
#include <vector>

#include "chardata/PixelRect.h"
#include "charedit/CGridSetting.h"
#include "common/ByteOrder.h"
#include "framework/CDataObject.h"
#include "framework/CDocument.h"
#include "framework/Geometry.h"

namespace zq {

class CCadDoc;

// What the window needs of the application: the open character documents and the grid colours.
struct ChrPaletteSources {
  std::function<CCadDoc*(const std::string& path)> find;
  std::function<std::vector<std::string>()> paths;  // in the character document type's order
  std::function<CGridSetting()> grid;
  std::function<bool()> fixedLayoutOn;
};

class CChrPaletteDoc : public CDocument {
public:
  static constexpr const char* kTitle = "ChraracterPalette";
  static constexpr size_t kMaxPath = 260;
  // Hints to the view and the frame's list.
  enum : int { kHintRepaint = 0, kHintList = 1, kHintPicked = 2 };

  explicit CChrPaletteDoc(ChrPaletteSources sources = {});

  bool OnNewDocument() override;
  // Nothing to save: the window closes without asking.
  bool SaveModified() override { return true; }

  // The open character documents become the list; the entry of the chosen path is selected.
  void Refill();
  // A screen or OBJ window shows its character document: taken when it is in the list.
  void ShowDocument(const std::string& path);
  // The user chose entry `index` of the list.
  void ChooseEntry(int index);
  // A character file saved under a new name: the list and the chosen path follow.
  void Rename(const std::string& oldPath, const std::string& newPath);
  // The characters of `path` changed: repaint when they are the ones shown.
  void CharactersChanged(const std::string& path);

  const std::vector<std::string>& ListedPaths() const { return m_listed; }
  int SelectedEntry() const { return m_selected; }
  const std::string& ChosenPath() const { return m_chosen; }
  // The open character document of the chosen path, if any.
  CCadDoc* ChosenDocument() const;
  CGridSetting GridSetting() const;
  bool FixedLayoutOn() const { return m_sources.fixedLayoutOn && m_sources.fixedLayoutOn(); }
  // The fixed layout was switched: every frame of the window follows.
  void FixedLayoutChanged(bool on);

  // The view's selection once released (cells, inclusive, normalised); none when !picked.
  void SetPickedCells(bool picked, const PixelRect& cells);
  bool HasPickedCells() const { return m_picked; }
  const PixelRect& PickedCells() const { return m_cells; }
  // The picked cells of the chosen document as a screen-cell block (the stamp pattern); false
  // without picked cells or without the chosen document.
  bool StampPattern(Bytes& pattern, bool& onlyData) const;
  // The picked cells as a character window's drag offers them: marker, picture and cells.
  // `grab` is the bank pixel the drag starts at.
  bool MakePickData(CDataObject& data, CPoint grab) const;

private:
  ChrPaletteSources m_sources;
  std::vector<std::string> m_listed;
  int m_selected = -1;
  std::string m_chosen;
  bool m_picked = false;
  PixelRect m_cells;
};

}  // namespace zq
