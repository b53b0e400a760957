/*
 * Converts between the character editor's clipboard blocks and in-memory values. The 20-byte
 * marker is written and read as five little-endian 32-bit fields. Screen-cell blocks are built
 * from a bank's cells, and their header and first record can be read back. A data object's packed
 * bitmap, or its PNG, becomes a canvas, which ToEightBit can then put into an 8-bit canvas with a
 * given colour table. Every reader checks lengths and sizes before it trusts a header field, and
 * gives false or nullptr for a short or implausible block.
 */
#include "chardata/CCharClipboard.h"

#include <algorithm>
#include <cstring>

#include "chardata/BitmapImportSource.h"
#include "chardata/CFloatingSelection.h"
#include "common/TextFormat.h"

namespace zq {

// Each document number gives its own format name; for example, 3 gives "ZQ.CADreorder-3".
std::string CCharClipboard::ReorderFormat(int documentNumber) { return Format("ZQ.CADreorder-%d", documentNumber); }

Bytes CCharClipboard::EncodeMarker(const CharMarker& m) {
  Bytes out(kMarkerSize, 0);
  // Negative fields travel as their two's-complement bit patterns and come back through
  // DecodeMarker's int32_t casts; for example, dx -5 is stored as 0xFFFFFFFB.
  PutLE32(out.data(), uint32_t(m.dx));
  PutLE32(out.data() + 4, uint32_t(m.dy));
  PutLE32(out.data() + 8, uint32_t(m.width1));
  PutLE32(out.data() + 12, uint32_t(m.height1));
  PutLE32(out.data() + 16, uint32_t(m.flag));
  return out;
}

bool CCharClipboard::DecodeMarker(const Bytes* block, CharMarker& m) {
  if (!block || block->size() < kMarkerSize) return false;
  const uint8_t* p = block->data();
  // Decoding goes into a local, so m stays unchanged when a check below refuses the block.
  CharMarker r;
  r.dx = int32_t(GetLE32(p));
  r.dy = int32_t(GetLE32(p + 4));
  r.width1 = int32_t(GetLE32(p + 8));
  r.height1 = int32_t(GetLE32(p + 12));
  r.flag = int32_t(GetLE32(p + 16));
  // The floating rectangle it describes must be a real image size, and the drag point must
  // lie within reach of it.
  if (r.width1 < 0 || r.height1 < 0 || r.width1 >= kMaxImageSide || r.height1 >= kMaxImageSide) return false;
  if (r.dx < -kMaxImageSide || r.dx > kMaxImageSide || r.dy < -kMaxImageSide || r.dy > kMaxImageSide) return false;
  m = r;
  return true;
}

Bytes CCharClipboard::MakeScreenCells(const CCharBank& bank, const std::string& path, const PixelRect& cells,
                                      bool fullEightBit, const std::function<int(int, int)>& numberAt) {
  PixelRect c = cells.Normalized();
  const int w = c.Width(), h = c.Height();
  // There is one record more than there are cells, which gives the 24 unused bytes at the end. For
  // example, 2 x 3 cells give 528 + 24 x 7 = 696 bytes.
  Bytes out(kScreenHeaderSize + kScreenRecordSize * (size_t(w) * size_t(h) + 1), 0);
  PutLE32(out.data(), uint32_t(w));
  PutLE32(out.data() + 4, uint32_t(h));
  // At most 259 path bytes are copied, so the zero-filled field keeps a terminator, and the second
  // path field stays all zero.
  std::memcpy(out.data() + 8, path.data(), std::min(path.size(), kPathField - 1));
  uint8_t* rec = out.data() + kScreenHeaderSize;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column, rec += kScreenRecordSize) {
      const int bc = c.x1 + column, br = c.y1 + row;
      const CharAttr& a = bank.Attr(bc, br);
      const bool inside = bank.HasCell(bc, br);
      // Cells outside the bank still get a record, with number, mode and palette 0, so the block
      // always holds w x h records in row order.
      const int number = !inside ? 0 : numberAt ? numberAt(bc, br) : bank.CharNumberAt(bc, br, fullEightBit);
      PutLE16(rec, uint16_t(number));
      PutLE16(rec + 2, uint16_t(inside ? a.bitMode : 0));
      // Offsets are in pixels at 8 per cell; for example, column 2 of row 1 is stored as (16, 8).
      PutLE32(rec + 4, uint32_t(column * 8));
      PutLE32(rec + 8, uint32_t(row * 8));
      // Only the palette's low nibble goes into byte 18; the other record bytes stay zero.
      rec[18] = uint8_t(inside ? a.palette & 15 : 0);
    }
  return out;
}

