#pragma once
// The "Animetion" page: what a click on an OBJ does first ("ObjSelectCtrl"), the animation and
// thumbnail pictures' cell size and magnification ("AnimetionSeting" values 2 to 4) and the
// edit direction ("AnimeEditMode"). The first "AnimetionSeting" value is not the page's.
#include "app/COptionPage.h"

namespace zq {

class CAnimetionPage : public COptionPage {
public:
  // Field numbers are the positions in "AnimetionSeting".
  enum Field { kSizeField = 1, kMagnificationField = 3 };

  static constexpr const char* kObjGroup = "obj";
  static constexpr const char* kPriority = "Priority";
  static constexpr const char* kSelect = "Select";
  static constexpr const char* kDrag = "Drag";
  static constexpr const char* kAnimeGroup = "Animetion";
  static constexpr const char* kSize = "Size";
  static constexpr const char* kMagnifySetting = "Magnifications setting";
  static constexpr const char* kAuto = "auto";
  static constexpr const char* kFixed = "fixed";
  static constexpr const char* kMagnifications = "Magnifications";
  static constexpr const char* kEditDirection = "Edit Direction";
  static constexpr const char* kHorizon = "Horizon";
  static constexpr const char* kVertical = "Vertical";

  bool selectFirst = true;  // "Select"; false: "Drag"
  int size = 96;
  bool autoMagnify = true;  // "auto"; false: "fixed"
  int magnification = 2;
  bool horizontal = true;  // "Horizon"; false: "Vertical"

  std::string TabCaption() const override { return "Animetion"; }
  void Load(const CAppSettings& settings) override;
  void Store(CAppSettings& settings) const override;
  bool FindRangeFault(RangeFault& fault) const override;

  static SpinRange Range(int field) { return field == kSizeField ? SpinRange{32, 256} : SpinRange{1, 32}; }
};

}  // namespace zq
