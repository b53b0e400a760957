/*
 * Turns a DisplayInput into a 240 x 160 picture one line at a time. Prepare decodes palettes,
 * background controls, windows, mosaic and blending into members once per call. Per line,
 * RenderLine draws each shown background into its own index line and gathers the line's OBJ dots.
 * It then marks which layers each dot's window lets through, and ComposeLine keeps the two
 * front-most colours per dot to apply the colour effect. Prepare keeps pointers to the input and
 * its video memory, read throughout the render.
 */
#include "console/DisplayRenderer.h"

#include <algorithm>
#include <cstring>

namespace zq::console {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
// OBJ characters live in character block 4, numbered in 32-byte steps.
constexpr uint32_t kObjCharBase = 4 * target::kCharBlockBytes;
// Layer numbers in target and window masks: 0-3 backgrounds, 4 OBJs, 5 backdrop; in a window mask
// bit 5 instead allows the colour effect.
constexpr uint8_t kLayerObj = 4;
constexpr uint8_t kLayerBackdrop = 5;
constexpr uint8_t kAllLayersAndEffect = 0x3F;
constexpr uint8_t kShowEffect = 0x20;

// A modulo that lands in 0..size-1 for negative values too, e.g. Wrap(-3, 256) gives 253.
int64_t Wrap(int64_t v, int64_t size) {
  v %= size;
  return v < 0 ? v + size : v;
}

// Window edges: the far edge is exclusive, and a near edge past the far one wraps round.
bool InSpan(int v, uint8_t from, uint8_t to) { return from <= to ? (v >= from && v < to) : (v >= from || v < to); }

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Missing words read as 0, and bit 15 is dropped so every colour is 15-bit.
void LoadPalette(std::span<const uint8_t> bytes, uint16_t* colours) {
  for (size_t i = 0; i < 256; ++i)
    colours[i] = 2 * i + 2 <= bytes.size() ? uint16_t(Word(bytes.data() + 2 * i) & 0x7FFF) : 0;
}

// Per 5-bit channel, (top*a + below*b) / 16 capped at 31: with a = b = 8, channels 31 and 10 give
// (248 + 80) >> 4 = 20.
uint16_t Alpha(uint16_t top, uint16_t below, uint32_t a, uint32_t b) {
  uint16_t out = 0;
  for (int shift = 0; shift < 15; shift += 5) {
    uint32_t c = (((top >> shift) & 31u) * a + ((below >> shift) & 31u) * b) >> 4;
    out |= uint16_t(std::min(c, 31u) << shift);
  }
  return out;
}

// Moves each channel y sixteenths of the way to 31: with y = 8, 10 becomes 10 + (21*8 >> 4) = 20.
uint16_t Brighter(uint16_t c, uint32_t y) {
  uint16_t out = 0;
  for (int shift = 0; shift < 15; shift += 5) {
    uint32_t v = (c >> shift) & 31u;
    out |= uint16_t((v + (((31 - v) * y) >> 4)) << shift);
  }
  return out;
}

// Moves each channel y sixteenths of the way to 0: with y = 8, 10 becomes 10 - (80 >> 4) = 5.
uint16_t Darker(uint16_t c, uint32_t y) {
  uint16_t out = 0;
  for (int shift = 0; shift < 15; shift += 5) {
    uint32_t v = (c >> shift) & 31u;
    out |= uint16_t((v - ((v * y) >> 4)) << shift);
  }
  return out;
}

// The character of cell (column j, row i) of an OBJ whose top-left character is c, laid out
// as the editor's bank: rows of 32 characters, a row never left sideways, 1024 characters.
uint32_t ObjCharacter(uint32_t c, int i, int j, int cellsWide, uint32_t step, bool oneDimensional) {
  uint32_t n = oneDimensional ? c + uint32_t(i * cellsWide + j) * step : c + 32u * uint32_t(i) + step * uint32_t(j);
  // Taking 32 off keeps a cell on its row once it passes the row's end. For c = 30, one step per
  // cell, column 3 of row 1 gives 30 + 32 + 3 = 65, less 32 = 33.
  if (step * uint32_t(j) + (c % 32) >= 32) n -= 32;
  return n & 1023;
}

}  // namespace

