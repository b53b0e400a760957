#pragma once
// The "Right click" page: the two "RButtonSeting" values, what the right button does with the
// Mark and zoom tools.
#include "app/COptionPage.h"

namespace zq {

class CRButtonPage : public COptionPage {
public:
  static constexpr const char* kToggleUnit =
      "When in the select mode, switch between Character unit and 1 dot unit by right click.";
  static constexpr const char* kZoomOut = "When in the zoom mode, reduce by right click.";

  bool toggleUnit = false;
  bool zoomOut = false;

  std::string TabCaption() const override { return "Right click"; }
  void Load(const CAppSettings& settings) override;
  void Store(CAppSettings& settings) const override;
};

}  // namespace zq
