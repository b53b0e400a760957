#pragma once
// Draws one display frame from the console's video state, line by line: every layer fills a
// line of colour indices, then the line is composed by priority, windows and colour effects.
// The renderer owns all its working memory, so drawing a frame allocates nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/DisplayInput.h"

namespace zq::console {

class DisplayRenderer {
public:
  // Writes 0xFFRRGGBB per pixel, row after row; an output shorter than a frame gets the pixels
  // that fit.
  void Render(const DisplayInput& input, std::span<uint32_t> out);
  // The same frame as 15-bit colour words (red bits 0-4, green 5-9, blue 10-14).
  void Render15(const DisplayInput& input, std::span<uint16_t> out);

  // A 15-bit colour word as 0xFFRRGGBB, each 5-bit component widened to 8 bits.
  static uint32_t ToArgb(uint16_t colour) {
    auto wide = [](uint32_t c) { return (c << 3) | (c >> 2); };
    return 0xFF000000u | (wide(colour & 31u) << 16) | (wide((colour >> 5) & 31u) << 8) | wide((colour >> 10) & 31u);
  }

private:
  struct Background {
    bool shown = false;
    bool rotation = false;
    bool colour256 = false;
    bool mosaic = false;
    uint8_t priority = 0;
    uint32_t charBase = 0;
    uint32_t screenBase = 0;
    int cellsWide = 32;
    int cellsHigh = 32;
    DisplayOffset offset;
  };
  // Per pixel of a line: a layer (0-3 backgrounds, 4 OBJ, 5 backdrop), its priority, its colour.
  struct LayerLine {
    uint8_t layer[kDisplayWidth];
    uint8_t priority[kDisplayWidth];
    uint16_t colour[kDisplayWidth];
    void Set(int x, const LayerLine& from, int at) {
      layer[x] = from.layer[at];
      priority[x] = from.priority[at];
      colour[x] = from.colour[at];
    }
  };
  struct Window {
    bool on = false;
    uint8_t left = 0, right = 0, top = 0, bottom = 0;
  };

  void Prepare(const DisplayInput& input);
  void RenderLine(int y);
  void DrawTextLine(const Background& bg, int y, uint8_t* out);
  void DrawRotationLine(const Background& bg, int y, uint8_t* out);
  void DrawObjLine(int y);
  void DrawObj(const uint8_t* record, int y);
  void MarkWindows(int y);
  void ComposeLine();

  uint8_t Read8(uint32_t at) const { return at < vramSize_ ? vram_[at] : 0; }
  uint32_t Read32(uint32_t at) const;
  uint64_t Read64(uint32_t at) const;

  // The frame's settings.
  const DisplayInput* input_ = nullptr;
  const uint8_t* vram_ = nullptr;
  uint32_t vramSize_ = 0;
  uint16_t bgPalette_[256] = {};
  uint16_t objPalette_[256] = {};
  Background bg_[kDisplayBgCount];
  uint8_t order_[kDisplayBgCount] = {};  // shown backgrounds, front to back
  int orderCount_ = 0;
  bool objShown_ = false;
  Window window_[2];
  bool objWindowOn_ = false;
  uint8_t inside_[2] = {};
  uint8_t outside_ = 0, insideObjWindow_ = 0;
  int bgMosaicW_ = 1, bgMosaicH_ = 1, objMosaicW_ = 1, objMosaicH_ = 1;
  uint8_t firstTargets_ = 0, secondTargets_ = 0, effect_ = 0;
  uint32_t alphaA_ = 0, alphaB_ = 0, brightness_ = 0;

  // The line being drawn.
  uint8_t bgLine_[kDisplayBgCount][kDisplayWidth] = {};
  uint8_t objColour_[kDisplayWidth] = {};
  uint8_t objPriority_[kDisplayWidth] = {};
  uint8_t objSemi_[kDisplayWidth] = {};
  uint8_t objWindow_[kDisplayWidth] = {};
  uint8_t shows_[kDisplayWidth] = {};         // per pixel: layers and colour effect the windows let through
  uint8_t cellRow_[kDisplayWidth + 16] = {};  // a text line starting at a cell edge
  uint8_t objRow_[64] = {};                   // one line of one OBJ's picture
  LayerLine top_ = {};
  LayerLine below_ = {};
  uint16_t line_[kDisplayWidth] = {};
};

}  // namespace zq::console
