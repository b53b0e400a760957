#pragma once
// The "Grid" page: the nine values of "GridSeting" (colours of the grids, the screen windows'
// available-region frame and the OBJ centre lines; the pixel grid's smallest zoom; the frame's
// offset; the thick-line interval of screen windows).
#include <array>
#include <cstdint>

#include "app/COptionPage.h"

namespace zq {

class CGridPage : public COptionPage {
public:
  // The colour swatches, in stored order (colours with red in the low byte).
  enum Colour { kThickGrid, kThinGrid, kRegionColour, kCenterLine };
  // Field numbers are the stored positions.
  enum Field {
    kIndicateRegionField = 4,
    kPixelGridField = 5,
    kRegionXField = 6,
    kRegionYField = 7,
    kIntervalField = 8
  };

  static constexpr const char* kColourLabels[4] = {"Thick Grid", "Thin Grid", "Color", "Center Line"};
  static constexpr const char* kEdit = "Edit";
  static constexpr const char* kScreenGroup = "Screen";
  static constexpr const char* kObjGroup = "Obj";
  static constexpr const char* kIndicateRegion = "Indicate available region";
  static constexpr const char* kPixelGrid = "Display pixel grid when magnification:";
  static constexpr const char* kRegionOffset = "Region offset";
  static constexpr const char* kRegionX = "X:";
  static constexpr const char* kRegionY = "Y:";
  static constexpr const char* kThickInterval = "ｸﾞﾘｯﾄﾞ太の間隔";

  std::array<uint32_t, 4> colours{};
  bool indicateRegion = false;
  int pixelGridZoom = 6;
  int regionX = 0;
  int regionY = 0;
  int thickInterval = 8;

  std::string TabCaption() const override { return "Grid"; }
  void Load(const CAppSettings& settings) override;
  void Store(CAppSettings& settings) const override;
  bool FindRangeFault(RangeFault& fault) const override;

  // "Edit": the platform's colour chooser with the current colour; true when one was chosen.
  bool EditColour(int which);
  static SpinRange Range(int field);
};

}  // namespace zq
