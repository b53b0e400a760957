#pragma once
// An application stand-in for character document tests: every role a character document is
// made with, answering from fields and recording the broadcasts. Documents made with
// Services() report to it; Stroke() describes an edit as the view would.
#include <string>
#include <utility>
#include <vector>

#include "charedit/CadServices.h"
#include "charedit/CadStroke.h"

namespace zq::test {

struct CadTestServices : IPaletteServices,
                         IDocumentEvents,
                         IToolServices,
                         IEditorSettings,
                         ICharacterEvents,
                         IWindowServices,
                         IPreviewServices {
  CadTestServices() = default;
  CadTestServices(const CadTestServices&) = delete;
  CadTestServices& operator=(const CadTestServices&) = delete;

  // The roles bound to this stand-in (as the application's template would hand them over).
  CadServices Services() { return CadServices().Bind(*this); }
  // A tool's edit at a bank point with this stand-in's pen, colour and Color Change range.
  CadStroke Stroke(CadToolAction action, CPoint point) const {
    CadStroke s;
    s.action = action;
    s.point = point;
    s.penWidth = pen;
    s.palette = palette;
    s.colour = colour;
    s.range = range;
    return s;
  }

  int palette = 0, colour = 1;
  int pen = 1;
  int tool = 0;
  bool charUnit = false;
  ColorChangeRange range;   // the bar's initial range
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
  int CurrentTool() override { return tool; }
  int PenWidth() override { return pen; }
  bool SelectByCharUnit() override { return charUnit; }
  bool GetColorChangeRange(int& low, int& high, int& start) override {
    low = range.low;
    high = range.high;
    start = range.start;
    return range.valid;
  }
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
