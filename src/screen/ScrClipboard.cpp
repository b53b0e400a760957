/*
 * Writes and reads the clipboard forms of a screen block and its rectangle as little-endian bytes.
 * A block is a 528-byte header (width, height and two 260-byte zero-terminated paths) followed by
 * one 24-byte record per cell, row by row. The rectangle is five 32-bit numbers. Decoding checks
 * sizes and ranges before it touches `out`.
 */
#include "screen/ScrClipboard.h"

#include <cstring>

namespace zq {
namespace {

void PutPath(uint8_t* p, const std::string& path) {
  // Cuts at 259 bytes so that the terminating zero always fits in the 260-byte field.
  size_t n = path.size() < ScrBlock::kPathBytes - 1 ? path.size() : ScrBlock::kPathBytes - 1;
  std::memcpy(p, path.data(), n);
  p[n] = 0;
}

std::string GetPath(const uint8_t* p) {
  size_t n = 0;
  while (n < ScrBlock::kPathBytes - 1 && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

Bytes EncodeScrBlock(const ScrBlock& block) {
  const size_t cells = size_t(block.width) * size_t(block.height);
  // The 528-byte header is exactly 22 records long, so the buffer is the header, every cell's
  // record and one more zero record. For example, a 2 x 2 block takes (4 + 23) * 24 = 648 bytes.
  Bytes out((cells + 23) * ScrBlock::kRecordBytes, 0);
  PutLE32(out.data(), uint32_t(block.width));
  PutLE32(out.data() + 4, uint32_t(block.height));
  PutPath(out.data() + 8, block.path0);
  PutPath(out.data() + 8 + ScrBlock::kPathBytes, block.path1);
  // Cells with no record keep all-zero bytes.
  for (size_t i = 0; i < cells && i < block.records.size(); ++i) {
    const ScrBlockRecord& r = block.records[i];
    uint8_t* p = out.data() + ScrBlock::kHeaderBytes + i * ScrBlock::kRecordBytes;
    PutLE16(p, r.character);
    PutLE16(p + 2, r.bitMode);
    PutLE32(p + 4, uint32_t(r.x));
    PutLE32(p + 8, uint32_t(r.y));
    PutLE16(p + 12, uint16_t(r.priority));
    // Bytes 14-17, 19 and 22 of each record are never written and stay zero.
    p[18] = r.palette;
    p[20] = r.hflip;
    p[21] = r.vflip;
    p[23] = r.clear;
  }
  return out;
}

bool DecodeScrBlock(const Bytes& data, ScrBlock& out) {
  if (data.size() < ScrBlock::kHeaderBytes) return false;
  const int32_t w = int32_t(GetLE32(data.data()));
  const int32_t h = int32_t(GetLE32(data.data() + 4));
  if (w <= 0 || h <= 0 || w > ScrBlock::kMaxSide || h > ScrBlock::kMaxSide) return false;
  const size_t cells = size_t(w) * size_t(h);
  // Counts the whole records that follow the header rather than multiplying, so the comparison
  // cannot overflow. A trailing partial record is ignored.
  if ((data.size() - ScrBlock::kHeaderBytes) / ScrBlock::kRecordBytes < cells) return false;
  out.width = w;
  out.height = h;
  out.path0 = GetPath(data.data() + 8);
  out.path1 = GetPath(data.data() + 8 + ScrBlock::kPathBytes);
  out.records.resize(cells);
  for (size_t i = 0; i < cells; ++i) {
    const uint8_t* p = data.data() + ScrBlock::kHeaderBytes + i * ScrBlock::kRecordBytes;
    ScrBlockRecord& r = out.records[i];
    r.character = GetLE16(p);
    r.bitMode = GetLE16(p + 2);
    r.x = int32_t(GetLE32(p + 4));
    r.y = int32_t(GetLE32(p + 8));
    r.priority = int16_t(GetLE16(p + 12));
    // Only the low 4 bits are kept, so the palette stays 0-15 and the flip and clear bytes become
    // 0 or 1.
    r.palette = uint8_t(p[18] & 15);
    r.hflip = p[20] ? 1 : 0;
    r.vflip = p[21] ? 1 : 0;
    r.clear = p[23] ? 1 : 0;
  }
  return true;
}

Bytes EncodeCadRect(const CadRect& rect) {
  Bytes out(20);
  PutLE32(out.data(), uint32_t(rect.x));
  PutLE32(out.data() + 4, uint32_t(rect.y));
  PutLE32(out.data() + 8, uint32_t(rect.width));
  PutLE32(out.data() + 12, uint32_t(rect.height));
  PutLE32(out.data() + 16, uint32_t(rect.flag));
  return out;
}

bool DecodeCadRect(const Bytes& data, CadRect& out) {
  if (data.size() < 20) return false;
  CadRect r;
  r.x = int32_t(GetLE32(data.data()));
  r.y = int32_t(GetLE32(data.data() + 4));
  r.width = int32_t(GetLE32(data.data() + 8));
  r.height = int32_t(GetLE32(data.data() + 12));
  r.flag = int32_t(GetLE32(data.data() + 16));
  // No window's block lies further from its grab point or is larger than this; such numbers
  // would only overflow the arithmetic of the place it is dropped on.
  const auto offsetOk = [](int32_t v) { return v >= -CadRect::kMaxReach && v <= CadRect::kMaxReach; };
  // A size is a pixel count minus 1, so -1 stands for zero pixels.
  const auto sizeOk = [](int32_t v) { return v >= -1 && v <= CadRect::kMaxReach; };
  if (!offsetOk(r.x) || !offsetOk(r.y) || !sizeOk(r.width) || !sizeOk(r.height)) return false;
  // Assigned only after every check passes, so a refused rectangle leaves `out` unchanged.
  out = r;
  return true;
}

}  // namespace zq
