#pragma once
// The "Button" page: which buttons the edit and view tool bars show ("EditToolBar",
// "ViewToolBar"). Unlike the other pages it takes effect on Apply, before the sheet closes.
#include <array>
#include <string>

#include "app/COptionPage.h"

namespace zq {

class CButtonPage : public COptionPage {
public:
  static constexpr const char* kEditTool = "EditTool:";
  static constexpr const char* kViewTool = "ViewTool:";

  // 1: the button is shown. In the tool bars' button order (CToolBarLayout).
  std::array<int, 22> edit{};
  std::array<int, 17> view{};

  // The entries' texts: the buttons' short names.
  static std::string EditEntry(int index);
  static std::string ViewEntry(int index);

  std::string TabCaption() const override { return "Button"; }
  void Load(const CAppSettings& settings) override;
  void Store(CAppSettings& settings) const override;
  // An entry differs from the application's current visibility.
  bool Modified(const CAppSettings& settings) const;
};

}  // namespace zq
