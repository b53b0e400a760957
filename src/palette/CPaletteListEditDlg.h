#pragma once
// "Palette List Edit" without its window: the palette titles in bar order, moved by
// dragging, with a context-menu delete that goes through the bar's delete command. The
// client size is kept as "DclSortSX" and "DclSortSY" in the section "WindowStatus".
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CDclTypeDoc;
class CPaletteBarModel;

class CPaletteListEditDlg : public CDialogModel {
public:
  explicit CPaletteListEditDlg(CPaletteBarModel& bar);

  std::string Caption() const override { return "Palette List Edit"; }

  const std::vector<CDclTypeDoc*>& Order() const { return m_order; }
  std::vector<std::string> Titles() const;
  // Drags entry `from` to position `to`; false for an index outside the list.
  bool Move(int from, int to);
  // Deletes the palette of an entry through the delete command; the entry goes when the
  // document is gone.
  bool DeleteAt(int index);

  // The stored client size, when both numbers are above 40.
  bool StoredSize(int& width, int& height) const;
  void StoreSize(int width, int height) const;

private:
  CPaletteBarModel& m_bar;
  std::vector<CDclTypeDoc*> m_order;
};

}  // namespace zq
