#pragma once
// A stand-in for the application: open character documents by path, palettes by path, the
// preview mask and the packets handed to the target, option values and recorded calls.
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "screen/IScreenAppLink.h"

namespace zq::test {

class ScreenTestLink : public IScreenAppLink {
public:
  ScreenTestLink() { SetScreenAppLink(this); }
  ~ScreenTestLink() override { SetScreenAppLink(nullptr); }

  // A 4-bit (kind 2), 8-bit (3) or full 8-bit (6) character document open under `path`.
  CCadDoc& AddCharacters(const std::string& path, int kind = 2, const std::string& palette = "") {
    auto doc = std::make_unique<CCadDoc>();
    doc->CreateNew(kind);
    doc->SetPathName(path, false);
    doc->SetRelatedPalette(palette);
    CCadDoc& ref = *doc;
    characters.push_back(std::move(doc));
    return ref;
  }
  void CloseCharacters(const std::string& path) {
    for (auto it = characters.begin(); it != characters.end(); ++it)
      if (PathEqualNoCase((*it)->GetPathName(), path)) {
        characters.erase(it);
        return;
      }
  }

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
  bool PaletteColors(const std::string& path, std::array<uint32_t, 256>& colours) override {
    auto it = palettes.find(path);
    if (it == palettes.end()) return false;
    colours = it->second;
    return true;
  }
  int SelectedPaletteRow() override { return paletteRow; }
  bool IgnoreDocumentProperties() override { return ignoreProperties; }
  std::string PreviewBankPath(int slot) override { return previewBanks[size_t(slot & 1)]; }
  void SetPreviewBankPath(int slot, const std::string& path) override { previewBanks[size_t(slot & 1)] = path; }
  int PreviewBankChoice() override { return bankChoice; }
  void SetPreviewScreenSource(int n, const std::string& path) override { screenSources[n] = path; }
  uint32_t PreviewScreenMask(const std::string&) override { return mask; }
  void SendLiveUpdate(const Bytes& packet) override { packets.push_back(packet); }
  int CurrentTool() override { return tool; }
  void SelectTool(int id) override { tool = id; }
  int RenumberSetting() override { return renumberSetting; }
  ScreenViewOptions ViewOptions() override { return options; }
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

  std::vector<std::unique_ptr<CCadDoc>> characters;
  std::map<std::string, std::array<uint32_t, 256>> palettes;
  std::vector<std::string> opened;
  std::vector<Bytes> packets;
  std::vector<std::pair<std::string, std::string>> renames;
  std::map<int, std::string> screenSources;
  std::array<std::string, 2> previewBanks;
  Bytes stamp;
  bool stampOnlyData = false;
  bool ignoreProperties = false;
  int bankChoice = 0;
  uint32_t mask = 0;
  int paletteRow = 0;
  int tool = 32775;
  int renumberSetting = 0;
  int finds = 0;
  int setChanges = 0;
  int menus = 0;
  std::string status;
  ScreenViewOptions options;
};

inline std::string TempDir() {
  char t[] = "/tmp/zqscrXXXXXX";
  return ::mkdtemp(t);
}

}  // namespace zq::test
