/*
 * Default palette answers, each read from the process-wide palette bar model and the palette
 * documents it lists.
 */
#include "palette/IPaletteServices.h"

#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"

namespace zq {

std::string IPaletteServices::CurrentPalettePath() { return PaletteBar().CurrentPath(); }

CDclTypeDoc* IPaletteServices::CurrentPaletteDocument() { return PaletteBar().Current(); }

CDclTypeDoc* IPaletteServices::FindPaletteDocument(const std::string& path) {
  // An empty path returns nullptr without searching.
  return path.empty() ? nullptr : FindPaletteByPath(path);
}

std::vector<std::string> IPaletteServices::OpenPalettePaths() {
  std::vector<std::string> paths;
  for (const CDclTypeDoc* d : PaletteBar().Documents()) paths.push_back(d->GetPathName());
  return paths;
}

// Copies all 256 entries of the found document; when none is found the array is left as it was.
bool IPaletteServices::PaletteColors(const std::string& palettePath, std::array<uint32_t, 256>& colours) {
  const CDclTypeDoc* palette = FindPaletteDocument(palettePath);
  if (!palette) return false;
  for (size_t i = 0; i < 256; ++i) colours[i] = palette->Colors()[i];
  return true;
}

bool IPaletteServices::IsColorUsable(int index) { return PaletteBar().IsColorUsable(index); }

// The bar's selected row is the palette number and its column the colour number.
void IPaletteServices::CurrentColor(int& palette, int& colour) {
  palette = PaletteBar().SelectedRow();
  colour = PaletteBar().SelectedColumn();
}

void IPaletteServices::SelectColorCell(int column, int row) { PaletteBar().SetSelectedCell(column, row); }

// Made on the first call and shared by every later caller.
IPaletteServices& NeutralPaletteServices() {
  static IPaletteServices neutral;
  return neutral;
}

}  // namespace zq
