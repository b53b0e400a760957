/*
 * Keeps a grid of screen cells alongside one presence flag per cell and an 8-bit composed picture,
 * all three sized by Create. Compose clips a cell rectangle to the map, takes each cell as shown
 * under the clear code, asks the source for that slot's pixels and writes them through DrawPixels.
 * DrawCell does the same for one cell whose pixels the caller supplies. Resize keeps the
 * overlapping cells but blanks the picture and flags, so Compose has to run again before the
 * picture is read.
 */
#include "screen/CScrMap.h"

#include <algorithm>
#include <cstring>

namespace zq {

void CScrMap::Create(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  // Negative sizes are clamped to 0, so n is 0 and all three vectors end up empty. A 32 x 32 map
  // gives 1024 cells and 65536 picture bytes.
  const size_t n = size_t(m_width) * size_t(m_height);
  m_cells.assign(n, ScrCell::Cleared());
  m_presence.assign(n, 0);
  m_image.assign(n * kCellPixels * kCellPixels, 0);
}

void CScrMap::Resize(int width, int height) {
  CScrMap old;
  // The old cells are moved aside before Create reassigns m_cells, and the old width is saved for
  // indexing them.
  std::swap(old.m_cells, m_cells);
  const int oldWidth = m_width, oldHeight = m_height;
  Create(width, height);
  // Only the overlap is copied. Shrinking from 64 to 32 wide copies x 0..31 of each row, reading
  // the old array with stride 64.
  for (int y = 0; y < std::min(oldHeight, m_height); ++y)
    for (int x = 0; x < std::min(oldWidth, m_width); ++x)
      Cell(x, y) = old.m_cells[size_t(y) * size_t(oldWidth) + size_t(x)];
}

namespace {

// One cell's 8 x 8 pixels into the picture, a row as one 64-bit word: a mirrored row is the
// word with its bytes reversed, a 4-bit row keeps the colour nibbles under the cell's palette.
inline void DrawPixels(uint8_t* dst, size_t stride, const uint8_t* pixels, const ScrCell& cell,
                       const ScrComposeMode& mode) {
  constexpr uint64_t kEachByte = 0x0101010101010101ull;
  const bool eightBit = mode.EightBit();
  // In 4-bit mode the palette goes into the high nibble of every byte: palette 5 gives 0x50 in
  // each of the 8 bytes. In 8-bit mode nothing is added.
  const uint64_t base = eightBit ? 0 : uint64_t((cell.palette & 15) << 4) * kEachByte;
  if (!pixels) {
    // A missing character draws colour 0 of the cell's palette in 4-bit mode, or 0 in 8-bit mode.
    for (int r = 0; r < CScrMap::kCellPixels; ++r, dst += stride) std::memcpy(dst, &base, 8);
    return;
  }
  // In rotation mode the cell's flip bits are ignored.
  const bool hflip = !mode.rotation && cell.hflip;
  const bool vflip = !mode.rotation && cell.vflip;
  const uint64_t keep = eightBit ? ~uint64_t(0) : 0x0F * kEachByte;
  for (int r = 0; r < CScrMap::kCellPixels; ++r, dst += stride) {
    uint64_t row;
    std::memcpy(&row, pixels + (vflip ? 7 - r : r) * CScrMap::kCellPixels, 8);
    // Each pixel is one byte, so reversing the word's bytes mirrors the row left to right.
    if (hflip) row = __builtin_bswap64(row);
    // 4-bit rows keep only the low nibble before the palette nibble is merged in.
    row = (row & keep) | base;
    std::memcpy(dst, &row, 8);
  }
}

}  // namespace

void CScrMap::DrawCell(int x, int y, const uint8_t* pixels, const ScrComposeMode& mode) {
  const ScrCell& cell = Cell(x, y).Shown(mode.clearCode);
  const size_t stride = size_t(ImageStride());
  // For cell (2, 1) on a 4-cell-wide map the stride is 32, so the offset is 1*8*32 + 2*8 = 272.
  uint8_t* dst = m_image.data() + size_t(y) * kCellPixels * stride + size_t(x) * kCellPixels;
  m_presence[size_t(y) * size_t(m_width) + size_t(x)] = pixels ? 1 : 0;
  DrawPixels(dst, stride, pixels, cell, mode);
}

void CScrMap::Compose(PixelRect cells, const ScrComposeMode& mode, IScrCharacterSource& source) {
  // A rectangle lying wholly outside the map clips to x1 > x2 or y1 > y2, so the loops below do
  // not run.
  if (cells.IsEmpty()) return;
  cells.x1 = std::max(cells.x1, 0);
  cells.y1 = std::max(cells.y1, 0);
  cells.x2 = std::min(cells.x2, m_width - 1);
  cells.y2 = std::min(cells.y2, m_height - 1);
  const size_t stride = size_t(ImageStride());
  for (int y = cells.y1; y <= cells.y2; ++y) {
    const size_t first = size_t(y) * size_t(m_width);
    uint8_t* dst = m_image.data() + size_t(y) * kCellPixels * stride;
    for (int x = cells.x1; x <= cells.x2; ++x) {
      const ScrCell& shown = m_cells[first + size_t(x)].Shown(mode.clearCode);
      // The cell's number becomes a slot in 4-bit character units. In 8-bit text mode number 3
      // reads slot 6.
      const uint8_t* pixels = source.Character(CharacterSlot(shown.character, mode));
      m_presence[first + size_t(x)] = pixels ? 1 : 0;
      DrawPixels(dst + size_t(x) * kCellPixels, stride, pixels, shown, mode);
    }
  }
}

}  // namespace zq
