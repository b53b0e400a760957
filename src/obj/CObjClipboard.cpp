/*
 * Converts OBJ entries, markers and animation frames to and from the little-endian byte blocks
 * named by the class's format constants. Each entry is a fixed 24-byte record. OBJ and screen-cell
 * blocks begin with their counts and two 260-byte zero-terminated path fields, then the records
 * follow. Each decoder checks that the counted records fit in the data before reading, and
 * replaces its output only when it succeeds.
 */
#include "obj/CObjClipboard.h"

#include <cstring>

#include "obj/AnimeData.h"

namespace zq {

void CObjClipboard::EntryToRecord(const ObjEntry& e, uint8_t* r) {
  // Record layout: character number at 0 and colour mode at 2, 32-bit x and y at 4 and 8, priority
  // at 12, group at 14, attribute flags at 16, then one byte each for palette, size code, both
  // flips, affine index and selection at 18 to 23.
  PutLE16(r + 0, e.charNo);
  PutLE16(r + 2, e.colorMode);
  PutLE32(r + 4, uint32_t(e.x));
  PutLE32(r + 8, uint32_t(e.y));
  PutLE16(r + 12, uint16_t(e.priority));
  PutLE16(r + 14, uint16_t(e.group));
  PutLE16(r + 16, e.attrFlags);
  r[18] = e.palette;
  r[19] = e.sizeCode;
  r[20] = e.hFlip;
  r[21] = e.vFlip;
  r[22] = e.affineIndex;
  r[23] = e.selected;
}

ObjEntry CObjClipboard::RecordToEntry(const uint8_t* r) {
  ObjEntry e;
  e.charNo = GetLE16(r + 0);
  e.colorMode = GetLE16(r + 2);
  // The signed fields are cast back, so negative values survive the round trip; x = -5 is written
  // as 0xFFFFFFFB and reads back as -5.
  e.x = int32_t(GetLE32(r + 4));
  e.y = int32_t(GetLE32(r + 8));
  e.priority = int16_t(GetLE16(r + 12));
  e.group = int16_t(GetLE16(r + 14));
  e.attrFlags = GetLE16(r + 16);
  e.palette = r[18];
  e.sizeCode = r[19];
  e.hFlip = r[20];
  e.vFlip = r[21];
  e.affineIndex = r[22];
  e.selected = r[23];
  return e;
}

void CObjClipboard::PutPath(uint8_t* field, const std::string& path) {
  // At most 259 bytes are copied, so the terminating zero always fits in the 260-byte field.
  size_t n = std::min(path.size(), kPathField - 1);
  std::memcpy(field, path.data(), n);
  field[n] = 0;
}

std::string CObjClipboard::GetPath(const uint8_t* field) {
  size_t n = 0;
  while (n < kPathField && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

Bytes CObjClipboard::EncodeObjData(const std::vector<ObjEntry>& entries, const std::string& bank0,
                                   const std::string& bank1) {
  // Size is 524 header bytes plus 24 per entry plus 24 trailing bytes left zero; 2 entries give
  // 596 bytes.
  Bytes out(kRecordSize * entries.size() + kObjDataHeader + kRecordSize, 0);
  PutLE32(out.data(), uint32_t(entries.size()));
  PutPath(out.data() + 4, bank0);
  PutPath(out.data() + 4 + kPathField, bank1);
  for (size_t i = 0; i < entries.size(); ++i) EntryToRecord(entries[i], out.data() + kObjDataHeader + i * kRecordSize);
  return out;
}

bool CObjClipboard::DecodeObjData(const Bytes& data, ObjBlock& out) {
  if (data.size() < kObjDataHeader) return false;
  int32_t n = int32_t(GetLE32(data.data()));
  // The product is taken in 64 bits so a huge count cannot wrap past the check. For example, n = 3
  // needs at least 72 bytes after the 524-byte header.
  if (n < 0 || uint64_t(n) * kRecordSize > data.size() - kObjDataHeader) return false;
  out = ObjBlock();
  out.bank0 = GetPath(data.data() + 4);
  out.bank1 = GetPath(data.data() + 4 + kPathField);
  out.entries.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i)
    out.entries.push_back(RecordToEntry(data.data() + kObjDataHeader + size_t(i) * kRecordSize));
  return true;
}

bool CObjClipboard::DecodeScreenCells(const Bytes& data, ObjBlock& out) {
  if (data.size() < kScreenDataHeader) return false;
  // Width and height come first, then the two paths at offset 8; the block holds width times
  // height records.
  int32_t w = int32_t(GetLE32(data.data()));
  int32_t h = int32_t(GetLE32(data.data() + 4));
  if (w < 0 || h < 0) return false;
  // Both factors are non-negative and the product is 64-bit, so the size check below cannot be
  // defeated by overflow.
  uint64_t cells = uint64_t(w) * uint64_t(h);
  if (cells * kRecordSize > data.size() - kScreenDataHeader) return false;
  out = ObjBlock();
  out.fromScreenCells = true;
  out.bank0 = GetPath(data.data() + 8);
  out.bank1 = GetPath(data.data() + 8 + kPathField);
  out.entries.reserve(size_t(cells));
  for (uint64_t i = 0; i < cells; ++i)
    out.entries.push_back(RecordToEntry(data.data() + kScreenDataHeader + size_t(i) * kRecordSize));
  return true;
}

Bytes CObjClipboard::EncodeMarker(const Marker& m) {
  // Five 32-bit fields in order: x, y, width minus 1, height minus 1, kind.
  Bytes out(20);
  PutLE32(out.data() + 0, uint32_t(m.x));
  PutLE32(out.data() + 4, uint32_t(m.y));
  PutLE32(out.data() + 8, uint32_t(m.widthMinus1));
  PutLE32(out.data() + 12, uint32_t(m.heightMinus1));
  PutLE32(out.data() + 16, uint32_t(m.kind));
  return out;
}

bool CObjClipboard::DecodeMarker(const Bytes& data, Marker& out) {
  if (data.size() < 20) return false;
  Marker m;
  m.x = int32_t(GetLE32(data.data() + 0));
  m.y = int32_t(GetLE32(data.data() + 4));
  m.widthMinus1 = int32_t(GetLE32(data.data() + 8));
  m.heightMinus1 = int32_t(GetLE32(data.data() + 12));
  m.kind = int32_t(GetLE32(data.data() + 16));
  // Offsets and sizes no window produces would only overflow the drop arithmetic.
  const auto offsetOk = [](int v) { return v >= -kMaxMarkerReach && v <= kMaxMarkerReach; };
  const auto sizeOk = [](int v) { return v >= -1 && v <= kMaxMarkerReach; };
  // Every field is checked before anything is copied out, so a refused marker leaves out
  // untouched.
  if (!offsetOk(m.x) || !offsetOk(m.y) || !sizeOk(m.widthMinus1) || !sizeOk(m.heightMinus1)) return false;
  out = m;
  return true;
}

Bytes CObjClipboard::EncodeAnimeData(const std::vector<AnimeFrame>& frames) {
  // Allocates 8 n + 12 bytes but writes only 4 + 8 n: the count, then each sequence and duration
  // pair; the last 8 bytes stay zero.
  Bytes out(8 * frames.size() + 12, 0);
  PutLE32(out.data(), uint32_t(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    PutLE32(out.data() + 4 + 8 * i, uint32_t(frames[i].sequence));
    PutLE32(out.data() + 8 + 8 * i, uint32_t(frames[i].duration));
  }
  return out;
}

bool CObjClipboard::DecodeAnimeData(const Bytes& data, std::vector<AnimeFrame>& out) {
  if (data.size() < 4) return false;
  int32_t n = int32_t(GetLE32(data.data()));
  // No animation holds more frames than this, so a larger count is damaged data.
  if (n < 0 || n > AnimeData::kMaxFrames || uint64_t(n) * 8 > data.size() - 4) return false;
  out.clear();
  // Frame i's sequence is at 4 + 8 i and its duration at 8 + 8 i; both are read back as signed
  // values.
  for (int32_t i = 0; i < n; ++i)
    out.push_back(
        {int32_t(GetLE32(data.data() + 4 + 8 * size_t(i))), int32_t(GetLE32(data.data() + 8 + 8 * size_t(i)))});
  return true;
}

}  // namespace zq
