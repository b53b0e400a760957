/*
 * Turns an OBJ editor window's placement into its stored forms and back: a settings value named
 * after the document path and view index, and an environment-file line matched against that path.
 * Store takes the entry list's width off when the list is shown and Load always adds it back, so
 * the two only agree when the frame reopens with the list. SizeForNewWindows gives the zoom and
 * the client size in characters that new windows take.
 */
#include "obj/CObjViewRecord.h"

#include <cctype>

#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"

namespace zq {

std::string CObjViewRecord::RegistryName(const std::string& documentPath, int index) {
  return Format("%s:ObjViewPos%d", documentPath.c_str(), index);
}

void CObjViewRecord::Store(CSettingsStore& settings, const std::string& documentPath, int index, CPlacement placement,
                           bool treeShown) {
  if (treeShown) placement.right -= kTreePaneWidth;
  settings.WriteString(kSection, RegistryName(documentPath, index), placement.ToString());
}

bool CObjViewRecord::Load(const CSettingsStore& settings, const std::string& documentPath, int index, CPlacement& out) {
  std::string name = RegistryName(documentPath, index);
  if (!settings.HasValue(kSection, name)) return false;
  if (!CPlacement::Parse(settings.GetString(kSection, name), out)) return false;
  // The record keeps the right edge without the entry list, and a frame opens with the list
  // shown: it gets its width back, so that a window does not shrink at every reopening.
  out.right += kTreePaneWidth;
  return true;
}

std::string CObjViewRecord::EnvironmentLine(const std::string& documentPath, int index, const CPlacement& placement) {
  return Format("\tOv:%s%d/%s\n", documentPath.c_str(), index, placement.ToString().c_str());
}

bool CObjViewRecord::MatchEnvironmentLine(const std::string& line, const std::string& documentPath, CPlacement& out) {
  size_t at = 0;
  while (at < line.size() && (line[at] == '\t' || line[at] == ' ')) ++at;
  std::string key = "Ov:" + documentPath;
  // Guards the comparison below from reading past the end of the line.
  if (line.size() - at < key.size()) return false;
  // The path is compared without regard to case.
  for (size_t i = 0; i < key.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[at + i])) != std::tolower(static_cast<unsigned char>(key[i])))
      return false;
  size_t slash = line.find('/', at + key.size());
  if (slash == std::string::npos) return false;
  // Only the view number may stand between the path and the numbers.
  for (size_t i = at + key.size(); i < slash; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  // Line-end characters are cut from the numbers before they are parsed.
  std::string numbers = line.substr(slash + 1);
  while (!numbers.empty() && (numbers.back() == '\n' || numbers.back() == '\r')) numbers.pop_back();
  return CPlacement::Parse(numbers, out);
}

CObjViewRecord::NewWindowSize CObjViewRecord::SizeForNewWindows(int frameWidth, int frameHeight, bool treeShown,
                                                                int zoom) {
  NewWindowSize s;
  // A zoom below 1 becomes 5, so the divisions below never divide by zero.
  s.zoom = zoom < 1 ? 5 : zoom;
  // A frame 1000 wide with the list shown at zoom 2 gives (1000 - 210) / 2 / 8 = 49 characters.
  s.width = (frameWidth - (treeShown ? kTreePaneWidth : 0)) / s.zoom / 8;
  s.height = frameHeight / s.zoom / 8;
  // Only a frame narrower than the list goes negative: 100 wide gives (100 - 210) / 2 / 8 = -6,
  // which becomes 5.
  if (s.width < 0) s.width = 5;
  if (s.height < 0) s.height = 5;
  return s;
}

}  // namespace zq
