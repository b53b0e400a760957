#pragma once
// Which buttons the edit and view tool bars hold, from the stored visibility lists: command ids
// in order, 0 for a separator.
#include <array>
#include <vector>

namespace zq {

struct ToolBarButton {
  int id;
  const char* shortName;  // the button's label and the option page's entry
  const char* tooltip;
};

class CToolBarLayout {
public:
  static const std::array<ToolBarButton, 22>& EditButtons();
  static const std::array<ToolBarButton, 17>& ViewButtons();
  static const std::array<ToolBarButton, 3>& LinkButtons();

  // The visible tools, a separator if any, the visible transforms, a separator if any, the
  // visible mode buttons.
  static std::vector<int> EditToolBar(const std::array<int, 22>& visible);
  // The visible view buttons in order, without separators.
  static std::vector<int> ViewToolBar(const std::array<int, 17>& visible);
  static const ToolBarButton* Find(int id);
};

}  // namespace zq
