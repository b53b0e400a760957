#pragma once
// A small console video state built in memory for the display tests: video memory, both
// palettes, register words and one OBJ list, rendered to 15-bit colour words.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/TargetMap.h"
#include "console/DisplayInput.h"
#include "console/DisplayRenderer.h"

namespace zq::console::test {

inline constexpr uint32_t kObjChars = 4 * target::kCharBlockBytes;

// A colour word made of its three components.
inline constexpr uint16_t Rgb(int r, int g, int b) { return uint16_t(r | (g << 5) | (b << 10)); }

// A different colour for every palette index, none of them 0.
inline constexpr uint16_t Tint(int index) { return uint16_t(((index * 37 + 11) & 0x7FFF) | 1); }

struct DisplayTestScene {
  std::vector<uint8_t> vram = std::vector<uint8_t>(target::kVideoMemorySize);
  std::vector<uint8_t> bgPalette = std::vector<uint8_t>(target::kPaletteBytes);
  std::vector<uint8_t> objPalette = std::vector<uint8_t>(target::kPaletteBytes);
  std::vector<uint8_t> objs;
  DisplayInput in;
  std::unique_ptr<DisplayRenderer> renderer = std::make_unique<DisplayRenderer>();
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t(kDisplayWidth) * kDisplayHeight);

  DisplayTestScene() {
    for (int i = 0; i < 256; ++i) {
      BgColour(i, Tint(i));
      ObjColour(i, Tint(i + 256));
    }
  }

  void BgColour(int i, uint16_t c) { Put16(bgPalette, size_t(2 * i), c); }
  void ObjColour(int i, uint16_t c) { Put16(objPalette, size_t(2 * i), c); }

  // 16-colour character n of the block at `base`; f gives the nibble of pixel (x, y).
  void Char16(uint32_t base, int n, const std::function<int(int, int)>& f) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; x += 2)
        vram.at(base + uint32_t(n) * 32 + uint32_t(y) * 4 + uint32_t(x) / 2) = uint8_t((f(x, y) & 15) |
                                                                                       ((f(x + 1, y) & 15) << 4));
  }
  void Solid16(uint32_t base, int n, int nibble) {
    Char16(base, n, [nibble](int, int) { return nibble; });
  }
  // 256-colour character whose first byte lies at `at`.
  void Char256(uint32_t at, const std::function<int(int, int)>& f) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) vram.at(at + uint32_t(y) * 8 + uint32_t(x)) = uint8_t(f(x, y));
  }
  void Solid256(uint32_t at, int index) {
    Char256(at, [index](int, int) { return index; });
  }
  // Text map entry number `cell` counted from the start of screen block s.
  void TextEntry(int s, int cell, uint16_t entry) { Put16(vram, size_t(s) * 0x800 + size_t(cell) * 2, entry); }
  void FillTextMap(int s, uint16_t entry) {
    for (int cell = 0; cell < 32 * 32; ++cell) TextEntry(s, cell, entry);
  }

  void Obj(uint16_t a0, uint16_t a1, uint16_t a2) {
    for (uint16_t w : {a0, a1, a2}) {
      objs.push_back(uint8_t(w));
      objs.push_back(uint8_t(w >> 8));
    }
  }

  const std::vector<uint16_t>& Render() {
    in.videoMemory = vram;
    in.bgPalette = bgPalette;
    in.objPalette = objPalette;
    in.objLists[0] = objs;
    renderer->Render15(in, frame);
    return frame;
  }
  uint16_t At(int x, int y) const { return frame.at(size_t(y) * kDisplayWidth + size_t(x)); }
  uint16_t Backdrop() const { return uint16_t(bgPalette[0] | (bgPalette[1] << 8)); }

  static void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
    bytes.at(at) = uint8_t(v);
    bytes.at(at + 1) = uint8_t(v >> 8);
  }
};

}  // namespace zq::console::test
