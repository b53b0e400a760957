/*
 * Moves the CAppSettings fields to and from the store's "Settings" section. Load reads each
 * integer, string and number list, then adjusts a few values, and Save writes the same keys back.
 * Number lists travel as text through SplitInts and JoinInts. Ordinary lists keep their current
 * entries where the text is empty or short. The two tool bar lists are taken only when complete;
 * otherwise they go back to the defaults the constructor also sets.
 */
#include "app/CAppSettings.h"

#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"

namespace zq {
namespace {

// Only the first n numbers that SplitInts reports are copied back. An empty text leaves the list
// untouched, and a text with fewer than N numbers keeps the remaining entries' current values.
template <size_t N>
void ReadList(const CSettingsStore& s, const char* name, std::array<int, N>& values) {
  std::string text = s.GetString(CAppSettings::kSection, name);
  if (text.empty()) return;
  std::array<int, N> read = values;
  int n = SplitInts(text, read.data(), int(N));
  for (int i = 0; i < n; ++i) values[size_t(i)] = read[size_t(i)];
}

// The tool bar lists count only when they hold exactly their number of buttons.
template <size_t N>
bool ReadExactList(const CSettingsStore& s, const char* name, std::array<int, N>& values) {
  // A missing key and an empty text are both parsed here and must fail the count check to be
  // rejected.
  std::string text = s.GetString(CAppSettings::kSection, name);
  // Room for N + 1 numbers lets SplitInts report one more than N, so a list with an extra number
  // is rejected rather than cut short; for N = 17, both 16 and 18 numbers fail.
  std::array<int, N + 1> read{};
  if (SplitInts(text, read.data(), int(N + 1)) != int(N)) return false;
  for (size_t i = 0; i < N; ++i) values[i] = read[i];
  return true;
}

// Writes all N entries under the same key that ReadList and ReadExactList read, so a saved tool
// bar list has the full count.
template <size_t N>
void WriteList(CSettingsStore& s, const char* name, const std::array<int, N>& values) {
  s.WriteString(CAppSettings::kSection, name, JoinInts(values.data(), int(N)));
}

// Every edit tool bar button is shown by default.
void DefaultEditToolBar(std::array<int, 22>& v) { v.fill(1); }
void DefaultViewToolBar(std::array<int, 17>& v) {
  // Entries are 1-based in the list below, hence i - 1; the other 13 of the 17 stay hidden.
  v.fill(0);
  for (int i : {1, 3, 5, 9}) v[size_t(i - 1)] = 1;  // the OBJ window, x2, x4, x8
}

}  // namespace

// The tool bar arrays are declared zero-filled. The constructor gives them the same defaults Load
// falls back to, so settings that are never loaded still show buttons.
CAppSettings::CAppSettings() {
  DefaultEditToolBar(editToolBar);
  DefaultViewToolBar(viewToolBar);
}

void CAppSettings::Load(const CSettingsStore& s) {
  const char* S = kSection;
  // currentDrive falls back to its own current value. Every other integer falls back to a fixed
  // number equal to its initialiser in the class, so a missing key resets a changed value to that
  // default.
  currentDrive = s.GetInt(S, "CurrentDrive", currentDrive);
  tools = s.GetInt(S, "Tools", kToolPen);
  markMode = s.GetInt(S, "MarkMode", 1);
  colorPickMode = s.GetInt(S, "ColorPickMode", 0);
  penSize = s.GetInt(S, "PenSize", 1);
  emulator = s.GetInt(S, "EMULATOR", 0);
  autoPreview = s.GetInt(S, "AutoPreview", 0);
  previewBG = s.GetInt(S, "PreviewBG", 1);
  previewOBJ = s.GetInt(S, "PreviewOBJ", 1);
  compressMode = s.GetInt(S, "CompressMode", 0);
  compressOption = s.GetInt(S, "CompressOption", 0);
  zKeyMode = s.GetInt(S, "ZKeyMode", 1);
  animeEditMode = s.GetInt(S, "AnimeEditMode", 1);
  paletteSyncMode = s.GetInt(S, "PaletteSyncMode", 0);
  palettePreviewYMP = s.GetInt(S, "PalettePreviewYMP", 0);
  objSelectCtrl = s.GetInt(S, "ObjSelectCtrl", 1);

  // Strings take whatever GetString returns, with no fallback to the field's current value.
  envFile = s.GetString(S, "EnvFile");
  currentPath = s.GetString(S, "CurrentPath");
  for (size_t i = 0; i < charFileBank.size(); ++i) charFileBank[i] = s.GetString(S, Format("CharFileBank%d", int(i)));
  for (size_t i = 0; i < scrFile.size(); ++i) scrFile[i] = s.GetString(S, Format("ScrFile%d", int(i)));
  for (size_t i = 0; i < objFile.size(); ++i) objFile[i] = s.GetString(S, Format("ObjFile%d", int(i)));
  windowPos = s.GetString(S, "WindowPos");
  previewColorBG = s.GetString(S, "PreviewColorBG");
  previewColorOBJ = s.GetString(S, "PreviewColorOBJ");

  ReadList(s, "Printer", printer);
  ReadList(s, "DefaultWindow", defaultWindow);
  ReadList(s, "DefaultChrWindow", defaultChrWindow);
  ReadList(s, "DefaultScrWindow", defaultScrWindow);
  ReadList(s, "DefaultObjWindow", defaultObjWindow);
  // An OBJ window zoom below 1, or a width or height below 3, becomes 5; a stored "0,0,0,2,8"
  // loads as 5,0,0,5,8.
  if (defaultObjWindow[0] < 1) defaultObjWindow[0] = 5;
  if (defaultObjWindow[3] < 3) defaultObjWindow[3] = 5;
  if (defaultObjWindow[4] < 3) defaultObjWindow[4] = 5;
  ReadList(s, "GridSeting", gridSeting);
  ReadList(s, "AnimetionSeting", animetionSeting);
  ReadList(s, "ObjChangeSeting", objChangeSeting);
  ReadList(s, "RButtonSeting", rButtonSeting);
  ReadList(s, "FixedLayout", fixedLayout);
  // Entry 2 is always cleared, and entry 0 (on) is derived from entry 1 (the source). A stored
  // "1,0,0,0" loads as off, and "0,3,0,0" loads as on.
  fixedLayout[2] = 0;
  fixedLayout[0] = fixedLayout[1] != 0 ? 1 : 0;
  // A tool bar list of any other length, including a missing key, returns to the defaults rather
  // than mixing stored and default entries.
  if (!ReadExactList(s, "EditToolBar", editToolBar)) DefaultEditToolBar(editToolBar);
  if (!ReadExactList(s, "ViewToolBar", viewToolBar)) DefaultViewToolBar(viewToolBar);
}

void CAppSettings::Save(CSettingsStore& s) const {
  const char* S = kSection;
  s.WriteInt(S, "CurrentDrive", currentDrive);
  s.WriteInt(S, "Tools", tools);
  s.WriteInt(S, "MarkMode", markMode);
  s.WriteInt(S, "ColorPickMode", colorPickMode);
  s.WriteInt(S, "PenSize", penSize);
  s.WriteInt(S, "EMULATOR", emulator);
  s.WriteInt(S, "AutoPreview", autoPreview);
  s.WriteInt(S, "PreviewBG", previewBG);
  s.WriteInt(S, "PreviewOBJ", previewOBJ);
  s.WriteInt(S, "CompressMode", compressMode);
  s.WriteInt(S, "CompressOption", compressOption);
  s.WriteInt(S, "ZKeyMode", zKeyMode);
  s.WriteInt(S, "AnimeEditMode", animeEditMode);
  // "PaletteSyncMode" and "PalettePreviewYMP" are written with the palettes.
  s.WriteInt(S, "ObjSelectCtrl", objSelectCtrl);

  s.WriteString(S, "EnvFile", envFile);
  s.WriteString(S, "CurrentPath", currentPath);
  for (size_t i = 0; i < charFileBank.size(); ++i) s.WriteString(S, Format("CharFileBank%d", int(i)), charFileBank[i]);
  for (size_t i = 0; i < scrFile.size(); ++i) s.WriteString(S, Format("ScrFile%d", int(i)), scrFile[i]);
  for (size_t i = 0; i < objFile.size(); ++i) s.WriteString(S, Format("ObjFile%d", int(i)), objFile[i]);
  s.WriteString(S, "PreviewColorBG", previewColorBG);
  s.WriteString(S, "PreviewColorOBJ", previewColorOBJ);
  // An empty placement is not written, so a WindowPos value already in the store stays as it was.
  if (!windowPos.empty()) s.WriteString(S, "WindowPos", windowPos);

  // Lists are written whole, including entries that Load left at their defaults.
  WriteList(s, "Printer", printer);
  WriteList(s, "DefaultWindow", defaultWindow);
  WriteList(s, "DefaultChrWindow", defaultChrWindow);
  WriteList(s, "DefaultScrWindow", defaultScrWindow);
  WriteList(s, "DefaultObjWindow", defaultObjWindow);
  WriteList(s, "GridSeting", gridSeting);
  WriteList(s, "AnimetionSeting", animetionSeting);
  WriteList(s, "ObjChangeSeting", objChangeSeting);
  WriteList(s, "RButtonSeting", rButtonSeting);
  WriteList(s, "FixedLayout", fixedLayout);
  WriteList(s, "EditToolBar", editToolBar);
  WriteList(s, "ViewToolBar", viewToolBar);
}

}  // namespace zq
