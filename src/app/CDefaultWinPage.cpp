/*
 * Holds the window page's values and their spin ranges. Load copies the sizing flag and the three
 * stored five-number arrays in. FindRangeFault checks them only under static sizing. Store writes
 * every value under static sizing, but only in-range values under dynamic sizing.
 */
#include "app/CDefaultWinPage.h"

#include "app/CAppSettings.h"

namespace zq {
namespace {
// Pointers to the stored arrays in group order, so Store can index them the same way as windows.
std::array<std::array<int, 5>*, 3> Stored(CAppSettings& s) {
  return {&s.defaultChrWindow, &s.defaultScrWindow, &s.defaultObjWindow};
}
}  // namespace

SpinRange CDefaultWinPage::Range(int group, int value) {
  switch (value) {
    case kZoom: return {1, 16};
    case kX: return {0, 1600};
    case kY: return {0, 1200};
    // Width tops out at 16 and height at 24 for the character window, and both at 32 for the
    // others; for example, Range(kCharacter, kHeight) is {1, 24}.
    case kWidth: return {1, group == kCharacter ? 16 : 32};
    default: return {1, group == kCharacter ? 24 : 32};
  }
}

void CDefaultWinPage::Load(const CAppSettings& settings) {
  dynamicSizing = settings.defaultWindow[0] == 1;
  windows = {settings.defaultChrWindow, settings.defaultScrWindow, settings.defaultObjWindow};
}

void CDefaultWinPage::Store(CAppSettings& settings) const {
  settings.defaultWindow[0] = dynamicSizing ? 1 : 0;
  const auto stored = Stored(settings);
  for (int g = 0; g < 3; ++g)
    for (int v = 0; v < 5; ++v)
      if (!dynamicSizing || Range(g, v).Contains(windows[size_t(g)][size_t(v)]))
        (*stored[size_t(g)])[size_t(v)] = windows[size_t(g)][size_t(v)];
}

bool CDefaultWinPage::FindRangeFault(RangeFault& fault) const {
  if (dynamicSizing) return false;
  for (int g = 0; g < 3; ++g)
    for (int v = 0; v < 5; ++v)
      if (!Range(g, v).Contains(windows[size_t(g)][size_t(v)])) {
        fault = {Field(g, v), Range(g, v)};
        return true;
      }
  return false;
}

}  // namespace zq
