/*
 * Packs a drag payload as six header words, the block's cells and 8 zero bytes. Reading checks
 * select mode, sizes and the grabbed cell before any cell is read. The parsed value replaces `out`
 * only when all of it is valid.
 */
#include "controls/gridpalette/CColorDragBlock.h"

namespace zq {

Bytes CColorDragBlock::ToBytes() const {
  Bytes bytes;
  bytes.reserve(32 + 8 * size_t(block.Count()));
  ByteWriter out(bytes);
  out.U32(source);
  out.U32(uint32_t(selectMode));
  out.U32(uint32_t(grabColumn));
  out.U32(uint32_t(grabRow));
  out.U32(uint32_t(block.Width()));
  out.U32(uint32_t(block.Height()));
  block.WriteCells(out);
  out.Fill(0, 8);  // the allocation's slack, kept so the size matches other sources
  return bytes;
}

bool CColorDragBlock::FromBytes(const Bytes& data, CColorDragBlock& out) {
  ByteReader in(data);
  uint32_t src = 0, mode = 0, gc = 0, gr = 0, w = 0, h = 0;
  if (!in.U32(src) || !in.U32(mode) || !in.U32(gc) || !in.U32(gr) || !in.U32(w) || !in.U32(h)) return false;
  if (mode > 1) return false;
  const int32_t width = int32_t(w), height = int32_t(h);
  if (width <= 0 || height <= 0) return false;
  // The grabbed cell must lie inside the block: a 4 by 1 run accepts grabbed columns 0 to 3 and
  // row 0 only.
  if (int32_t(gc) < 0 || int32_t(gc) >= width || int32_t(gr) < 0 || int32_t(gr) >= height) return false;
  CColorDragBlock parsed;
  if (!CColorBlock::ReadCells(in, width, height, parsed.block)) return false;
  parsed.source = src;
  parsed.selectMode = int32_t(mode);
  parsed.grabColumn = int32_t(gc);
  parsed.grabRow = int32_t(gr);
  out = std::move(parsed);
  return true;
}

}  // namespace zq
