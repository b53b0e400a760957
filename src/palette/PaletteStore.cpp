/*
 * Saves the palette bar's documents and selections into numbered settings sections at exit and
 * rebuilds them at start-up. Store writes sections 0 to count-1 and removes the named ones above
 * them. Restore reads from section 0 up to the first section without a name, so the two agree on
 * where the list ends.
 */
#include "palette/PaletteStore.h"

#include <string>

#include "common/TextFormat.h"
#include "framework/CDocTemplate.h"
#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"

namespace zq {
namespace {

constexpr const char* kSettings = "Settings";

std::string SectionName(int n) { return Format("ColorPalette%d", n); }

// A section counts as present only when its PaletteName is non-empty.
bool HasName(const CSettingsStore& s, int n) { return !s.GetString(SectionName(n), "PaletteName").empty(); }

}  // namespace

void StoreAllPalettes() {
  CPaletteBarModel& bar = PaletteBar();
  CSettingsStore& s = Platform().Settings();
  const int count = bar.Count();
  for (int i = 0; i < count; ++i) {
    s.DeleteSection(SectionName(i));  // no stray values of an older run stay behind
    bar.At(i)->StorePalette(SectionName(i));
  }
  // Stops at the first gap, the same point where RestoreAllPalettes stops reading.
  for (int j = count; HasName(s, j); ++j) s.DeleteSection(SectionName(j));
  s.WriteString(kSettings, "PaletteSeting",
                Format("%i,%i,%i,%i", bar.SelectedColumn(), bar.SelectedRow(), int(bar.GradientLeft()),
                       int(bar.GradientRight())));
  s.WriteInt(kSettings, "PaletteSyncMode", bar.SyncMode() ? 1 : 0);
  s.WriteInt(kSettings, "PalettePreviewYMP", bar.PreviewFlag() ? 1 : 0);
}

int RestoreAllPalettes() {
  CPaletteBarModel& bar = PaletteBar();
  const CSettingsStore& s = Platform().Settings();
  CDocTemplate* t = bar.DocTemplate();
  int restored = 0;
  for (int n = 0; t && HasName(s, n); ++n) {
    CDocument* d = t->CreateNewDocument();
    auto* doc = dynamic_cast<CDclTypeDoc*>(d);
    // A template that makes some other document type ends the restore, and the stray document is
    // removed from the template.
    if (!doc) {
      if (d) t->RemoveDocument(d);
      break;
    }
    if (doc->Restore(SectionName(n))) {
      ++restored;
    } else {
      // A failed section is closed but n still advances, so the sections after it are still tried.
      doc->OnCloseDocument();
    }
  }

  // Starting values: cell column 3, row 0, gradient from black to white.
  int v[4] = {3, 0, 0x000000, 0xFFFFFF};
  SplitInts(s.GetString(kSettings, "PaletteSeting"), v, 4);
  bar.SetSelectedCell(v[0], v[1]);
  bar.SetGradientEnds(PaletteColor(v[2]), PaletteColor(v[3]));
  bar.SetDialogFlags(s.GetInt(kSettings, "PaletteSyncMode", 0) != 0, s.GetInt(kSettings, "PalettePreviewYMP", 0) != 0);
  bar.Refresh();
  return restored;
}

}  // namespace zq