bool CCharClipboard::ReadScreenCells(const Bytes* block, ScreenCellsInfo& info) {
  if (!block || block->size() < kScreenHeaderSize + kScreenRecordSize) return false;
  const uint8_t* p = block->data();
  int32_t w = int32_t(GetLE32(p)), h = int32_t(GetLE32(p + 4));
  // Capping each side at 1024 keeps the record count small, so the size check below cannot
  // overflow.
  if (w <= 0 || h <= 0 || w > 1024 || h > 1024) return false;
  size_t records = size_t(w) * size_t(h);
  if (block->size() < kScreenHeaderSize + kScreenRecordSize * records) return false;
  const char* name = reinterpret_cast<const char*>(p + 8);
  info.width = w;
  info.height = h;
  // strnlen stops at the field's end, so a path without a terminator is read as all 260 bytes.
  info.path.assign(name, strnlen(name, kPathField));
  info.firstMode = GetLE16(p + kScreenHeaderSize + 2);
  return true;
}

std::unique_ptr<CCharCanvas> CCharClipboard::ToEightBit(const CCharCanvas& image, const CCharCanvas& like) {
  auto out = MakeCanvasLike(like, image.Width(), image.Height());
  if (!out) return nullptr;
  if (image.BitCount() == 8) {
    // Same depth, so the pixel bytes are copied directly and only the table has to be replaced
    // afterwards.
    image.CopyOut(*out, 0, 0);
    // CopyOut also takes the image's table; the bank's colours are the ones that count.
    int n = std::min(like.ColorTableEntries(), out->ColorTableEntries());
    if (n > 0) std::memcpy(out->ColorTable(), like.ColorTable(), size_t(n) * 4);
    return out;
  }
  // Other depths go pixel by pixel and keep the low 8 bits; a 24-bit pixel therefore keeps its
  // blue component.
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out->SetPixelRaw(x, y, image.GetPixel(x, y) & 0xFF);
  return out;
}

std::unique_ptr<CCharCanvas> CCharClipboard::ReadImage(const CDataObject& given, bool asIs,
                                                       const uint32_t* grayColours) {
  // A PNG picture alone is turned into a packed bitmap first, so that it meets the same rules.
  CDataObject converted;
  // When both formats are offered, the packed bitmap wins and the PNG is ignored.
  const bool fromPng = !given.HasFormat(kFormatPackedBitmap) && given.HasFormat(kFormatPng);
  if (fromPng) {
    const Bytes* png = given.GetData(kFormatPng);
    Bytes packed;
    if (!BitmapImportSource::PackedFromPng(png->data(), png->size(), packed)) return nullptr;
    converted.SetData(kFormatPackedBitmap, std::move(packed));
  }
  const CDataObject& data = fromPng ? converted : given;
  const Bytes* packed = data.GetData(kFormatPackedBitmap);
  if (!packed || packed->size() < CCharCanvas::kInfoHeaderSize) return nullptr;
  // Size check before anything is allocated: the header may lie.
  const uint8_t* h = packed->data();
  // A whole bitmap file is accepted as well. Its 14-byte file header is skipped so that h points
  // at the information header, and this needs at least 54 bytes.
  if (h[0] == 'B' && h[1] == 'M') {
    if (packed->size() < CCharCanvas::kHeadersSize) return nullptr;
    h += CCharCanvas::kFileHeaderSize;
  }
  int32_t width = int32_t(GetLE32(h + 4)), height = int32_t(GetLE32(h + 8));
  // INT32_MIN has no positive 32-bit counterpart, so it is refused. Other negative (top-down)
  // heights are judged by their size.
  if (height == INT32_MIN) return nullptr;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  int bits = GetLE16(h + 14);
  auto image = std::make_unique<CCharCanvas>();
  // Pixel values only mean something when they came from a character window at 8 bits or
  // less; anything else is mapped to grey levels.
  if (asIs && bits <= 8) {
    // With bits 0 the canvas becomes the bitmap as it stands.
    if (!image->PasteFromDataObject(data, 0)) return nullptr;
  } else {
    // With 8 bits the image is rebuilt as colour numbers 0-3 by brightness, ranked by grayColours.
    if (!image->PasteFromDataObject(data, 8, grayColours)) return nullptr;
  }
  return image;
}

}  // namespace zq
