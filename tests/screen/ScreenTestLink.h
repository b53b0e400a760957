/*
 * Answers each interface a screen document and view calls on by reading a public field or
 * appending to one. A test sets the answers beforehand and checks what was recorded afterwards.
 * Character documents are owned here and are found by path regardless of case. Copying is deleted,
 * and Services() hands out roles bound to this object.
 */
#pragma once
// A stand-in for the application: open character documents by path, palettes by path, the
// preview mask and the packets handed to the target, option values and recorded calls. Screens
// made with Services() report to it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "screen/ScrStroke.h"
#include "screen/ScreenServices.h"
#include "support/TempFolder.h"

namespace zq::test {

class ScreenTestLink : public ICharacterDocuments,
                       public IPaletteServices,
                       public IDocumentEvents,
                       public IToolServices,
                       public IEditorSettings,
                       public IPreviewServices,
                       public IWindowServices,
                       public IScreenSettings,
                       public IScreenWindows {
public:
  ScreenTestLink() = default;
  ScreenTestLink(const ScreenTestLink&) = delete;
  ScreenTestLink& operator=(const ScreenTestLink&) = delete;

  // The roles bound to this stand-in (as the application's template would hand them over).
  ScreenServices Services() { return ScreenServices().Bind(*this); }
  // The stamp over the cells with this stand-in's pattern, as the view describes it.
  ScrStroke Stamp(PixelRect cells) const {
    ScrStroke s;
    s.action = ScrToolAction::kStamp;
    s.cells = cells;
    s.stampPattern = stamp;
    s.stampOnlyData = stampOnlyData;
    return s;
  }

  // A 4-bit (kind 2), 8-bit (3) or full 8-bit (6) character document open under `path`.
  // The document reports to `services` (the neutral roles unless given).
  CCadDoc& AddCharacters(const std::string& path, int kind = 2, const std::string& palette = "",
                         const CadServices& services = CadServices()) {
    // characters owns the document. The returned reference stays valid until CloseCharacters
    // removes it, because moving the unique_ptr leaves the document where it is.
    auto doc = std::make_unique<CCadDoc>(services);
    doc->CreateNew(kind);
    doc->SetPathName(path, false);
    doc->SetRelatedPalette(palette);
    CCadDoc& ref = *doc;
    characters.push_back(std::move(doc));
    return ref;
  }
  // Only the first document whose path matches, ignoring case, is removed. If no path matches,
  // nothing happens.
  void CloseCharacters(const std::string& path) {
    for (auto it = characters.begin(); it != characters.end(); ++it)
      if (PathEqualNoCase((*it)->GetPathName(), path)) {
        characters.erase(it);
        return;
      }
  }

  // Every lookup, hit or miss, is counted in finds. The first match in insertion order is
  // returned.
  CCadDoc* FindCharacterDocument(const std::string& path) override {
    ++finds;
    for (auto& d : characters)
      if (PathEqualNoCase(d->GetPathName(), path)) return d.get();
    return nullptr;
  }
  std::vector<std::string> CharacterDocumentPaths() override {
    std::vector<std::string> out;
    for (auto& d : characters) out.push_back(d->GetPathName());
    return out;
  }
  void OpenCharacterDocument(const std::string& path) override { opened.push_back(path); }
  // Palettes are found by exact map key. On a miss, false is returned and colours is left
  // untouched.
  bool PaletteColors(const std::string& path, std::array<uint32_t, 256>& colours) override {
    auto it = palettes.find(path);
    if (it == palettes.end()) return false;
    colours = it->second;
    return true;
  }
  // The colour index is always 0; only the palette row can be set.
  void CurrentColor(int& palette, int& colour) override {
    palette = paletteRow;
    colour = 0;
  }
  bool IgnoreDocumentProperties() override { return ignoreProperties; }
  // Only the lowest bit of slot picks the entry, so even slots share entry 0 and odd slots share
  // entry 1.
  std::string PreviewBankPath(int slot) override { return previewBanks[size_t(slot & 1)]; }
  void SetPreviewBankPath(int slot, const std::string& path) override { previewBanks[size_t(slot & 1)] = path; }
  int PreviewBankChoice() override { return bankChoice; }
  void SetPreviewScreenSource(int n, const std::string& path) override { screenSources[n] = path; }
  // The same mask is returned for every path.
  uint32_t PreviewScreenMask(const std::string&) override { return mask; }
  void SendLiveUpdate(const Bytes& packet) override { packets.push_back(packet); }
  int CurrentTool() override { return tool; }
  void SelectTool(int id) override { tool = id; }
  int RelatedRenumbering() override { return renumberSetting; }
  ScreenViewOptions ViewOptions() override { return options; }
  // An empty stamp means there is no pattern, and the link path is ignored.
  bool StampPattern(const std::string& /*link0*/, Bytes& pattern, bool& onlyData) override {
    if (stamp.empty()) return false;
    pattern = stamp;
    onlyData = stampOnlyData;
    return true;
  }
  void SetStatusText(const std::string& text) override { status = text; }
  void DocumentSetChanged() override { ++setChanges; }
  void FileRenamed(const std::string& oldPath, const std::string& newPath) override {
    renames.push_back({oldPath, newPath});
  }
  void ShowContextMenu(const std::vector<ScreenMenuItem>& /*items*/, CPoint) override { ++menus; }
  void ScreenViewActivated(CScrDoc& doc) override { activated = &doc; }

  std::vector<std::unique_ptr<CCadDoc>> characters;
  std::map<std::string, std::array<uint32_t, 256>> palettes;
  std::vector<std::string> opened;
  std::vector<Bytes> packets;
  std::vector<std::pair<std::string, std::string>> renames;
  // Screen source paths by slot number, as last set.
  std::map<int, std::string> screenSources;
  std::array<std::string, 2> previewBanks;
  Bytes stamp;
  bool stampOnlyData = false;
  bool ignoreProperties = false;
  int bankChoice = 0;
  uint32_t mask = 0;
  int paletteRow = 0;
  // Starts with the mark tool selected.
  int tool = kToolMark;
  int renumberSetting = 0;
  int finds = 0;
  int setChanges = 0;
  int menus = 0;
  std::string status;
  CScrDoc* activated = nullptr;
  ScreenViewOptions options;
};

}  // namespace zq::test
