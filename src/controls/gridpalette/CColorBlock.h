#pragma once
// A block of colours as the grid palette control copies and pastes it: width x height cells,
// each with its colour and its display colour, row-major. Its clipboard form ("ZQ.Colors2"):
// width (4), height (4), the colours (4 each), the display colours (4 each), little-endian.
#include <cstdint>
#include <vector>

#include "common/ByteOrder.h"

namespace zq {

class CColorBlock {
public:
  CColorBlock() = default;
  CColorBlock(int width, int height);  // zeroed cells; negative sizes count as 0

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Count() const { return m_width * m_height; }
  bool IsEmpty() const { return Count() == 0; }

  // Cell (column, row) of the block; the caller keeps them inside.
  uint32_t& Color(int column, int row) { return m_colors[Index(column, row)]; }
  uint32_t Color(int column, int row) const { return m_colors[Index(column, row)]; }
  uint32_t& DisplayColor(int column, int row) { return m_display[Index(column, row)]; }
  uint32_t DisplayColor(int column, int row) const { return m_display[Index(column, row)]; }
  const std::vector<uint32_t>& Colors() const { return m_colors; }
  const std::vector<uint32_t>& DisplayColors() const { return m_display; }
  std::vector<uint32_t>& Colors() { return m_colors; }
  std::vector<uint32_t>& DisplayColors() { return m_display; }

  // The clipboard form.
  Bytes ToClipboardBytes() const;
  // Appends the colours and then the display colours (the tail of both transfer forms).
  void WriteCells(ByteWriter& out) const;
  // False, leaving `out` alone, when the data is shorter than its sizes claim or a size is not
  // positive.
  static bool FromClipboardBytes(const Bytes& data, CColorBlock& out);
  // Reads width x height cells (colours, then display colours) from the reader; false when
  // the data runs short.
  static bool ReadCells(ByteReader& in, int width, int height, CColorBlock& out);
  // Whether width x height cells fit in `available` bytes (both arrays), without overflow.
  static bool CellsFit(int64_t width, int64_t height, size_t available);

private:
  size_t Index(int column, int row) const { return size_t(row) * size_t(m_width) + size_t(column); }

  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_colors;
  std::vector<uint32_t> m_display;
};

}  // namespace zq
