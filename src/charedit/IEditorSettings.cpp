/*
 * Gives IEditorSettings its settings-reading defaults, the same reads ICadAppServices makes: each
 * call reads the "Settings" section of the platform's settings store anew, and
 * NeutralEditorSettings hands out the one static instance that a default-made CadServices points
 * at.
 */
#include "charedit/IEditorSettings.h"

#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

// Kind 2 maps to the screen key; every other kind, 1 included, maps to the character key.
const char* DefaultWindowName(int kind) { return kind == 2 ? "DefaultScrWindow" : "DefaultChrWindow"; }

// Both right-button flags come from this one two-number string, prefilled with 0 before the split.
std::array<int, 2> RightButtonSetting() {
  std::array<int, 2> v{0, 0};
  SplitInts(Platform().Settings().GetString("Settings", "RButtonSeting"), v.data(), 2);
  return v;
}

}  // namespace

CGridSetting IEditorSettings::GridSetting() { return CGridSetting::Read(Platform().Settings()); }

std::array<int, 5> IEditorSettings::DefaultWindow(int kind) {
  // Prefilled zoom 3 at 0,0, 20 by 18 characters for screens and 16 by 16 otherwise, before the
  // stored values are split in.
  std::array<int, 5> values = kind == 2 ? std::array<int, 5>{3, 0, 0, 20, 18} : std::array<int, 5>{3, 0, 0, 16, 16};
  SplitInts(Platform().Settings().GetString("Settings", DefaultWindowName(kind)), values.data(), 5);
  return values;
}

// Only 1 turns it on; an absent key reads as 0.
bool IEditorSettings::DynamicSizing() { return Platform().Settings().GetInt("Settings", "DefaultWindow", 0) == 1; }

void IEditorSettings::SetDefaultWindow(int kind, const std::array<int, 5>& values) {
  Platform().Settings().WriteString("Settings", DefaultWindowName(kind), JoinInts(values.data(), 5));
}

bool IEditorSettings::ZKeyZooms() { return Platform().Settings().GetInt("Settings", "ZKeyMode", 1) != 0; }

bool IEditorSettings::RightClickTogglesCharUnit() { return RightButtonSetting()[0] != 0; }

bool IEditorSettings::RightClickZoomsOut() { return RightButtonSetting()[1] != 0; }

int IEditorSettings::CompressMode() { return Platform().Settings().GetInt("Settings", "CompressMode", 0); }

int IEditorSettings::CompressOption() { return Platform().Settings().GetInt("Settings", "CompressOption", 0); }

IEditorSettings& NeutralEditorSettings() {
  static IEditorSettings neutral;
  return neutral;
}

}  // namespace zq
