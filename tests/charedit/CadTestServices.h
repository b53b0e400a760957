#pragma once
// An application stand-in for character document tests: answers from fields, records the
// broadcasts, and installs itself for the life of the object.
#include <string>
#include <utility>
#include <vector>

#include "charedit/ICadAppServices.h"

namespace zq::test {

struct CadTestServices : ICadAppServices {
  CadTestServices() { SetCadAppServices(this); }
  ~CadTestServices() override { SetCadAppServices(nullptr); }

  int palette = 0, colour = 1;
  int pen = 1;
  int tool = 0;
  bool charUnit = false;
  std::vector<int> marked;  // transparent colours
  uint32_t mask = 0;
  int compressMode = 0, compressOption = 0;
  std::string currentPalette;
  CDclTypeDoc* currentDoc = nullptr;
  std::vector<std::string> palettes;  // open palette documents

  std::vector<std::pair<int, int>> picked;
  std::vector<Bytes> packets;
  std::vector<std::pair<std::string, int>> changed;
  std::vector<std::string> repainted;
  struct Renumbering {
    std::string path;
    std::vector<int> oldNumbers, newNumbers;
  };
  std::vector<Renumbering> renumbered;
  std::vector<std::pair<int, std::string>> previewSlots;
  int linkChanges = 0;

  std::string CurrentPalettePath() override { return currentPalette; }
  CDclTypeDoc* CurrentPaletteDocument() override { return currentDoc; }
  std::vector<std::string> OpenPalettePaths() override { return palettes; }
  bool IsColorUsable(int index) override {
    for (int m : marked)
      if (m == index) return false;
    return index >= 0 && index < 256;
  }
  void CurrentColor(int& p, int& c) override {
    p = palette;
    c = colour;
  }
  void SelectColorCell(int column, int row) override { picked.push_back({column, row}); }
  void PaletteLinkChanged(const std::string&) override { ++linkChanges; }
  int EffectiveTool() override { return tool; }
  int PenWidth() override { return pen; }
  bool SelectByCharUnit() override { return charUnit; }
  int CompressMode() override { return compressMode; }
  int CompressOption() override { return compressOption; }
  void RenumberCharacters(const std::string& path, const std::vector<int>& o, const std::vector<int>& n) override {
    renumbered.push_back({path, o, n});
  }
  void CharacterChanged(const std::string& path, int number) override { changed.push_back({path, number}); }
  void RepaintDocumentsUsing(const std::string& path) override { repainted.push_back(path); }
  uint32_t PreviewMask(const std::string&) override { return mask; }
  void SendLiveUpdate(const Bytes& packet) override { packets.push_back(packet); }
  void SetPreviewCharacterSource(int slot, const std::string& path) override { previewSlots.push_back({slot, path}); }
};

}  // namespace zq::test
