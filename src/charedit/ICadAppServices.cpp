#include "charedit/ICadAppServices.h"

#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"

namespace zq {
namespace {
ICadAppServices* g_services = nullptr;
}

std::string ICadAppServices::CurrentPalettePath() { return PaletteBar().CurrentPath(); }

CDclTypeDoc* ICadAppServices::CurrentPaletteDocument() { return PaletteBar().Current(); }

CDclTypeDoc* ICadAppServices::FindPaletteDocument(const std::string& path) {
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

int ICadAppServices::DefaultCharacterZoom() {
  int values[5] = {3, 0, 0, 16, 16};
  SplitInts(Platform().Settings().GetString("Settings", "DefaultChrWindow"), values, 5);
  return values[0];
}

int ICadAppServices::CompressMode() { return Platform().Settings().GetInt("Settings", "CompressMode", 0); }

int ICadAppServices::CompressOption() { return Platform().Settings().GetInt("Settings", "CompressOption", 0); }

ICadAppServices& CadAppServices() {
  static ICadAppServices neutral;
  return g_services ? *g_services : neutral;
}

void SetCadAppServices(ICadAppServices* services) { g_services = services; }

}  // namespace zq