// Fast path when all four bytes lie inside video memory, the second test catching a 32-bit wrap of
// at + 4. Otherwise the word is built from four Read8 calls, little-endian.
uint32_t DisplayRenderer::Read32(uint32_t at) const {
  if (at + 4 <= vramSize_ && at + 4 > at) {
    const uint8_t* p = vram_ + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  uint32_t v = 0;
  for (uint32_t k = 0; k < 4; ++k) v |= uint32_t(Read8(at + k)) << (8 * k);
  return v;
}

uint64_t DisplayRenderer::Read64(uint32_t at) const {
  if (at + 8 <= vramSize_ && at + 8 > at) {
    uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = (v << 8) | vram_[at + uint32_t(k)];
    return v;
  }
  uint64_t v = 0;
  for (uint32_t k = 0; k < 8; ++k) v |= uint64_t(Read8(at + k)) << (8 * k);
  return v;
}

void DisplayRenderer::Prepare(const DisplayInput& in) {
  input_ = &in;
  vram_ = in.videoMemory.data();
  vramSize_ = uint32_t(std::min<size_t>(in.videoMemory.size(), target::kVideoMemorySize));
  LoadPalette(in.bgPalette, bgPalette_);
  LoadPalette(in.objPalette, objPalette_);

  const uint16_t dc = in.displayControl;
  const int mode = dc & 7;
  orderCount_ = 0;
  for (int n = 0; n < kDisplayBgCount; ++n) {
    Background& bg = bg_[n];
    const uint16_t c = in.bgControl[size_t(n)];
    // Mode 0 shows four text backgrounds; mode 1 shows BG0 and BG1 as text and BG2 as rotation;
    // mode 2 shows BG2 and BG3 as rotation. Any other mode shows no background.
    const bool inMode = mode == 0 || (mode == 1 && n <= 2) || (mode == 2 && n >= 2);
    bg.shown = inMode && ((dc >> (8 + n)) & 1);
    bg.rotation = mode == 2 || (mode == 1 && n == 2);
    bg.priority = uint8_t(c & 3);
    bg.charBase = ((c >> 2) & 3) * target::kCharBlockBytes;
    bg.mosaic = (c >> 6) & 1;
    bg.colour256 = bg.rotation || ((c >> 7) & 1);
    bg.screenBase = ((c >> 8) & 31) * target::kScreenBlockBytes;
    const int size = (c >> 14) & 3;
    if (bg.rotation) {
      // Rotation maps are square, 16 to 128 cells a side; text maps are 32 or 64 cells each way by
      // the two size bits.
      bg.cellsWide = bg.cellsHigh = 16 << size;
    } else {
      bg.cellsWide = (size & 1) ? 64 : 32;
      bg.cellsHigh = (size & 2) ? 64 : 32;
    }
    bg.offset = in.bgOffset[size_t(n)];
    if (!bg.shown) continue;
    // Front to back: lower priority number first, then the lower-numbered background.
    int at = orderCount_++;
    // Insertion sort by priority. The strict comparison keeps an equal-priority background behind
    // earlier ones: BG0 at priority 2 and BG1 at 0 give order 1, 0.
    while (at > 0 && bg_[order_[at - 1]].priority > bg.priority) {
      order_[at] = order_[at - 1];
      --at;
    }
    order_[at] = uint8_t(n);
  }
  objShown_ = (dc >> 12) & 1;

  const auto& e = in.effects;
  for (int w = 0; w < 2; ++w) {
    window_[w].on = (dc >> (13 + w)) & 1;
    // The high byte is the left or top edge, the low byte the right or bottom edge.
    window_[w].left = uint8_t(e[size_t(w)] >> 8);
    window_[w].right = uint8_t(e[size_t(w)]);
    window_[w].top = uint8_t(e[size_t(2 + w)] >> 8);
    window_[w].bottom = uint8_t(e[size_t(2 + w)]);
    inside_[w] = uint8_t((e[4] >> (8 * w)) & kAllLayersAndEffect);
  }
  objWindowOn_ = (dc >> 15) & 1;
  outside_ = uint8_t(e[5] & kAllLayersAndEffect);
  insideObjWindow_ = uint8_t((e[5] >> 8) & kAllLayersAndEffect);
  // Each mosaic field holds size minus one, so 0 means blocks of one dot.
  bgMosaicW_ = (e[6] & 15) + 1;
  bgMosaicH_ = ((e[6] >> 4) & 15) + 1;
  objMosaicW_ = ((e[6] >> 8) & 15) + 1;
  objMosaicH_ = ((e[6] >> 12) & 15) + 1;
  // Blend word: first targets in bits 0-5, effect in bits 6-7, second targets in bits 8-13.
  firstTargets_ = uint8_t(e[8] & 0x3F);
  effect_ = uint8_t((e[8] >> 6) & 3);
  secondTargets_ = uint8_t((e[8] >> 8) & 0x3F);
  // Coefficients are sixteenths, capped at 16 so no factor exceeds one.
  alphaA_ = std::min(e[9] & 31u, 16u);
  alphaB_ = std::min((e[9] >> 8) & 31u, 16u);
  brightness_ = std::min(e[10] & 31u, 16u);
}

void DisplayRenderer::DrawTextLine(const Background& bg, int y, uint8_t* out) {
  const int64_t wide = bg.cellsWide * 8;
  const int sy = bg.mosaic ? y - y % bgMosaicH_ : y;
  const int ty = int(Wrap(int64_t(sy) + bg.offset.y, bg.cellsHigh * 8));
  const int tx = int(Wrap(bg.offset.x, wide));
  const int row = ty >> 3;
  const int py = ty & 7;
  // Maps wider or taller than 32 cells are 32 x 32 blocks, left to right, then top to bottom.
  const uint32_t rowBase = bg.screenBase + uint32_t((row >> 5) * (bg.cellsWide >> 5)) * target::kScreenBlockBytes +
                           uint32_t(row & 31) * 64;
  const int firstCell = tx >> 3;
  // Cells needed to cover 240 dots past the fine offset: 30 when tx is a multiple of 8, else 31,
  // e.g. (3 + 247) / 8.
  const int cells = ((tx & 7) + kW + 7) / 8;
  for (int k = 0; k < cells; ++k) {
    // Columns wrap round the map; in a 64-column map, column 35 lies in the second block at entry
    // 3.
    const int col = (firstCell + k) % bg.cellsWide;
    const uint32_t entryAt = rowBase + uint32_t(col >> 5) * target::kScreenBlockBytes + uint32_t(col & 31) * 2;
    const uint32_t entry = Read8(entryAt) | (uint32_t(Read8(entryAt + 1)) << 8);
    // Screen entry: character in bits 0-9, horizontal flip bit 10, vertical flip bit 11, palette
    // bank bits 12-15.
    const uint32_t ch = entry & 0x3FF;
    const bool hFlip = (entry >> 10) & 1;
    const int r = ((entry >> 11) & 1) ? 7 - py : py;
    uint8_t* dst = cellRow_ + k * 8;
    if (bg.colour256) {
      const uint64_t bits = Read64(bg.charBase + ch * 64 + uint32_t(r) * 8);
      for (int p = 0; p < 8; ++p) dst[p] = uint8_t(bits >> (8 * (hFlip ? 7 - p : p)));
    } else {
      const uint32_t bits = Read32(bg.charBase + ch * 32 + uint32_t(r) * 4);
      const uint8_t palette = uint8_t((entry >> 12) << 4);
      for (int p = 0; p < 8; ++p) {
        const uint8_t nibble = uint8_t((bits >> (4 * (hFlip ? 7 - p : p))) & 15);
        // Nibble 0 stays 0, the transparent index; other nibbles pick from the entry's 16-colour
        // bank.
        dst[p] = nibble ? uint8_t(palette | nibble) : 0;
      }
    }
  }
  std::memcpy(out, cellRow_ + (tx & 7), kW);
}

void DisplayRenderer::DrawRotationLine(const Background& bg, int y, uint8_t* out) {
  const int64_t size = int64_t(bg.cellsWide) * 8;
  const int sy = bg.mosaic ? y - y % bgMosaicH_ : y;
  const int64_t my = int64_t(sy) + bg.offset.y;
  // Outside the map nothing is drawn: rotation maps do not repeat.
  if (my < 0 || my >= size) {
    std::memset(out, 0, kW);
    return;
  }
  // Rotation maps hold one byte per cell, each row cellsWide bytes long, and their characters are
  // 64 bytes of 256-colour dots.
  const uint32_t rowBase = bg.screenBase + uint32_t(my >> 3) * uint32_t(bg.cellsWide);
  const uint32_t inChar = uint32_t(my & 7) * 8;
  for (int x = 0; x < kW; ++x) {
    const int64_t mx = int64_t(x) + bg.offset.x;
    if (mx < 0 || mx >= size) {
      out[x] = 0;
      continue;
    }
    const uint32_t ch = Read8(rowBase + uint32_t(mx >> 3));
    out[x] = Read8(bg.charBase + ch * 64 + inChar + uint32_t(mx & 7));
  }
}

void DisplayRenderer::DrawObj(const uint8_t* record, int y) {
  const uint16_t a0 = Word(record);
  const uint16_t a1 = Word(record + 2);
  const uint16_t a2 = Word(record + 4);
  // attr0: y bits 0-7, rotation 8, double size 9, semi-transparent 10, window 11, mosaic 12, 256
  // colours 13, height code 14-15.
  const bool rotation = (a0 >> 8) & 1;
  const bool doubleSize = (a0 >> 9) & 1;
  if (doubleSize && !rotation) return;  // the OBJ is switched off
  // Width and height codes as the editor stores them: 8, 16, 32 or 64 dots each.
  const int w = 8 << (a1 >> 14);
  const int h = 8 << (a0 >> 14);
  const bool doubled = rotation && doubleSize;
  // Positions wrap, so an OBJ can hang off the top or left: y 250 becomes -6 and x 500 becomes
  // -12.
  int top = a0 & 0xFF;
  if (top >= kH) top -= 256;
  int left = a1 & 0x1FF;
  if (left >= 256) left -= 512;
  // A doubled box is twice the size: width 16 at x 10 covers 10 to 42, and its centred picture
  // covers 18 to 34.
  const int boxH = doubled ? 2 * h : h;
  if (y < top || y >= top + boxH) return;
  const int boxW = doubled ? 2 * w : w;
  const int xs = std::max(left, 0);
  const int xe = std::min(left + boxW, kW);
  if (xs >= xe) return;

  // The picture keeps its size; a doubled box centres it.
  const int picLeft = doubled ? left + w / 2 : left;
  const int picTop = doubled ? top + h / 2 : top;
  const bool mosaic = (a0 >> 12) & 1;
  // Mosaic samples its block's first line, but never above the OBJ's top.
  const int sampleY = mosaic ? std::max(y - y % objMosaicH_, top) : y;
  int v = sampleY - picTop;
  if (v < 0 || v >= h) return;
  // The flip bits are flips whenever the editor stores them so, i.e. without the double size.
  const bool hFlip = !doubleSize && ((a1 >> 12) & 1);
  if (!doubleSize && ((a1 >> 13) & 1)) v = h - 1 - v;

  const bool colour256 = (a0 >> 13) & 1;
  const uint32_t c = a2 & 0x3FF;
  // attr2: top-left character bits 0-9, priority bits 10-11, palette bank bits 12-15.
  const uint8_t priority = uint8_t((a2 >> 10) & 3);
  const uint8_t palette = uint8_t((a2 >> 12) << 4);
  const bool toWindow = (a0 >> 11) & 1;
  const uint8_t semi = !toWindow && ((a0 >> 10) & 1);
  const int cellsWide = w / 8;
  // A 256-colour character spans two 32-byte character numbers.
  const uint32_t step = colour256 ? 2 : 1;
  const int r = v & 7;
  for (int j = 0; j < cellsWide; ++j) {
    const uint32_t at = kObjCharBase + ObjCharacter(c, v >> 3, j, cellsWide, step, input_->objOneDimensional) * 32;
    uint8_t* dst = objRow_ + j * 8;
    if (colour256) {
      const uint64_t bits = Read64(at + uint32_t(r) * 8);
      for (int p = 0; p < 8; ++p) dst[p] = uint8_t(bits >> (8 * p));
    } else {
      const uint32_t bits = Read32(at + uint32_t(r) * 4);
      for (int p = 0; p < 8; ++p) {
        const uint8_t nibble = uint8_t((bits >> (4 * p)) & 15);
        dst[p] = nibble ? uint8_t(palette | nibble) : 0;
      }
    }
  }
  // Reversing the assembled row of w dots mirrors the whole OBJ, not each cell.
  if (hFlip) std::reverse(objRow_, objRow_ + w);

  auto put = [&](int x, uint8_t colour) {
    if (!colour) return;
    if (toWindow) {
      objWindow_[x] = 1;
    } else if (!objColour_[x] || priority < objPriority_[x]) {
      // Earlier records were drawn first and keep the pixel at equal priority.
      objColour_[x] = colour;
      objPriority_[x] = priority;
      objSemi_[x] = semi;
    }
  };
  if (mosaic) {
    for (int x = xs; x < xe; ++x) {
      // A mosaic dot copies its block's first dot, clamped to the OBJ's left edge, then taken
      // relative to the picture.
      const int u = std::max(x - x % objMosaicW_, left) - picLeft;
      if (u >= 0 && u < w) put(x, objRow_[u]);
    }
  } else {
    const int from = std::max(xs, picLeft), to = std::min(xe, picLeft + w);
    for (int x = from; x < to; ++x) put(x, objRow_[x - picLeft]);
  }
}

void DisplayRenderer::DrawObjLine(int y) {
  // Colours and window marks are cleared each line; priority and semi flags are only read where a
  // colour is set.
  std::memset(objColour_, 0, sizeof objColour_);
  std::memset(objWindow_, 0, sizeof objWindow_);
  if (!objShown_) return;
  // Lists are drawn in order, so at equal priority list 0 keeps its dots over list 1.
  for (const auto& list : input_->objLists) {
    const size_t count = list.size() / kDisplayObjRecordBytes;
    for (size_t i = 0; i < count; ++i) DrawObj(list.data() + i * kDisplayObjRecordBytes, y);
  }
}

void DisplayRenderer::MarkWindows(int y) {
  if (!window_[0].on && !window_[1].on && !objWindowOn_) {
    std::memset(shows_, kAllLayersAndEffect, sizeof shows_);
    return;
  }
  bool onLine[2];
  for (int w = 0; w < 2; ++w) onLine[w] = window_[w].on && InSpan(y, window_[w].top, window_[w].bottom);
  for (int x = 0; x < kW; ++x) {
    // Window 0 wins over window 1, which wins over the OBJ window; dots in none take the outside
    // mask.
    if (onLine[0] && InSpan(x, window_[0].left, window_[0].right))
      shows_[x] = inside_[0];
    else if (onLine[1] && InSpan(x, window_[1].left, window_[1].right))
      shows_[x] = inside_[1];
    else if (objWindowOn_ && objWindow_[x])
      shows_[x] = insideObjWindow_;
    else
      shows_[x] = outside_;
  }
}

void DisplayRenderer::ComposeLine() {
  // Each pixel keeps its two front-most visible layers: layers are laid from back to front,
  // then the OBJ pixel is slotted in by its priority (in front of backgrounds of its own).
  constexpr uint8_t kBehindAll = 4;
  // Both places start as the backdrop: BG palette colour 0, behind every priority.
  std::fill(std::begin(top_.layer), std::end(top_.layer), kLayerBackdrop);
  std::fill(std::begin(top_.priority), std::end(top_.priority), kBehindAll);
  std::fill(std::begin(top_.colour), std::end(top_.colour), bgPalette_[0]);
  below_ = top_;
  // Back to front, so each opaque, allowed dot pushes the current front pixel down to second
  // place.
  for (int k = orderCount_ - 1; k >= 0; --k) {
    const uint8_t n = order_[k];
    const uint8_t* line = bgLine_[n];
    const uint8_t bit = uint8_t(1 << n);
    const uint8_t priority = bg_[n].priority;
    for (int x = 0; x < kW; ++x) {
      const uint8_t index = line[x];
      if (!index || !(shows_[x] & bit)) continue;
      below_.Set(x, top_, x);
      top_.layer[x] = n;
      top_.priority[x] = priority;
      top_.colour[x] = bgPalette_[index];
    }
  }
  if (objShown_) {
    for (int x = 0; x < kW; ++x) {
      if (!objColour_[x] || !(shows_[x] & (1 << kLayerObj))) continue;
      const uint8_t priority = objPriority_[x];
      const uint16_t colour = objPalette_[objColour_[x]];
      // At equal priority the OBJ goes in front; failing that, it may still take the second place
      // if not behind it.
      if (priority <= top_.priority[x]) {
        below_.Set(x, top_, x);
        top_.layer[x] = kLayerObj;
        top_.priority[x] = priority;
        top_.colour[x] = colour;
      } else if (priority <= below_.priority[x]) {
        below_.layer[x] = kLayerObj;
        below_.priority[x] = priority;
        below_.colour[x] = colour;
      }
    }
  }

  for (int x = 0; x < kW; ++x) {
    const uint16_t top = top_.colour[x];
    uint16_t out = top;
    if (shows_[x] & kShowEffect) {
      const uint8_t layer = top_.layer[x];
      const bool secondBelow = (secondTargets_ >> below_.layer[x]) & 1;
      // A semi-transparent OBJ in front blends with a second target below, whatever the effect and
      // first targets say.
      if (layer == kLayerObj && objSemi_[x] && secondBelow) {
        out = Alpha(top, below_.colour[x], alphaA_, alphaB_);
      } else if ((firstTargets_ >> layer) & 1) {
        switch (effect_) {
          case 1:
            if (secondBelow) out = Alpha(top, below_.colour[x], alphaA_, alphaB_);
            break;
          case 2: out = Brighter(top, brightness_); break;
          case 3: out = Darker(top, brightness_); break;
          default: break;
        }
      }
    }
    line_[x] = out;
  }
}

void DisplayRenderer::RenderLine(int y) {
  for (int k = 0; k < orderCount_; ++k) {
    const Background& bg = bg_[order_[k]];
    uint8_t* out = bgLine_[order_[k]];
    if (bg.rotation)
      DrawRotationLine(bg, y, out);
    else
      DrawTextLine(bg, y, out);
    // Horizontal mosaic in place: each dot copies its block's first dot, which the loop leaves
    // unchanged; with width 4, dots 4 to 7 take dot 4.
    if (bg.mosaic && bgMosaicW_ > 1)
      for (int x = 0; x < kW; ++x) out[x] = out[x - x % bgMosaicW_];
  }
  DrawObjLine(y);
  MarkWindows(y);
  ComposeLine();
}

void DisplayRenderer::Render(const DisplayInput& input, std::span<uint32_t> out) {
  Prepare(input);
  for (int y = 0; y < kH; ++y) {
    const size_t at = size_t(y) * kW;
    // A short output stops at the first row starting past its end; the last row drawn may be
    // partial.
    if (at >= out.size()) break;
    RenderLine(y);
    const size_t n = std::min<size_t>(kW, out.size() - at);
    for (size_t x = 0; x < n; ++x) out[at + x] = ToArgb(line_[x]);
  }
}

void DisplayRenderer::Render15(const DisplayInput& input, std::span<uint16_t> out) {
  Prepare(input);
  for (int y = 0; y < kH; ++y) {
    const size_t at = size_t(y) * kW;
    if (at >= out.size()) break;
    RenderLine(y);
    std::memcpy(out.data() + at, line_, std::min<size_t>(kW, out.size() - at) * sizeof(uint16_t));
  }
}

}  // namespace zq::console
