#pragma once
// The "Shortcut" page: what the Z key does in the editors ("ZKeyMode").
#include "app/COptionPage.h"

namespace zq {

class CShortCutPage : public COptionPage {
public:
  static constexpr const char* kZoomGroup = "Zoom";
  static constexpr const char* kKeysZoom = "Z and X keys zoom in and out by one step";
  static constexpr const char* kZoomTool = "Z key switches to the zoom tool";

  // "ZKeyMode" 1; false: 0.
  bool keysZoom = true;

  std::string TabCaption() const override { return "Shortcut"; }
  void Load(const CAppSettings& settings) override;
  void Store(CAppSettings& settings) const override;
};

}  // namespace zq
