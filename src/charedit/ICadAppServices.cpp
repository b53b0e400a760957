/*
 * Supplies the out-of-line defaults of ICadAppServices: palette questions go to the process's
 * palette bar model, option questions read the "Settings" section of the platform's settings store
 * afresh on every call, and CadAppServices returns whatever SetCadAppServices installed, else a
 * static default instance.
 */
#include "charedit/ICadAppServices.h"

#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"

namespace zq {
namespace {
// Not owned; null until SetCadAppServices installs an implementation, and setting it to null again
// brings back the default.
ICadAppServices* g_services = nullptr;
}

std::string ICadAppServices::CurrentPalettePath() { return PaletteBar().CurrentPath(); }

CDclTypeDoc* ICadAppServices::CurrentPaletteDocument() { return PaletteBar().Current(); }

CDclTypeDoc* ICadAppServices::FindPaletteDocument(const std::string& path) {
  // An empty path answers nullptr without a search.
  return path.empty() ? nullptr : FindPaletteByPath(path);
}

std::vector<std::string> ICadAppServices::OpenPalettePaths() {
  std::vector<std::string> paths;
  for (const CDclTypeDoc* d : PaletteBar().Documents()) paths.push_back(d->GetPathName());
  return paths;
}

bool ICadAppServices::IsColorUsable(int index) { return PaletteBar().IsColorUsable(index); }

void ICadAppServices::CurrentColor(int& palette, int& colour) {
  palette = PaletteBar().SelectedRow();
  colour = PaletteBar().SelectedColumn();
}

void ICadAppServices::SelectColorCell(int column, int row) { PaletteBar().SetSelectedCell(column, row); }

CGridSetting ICadAppServices::GridSetting() { return CGridSetting::Read(Platform().Settings()); }

namespace {
const char* DefaultWindowName(int kind) { return kind == 2 ? "DefaultScrWindow" : "DefaultChrWindow"; }
}  // namespace

std::array<int, 5> ICadAppServices::DefaultWindow(int kind) {
  // Prefilled defaults, zoom 3 at 0,0: a screen window (kind 2) is 20 by 18 characters, any other
  // kind 16 by 16.
  std::array<int, 5> values = kind == 2 ? std::array<int, 5>{3, 0, 0, 20, 18} : std::array<int, 5>{3, 0, 0, 16, 16};
  SplitInts(Platform().Settings().GetString("Settings", DefaultWindowName(kind)), values.data(), 5);
  return values;
}

// Only a stored 1 turns dynamic sizing on; an absent key reads as 0.
bool ICadAppServices::DynamicSizing() { return Platform().Settings().GetInt("Settings", "DefaultWindow", 0) == 1; }

void ICadAppServices::SetDefaultWindow(int kind, const std::array<int, 5>& values) {
  Platform().Settings().WriteString("Settings", DefaultWindowName(kind), JoinInts(values.data(), 5));
}

// An absent key reads as 1, so Z zooms unless the setting holds 0.
bool ICadAppServices::ZKeyZooms() { return Platform().Settings().GetInt("Settings", "ZKeyMode", 1) != 0; }

namespace {
std::array<int, 2> RightButtonSetting() {
  std::array<int, 2> v{0, 0};
  // Two numbers from one string, both prefilled with 0: slot 0 drives the character-unit toggle,
  // slot 1 the zoom-out.
  SplitInts(Platform().Settings().GetString("Settings", "RButtonSeting"), v.data(), 2);
  return v;
}
}  // namespace

bool ICadAppServices::RightClickTogglesCharUnit() { return RightButtonSetting()[0] != 0; }

bool ICadAppServices::RightClickZoomsOut() { return RightButtonSetting()[1] != 0; }

int ICadAppServices::CompressMode() { return Platform().Settings().GetInt("Settings", "CompressMode", 0); }

int ICadAppServices::CompressOption() { return Platform().Settings().GetInt("Settings", "CompressOption", 0); }

ICadAppServices& CadAppServices() {
  static ICadAppServices neutral;
  return g_services ? *g_services : neutral;
}

void SetCadAppServices(ICadAppServices* services) { g_services = services; }

}  // namespace zq
