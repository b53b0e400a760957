#pragma once
// The frame of the thumbnail list: its title and where the automatic window arrangement puts
// it in the main window's client area.
#include <string>

#include "framework/CFrameWnd.h"

namespace zq {

class CObjListView;

class CObjListChildFrm : public CFrameWnd {
public:
  // "ObjList[" + file name + "]", or " *]" while the document is modified.
  void OnUpdateFrameTitle() override;
  static std::string ListTitle(const std::string& fileName, bool modified);

  CObjListView* ListView() const;
  // The option sheet was confirmed: the cells take the new size and magnification.
  void OptionsChanged();

  // The rectangle of the automatic arrangement in a client area of that size: left edge at
  // 30 % of the width, right and bottom at the client's; top at half the height for the
  // vertical edit direction, else at S + 150 + 60 % of the height below that.
  static CRect ArrangedRect(CSize client, int cellSize, bool horizontal);
};

}  // namespace zq
