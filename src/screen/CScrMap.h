#pragma once
// A rectangle of screen cells with what composition makes of them: one presence flag per cell
// and the composed 8-bit picture (8 x 8 pixels a cell, rows top down). The screen document
// keeps one for its map and one for its floating block.
#include <cstdint>
#include <vector>

#include "chardata/PixelRect.h"
#include "screen/ScrCell.h"

namespace zq {

// How cells become pixels.
struct ScrComposeMode {
  bool rotation = false;  // rotation/scaling: 8-bit characters, flips and palette ignored
  int bitMode = 2;        // 2: 4-bit characters, 3: 8-bit characters
  ScrCell clearCode;

  bool EightBit() const { return rotation || bitMode == 3; }
};

// Where composition takes character pictures from.
class IScrCharacterSource {
public:
  virtual ~IScrCharacterSource() = default;
  // The 64 pixels (rows top down) of character index c, in 4-bit character units; nullptr when
  // the character is not available.
  virtual const uint8_t* Character(int c) = 0;
};

class CScrMap {
public:
  static constexpr int kCellPixels = 8;

  CScrMap() = default;
  // width x height clear cells, presence 0, a blank picture.
  explicit CScrMap(int width, int height) { Create(width, height); }
  void Create(int width, int height);
  // Cells keep their coordinates; new cells are clear; the picture is cleared.
  void Resize(int width, int height);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
  PixelRect Bounds() const { return PixelRect(0, 0, m_width - 1, m_height - 1); }

  ScrCell& Cell(int x, int y) { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }
  const ScrCell& Cell(int x, int y) const { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }
  std::vector<ScrCell>& Cells() { return m_cells; }
  const std::vector<ScrCell>& Cells() const { return m_cells; }
  uint8_t Presence(int x, int y) const { return m_presence[size_t(y) * size_t(m_width) + size_t(x)]; }

  // The picture: width*8 x height*8 bytes, rows top down.
  const uint8_t* Image() const { return m_image.data(); }
  int ImageWidth() const { return m_width * kCellPixels; }
  int ImageHeight() const { return m_height * kCellPixels; }
  int ImageStride() const { return m_width * kCellPixels; }
  uint8_t ImagePixel(int x, int y) const { return m_image[size_t(y) * size_t(ImageStride()) + size_t(x)]; }

  // The character index (4-bit units) a shown cell draws: rotation (n*2) AND 511, 8-bit text
  // mode n*2, 4-bit text mode n.
  static int CharacterSlot(int number, const ScrComposeMode& mode) {
    if (mode.rotation) return (number * 2) & 511;
    return mode.bitMode == 3 ? number * 2 : number;
  }

  // Redraws the cells of the rectangle (inclusive, clipped to the map).
  void Compose(PixelRect cells, const ScrComposeMode& mode, IScrCharacterSource& source);
  void ComposeAll(const ScrComposeMode& mode, IScrCharacterSource& source) { Compose(Bounds(), mode, source); }
  // Draws one cell from a character picture (nullptr: blank) and sets its presence flag.
  void DrawCell(int x, int y, const uint8_t* pixels, const ScrComposeMode& mode);

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<ScrCell> m_cells;
  std::vector<uint8_t> m_presence;
  std::vector<uint8_t> m_image;
};

}  // namespace zq
