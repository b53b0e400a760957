#pragma once
// The "Window" page: how new editor windows are sized ("DefaultWindow") and the static sizes of
// the three window kinds ("DefaultChrWindow", "DefaultScrWindow", "DefaultObjWindow").
#include <array>

#include "app/COptionPage.h"

namespace zq {

class CDefaultWinPage : public COptionPage {
public:
  static constexpr const char* kDynamic = "Dynamic sizing";
  static constexpr const char* kStatic = "Static sizing";
  static constexpr const char* kGroups[3] = {"DCG Window", "DSC Window", "DOB Window"};
  static constexpr const char* kMagnification = "Magnification:";
  static constexpr const char* kWindowSize = "Window Size:";
  static constexpr const char* kWindowPosition = "Window Position:";
  static constexpr const char* kBy = "X";
  // Groups in order: character, screen, OBJ windows.
  enum Group { kCharacter, kScreen, kObj };
  // The values of a group in their stored order.
  enum Value { kZoom, kX, kY, kWidth, kHeight };

  // Value 1 of "DefaultWindow": new windows take the size of the last one closed.
  bool dynamicSizing = false;
  std::array<std::array<int, 5>, 3> windows{};

  std::string TabCaption() const override { return "Window"; }
  void Load(const CAppSettings& settings) override;
  // With dynamic sizing the number fields are disabled: values outside their ranges are left
  // as the application has them.
  void Store(CAppSettings& settings) const override;
  // Field number group * 5 + value. Nothing is checked while the fields are disabled.
  bool FindRangeFault(RangeFault& fault) const override;

  static SpinRange Range(int group, int value);
  static int Field(int group, int value) { return group * 5 + value; }
};

}  // namespace zq
