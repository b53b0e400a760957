/*
 * Converts a colour block to and from its clipboard bytes. Writing puts width and height before
 * WriteCells. Reading refuses sizes that are not positive, then ReadCells uses CellsFit to check
 * that the remaining bytes hold 8 per cell before allocating. It fills a new block, so `out`
 * changes only on success.
 */
#include "controls/gridpalette/CColorBlock.h"

namespace zq {

CColorBlock::CColorBlock(int width, int height)
    : m_width(width > 0 && height > 0 ? width : 0),
      m_height(width > 0 && height > 0 ? height : 0),
      m_colors(size_t(m_width) * size_t(m_height), 0),
      m_display(size_t(m_width) * size_t(m_height), 0) {}

void CColorBlock::WriteCells(ByteWriter& out) const {
  for (uint32_t c : m_colors) out.U32(c);
  for (uint32_t c : m_display) out.U32(c);
}

Bytes CColorBlock::ToClipboardBytes() const {
  Bytes bytes;
  bytes.reserve(8 + 8 * m_colors.size());
  ByteWriter out(bytes);
  out.U32(uint32_t(m_width));
  out.U32(uint32_t(m_height));
  WriteCells(out);
  return bytes;
}

bool CColorBlock::CellsFit(int64_t width, int64_t height, size_t available) {
  if (width <= 0 || height <= 0) return false;
  // Both factors come from 32-bit fields, so the product fits in 64 bits.
  const uint64_t cells = uint64_t(width) * uint64_t(height);
  // Each cell takes 8 bytes (colour plus display colour), so 10 by 10 cells need 800 bytes; the
  // INT32_MAX bound keeps Count() inside int.
  return cells <= uint64_t(available) / 8 && cells <= uint64_t(INT32_MAX);
}

bool CColorBlock::ReadCells(ByteReader& in, int width, int height, CColorBlock& out) {
  if (!CellsFit(width, height, in.Remaining())) return false;
  CColorBlock block(width, height);
  for (uint32_t& c : block.m_colors)
    if (!in.U32(c)) return false;
  for (uint32_t& c : block.m_display)
    if (!in.U32(c)) return false;
  out = std::move(block);
  return true;
}

bool CColorBlock::FromClipboardBytes(const Bytes& data, CColorBlock& out) {
  ByteReader in(data);
  uint32_t w = 0, h = 0;
  if (!in.U32(w) || !in.U32(h)) return false;
  // A size with its top bit set reads as negative here and is refused.
  if (int32_t(w) <= 0 || int32_t(h) <= 0) return false;
  return ReadCells(in, int(w), int(h), out);
}

}  // namespace zq
