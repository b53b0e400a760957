#include "screen/CScrMap.h"

#include <algorithm>
#include <cstring>

namespace zq {

void CScrMap::Create(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  const size_t n = size_t(m_width) * size_t(m_height);
  m_cells.assign(n, ScrCell::Cleared());
  m_presence.assign(n, 0);
  m_image.assign(n * kCellPixels * kCellPixels, 0);
}

void CScrMap::Resize(int width, int height) {
  CScrMap old;
  std::swap(old.m_cells, m_cells);
  const int oldWidth = m_width, oldHeight = m_height;
  Create(width, height);
  for (int y = 0; y < std::min(oldHeight, m_height); ++y)
    for (int x = 0; x < std::min(oldWidth, m_width); ++x)
      Cell(x, y) = old.m_cells[size_t(y) * size_t(oldWidth) + size_t(x)];
}

int CScrMap::CharacterSlot(int number, const ScrComposeMode& mode) {
  if (mode.rotation) return (number * 2) & 511;
  return mode.bitMode == 3 ? number * 2 : number;
}

void CScrMap::DrawCell(int x, int y, const uint8_t* pixels, const ScrComposeMode& mode) {
  const ScrCell& cell = Cell(x, y).Shown(mode.clearCode);
  const size_t stride = size_t(ImageStride());
  uint8_t* dst = m_image.data() + size_t(y) * kCellPixels * stride + size_t(x) * kCellPixels;
  m_presence[size_t(y) * size_t(m_width) + size_t(x)] = pixels ? 1 : 0;
  const bool eightBit = mode.EightBit();
  const uint8_t base = eightBit ? 0 : uint8_t((cell.palette & 15) << 4);
  if (!pixels) {
    for (int r = 0; r < kCellPixels; ++r) std::memset(dst + size_t(r) * stride, base, kCellPixels);
    return;
  }
  const bool hflip = !mode.rotation && cell.hflip;
  const bool vflip = !mode.rotation && cell.vflip;
  for (int r = 0; r < kCellPixels; ++r) {
    const uint8_t* src = pixels + (vflip ? 7 - r : r) * kCellPixels;
    uint8_t* out = dst + size_t(r) * stride;
    if (eightBit && !hflip) {
      std::memcpy(out, src, kCellPixels);
    } else if (eightBit) {
      for (int c = 0; c < kCellPixels; ++c) out[c] = src[7 - c];
    } else if (!hflip) {
      for (int c = 0; c < kCellPixels; ++c) out[c] = uint8_t(base | (src[c] & 15));
    } else {
      for (int c = 0; c < kCellPixels; ++c) out[c] = uint8_t(base | (src[7 - c] & 15));
    }
  }
}

void CScrMap::Compose(PixelRect cells, const ScrComposeMode& mode, IScrCharacterSource& source) {
  if (cells.IsEmpty()) return;
  cells.x1 = std::max(cells.x1, 0);
  cells.y1 = std::max(cells.y1, 0);
  cells.x2 = std::min(cells.x2, m_width - 1);
  cells.y2 = std::min(cells.y2, m_height - 1);
  for (int y = cells.y1; y <= cells.y2; ++y)
    for (int x = cells.x1; x <= cells.x2; ++x) {
      const ScrCell& shown = Cell(x, y).Shown(mode.clearCode);
      DrawCell(x, y, source.Character(CharacterSlot(shown.character, mode)), mode);
    }
}

}  // namespace zq
