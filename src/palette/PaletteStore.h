#pragma once
// Palettes kept across runs in the settings store: one section "ColorPalette%d" per palette
// of the bar, in bar order, and the bar's selected cell with the colour dialog's gradient
// ends in "PaletteSeting" of the section "Settings" (with the dialog's two flags beside it).
namespace zq {

// At exit: stores every listed palette (which counts as saving it), deletes the sections
// an earlier run left above them, and writes "PaletteSeting", "PaletteSyncMode" and
// "PalettePreviewYMP".
void StoreAllPalettes();

// At start-up: one palette document per stored section (through the bar's document
// template) until the first section without a name; an incomplete section is skipped. Then
// the selected cell, the gradient ends and the dialog flags. Returns how many were restored.
int RestoreAllPalettes();

}  // namespace zq
