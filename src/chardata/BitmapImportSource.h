#pragma once
// A bitmap that comes from outside the program (a ".bmp" or ".png" file, or a packed bitmap or
// PNG picture from the clipboard or a drop), checked once and then readable pixel by pixel. Nothing is ever read
// beyond the given bytes: a header that claims more than the data holds is refused with a reason
// the user can be shown.
//
// Read:     information headers of 40 bytes and their longer later forms (52, 56, 108, 124);
//           1, 2, 4, 8, 16, 24 and 32 bits per pixel; rows bottom-up or top-down (negative
//           height); RLE8 and RLE4 compression (decoded into an index image); colour masks for
//           16 and 32 bits (defaults 5-5-5 and 8-8-8 without them); a pixel offset in the file
//           header that leaves a gap after the colour table, or cuts the table short (the
//           missing entries are black).
// Refused:  the old 12-byte header and unknown header sizes, other compressions (embedded JPEG
//           or PNG), a width or height of 0, planes other than 1, colour counts beyond what the
//           depth can index, masks that are not one run of bits, pixel offsets inside the headers
//           or beyond the data, rows cut short, top-down compressed images, and compressed images
//           of more than kMaxDecodedPixels pixels (their size is not bounded by the data).
// PNG pictures: palette pictures of 1, 2, 4 and 8 bits read as indexed bitmaps of that depth
// with their palette as the colour table (colour numbers exactly as stored); grey and colour
// pictures, with or without alpha, read as 24-bit bitmaps, transparent parts laid on white.
// The bytes given to ParseFile/ParsePacked must stay alive and unchanged while the source is
// read; a PNG picture is decoded into the source itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace zq {

// The 15-bit key by which imported colours are compared: (r >> 3) << 10 | (g >> 3) << 5 | b >> 3.
inline uint16_t ColourKey(int red, int green, int blue) {
  return uint16_t(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}
// A key back as a palette colour (red in the low byte): each 5-bit c becomes c << 3 | c >> 2.
inline uint32_t KeyToPaletteColor(uint16_t key) {
  auto expand = [](uint32_t c) { return (c << 3) | (c >> 2); };
  return expand((key >> 10) & 31) | (expand((key >> 5) & 31) << 8) | (expand(key & 31) << 16);
}
// Brightness 0-255 of an 8-bit colour: 0.3 red + 0.59 green + 0.11 blue, truncated (in whole
// numbers, so that white is 255 and not 254 from rounding).
inline int Brightness(int red, int green, int blue) { return (30 * red + 59 * green + 11 * blue) / 100; }

class BitmapImportSource {
public:
  // Compressed images are decoded into width x height bytes; beyond this they are refused.
  static constexpr int64_t kMaxDecodedPixels = int64_t(1) << 24;

  // A whole ".bmp" file: "BM", the 14-byte file header, then a packed bitmap. A pixel offset of
  // 0 in the file header means the rows follow the colour table.
  bool ParseFile(const uint8_t* data, size_t size);
  // A packed bitmap: information header, colour masks or table, then the rows. A buffer that
  // starts with "BM" is taken as a whole file.
  bool ParsePacked(const uint8_t* data, size_t size);
  // A whole PNG file. False with Error() set; PngRefusal() tells a damaged or lying file from
  // one too large to import.
  bool ParsePng(const uint8_t* data, size_t size);
  bool PngTooLarge() const { return m_pngTooLarge; }
  // Why the last Parse* refused the data (one sentence for a message box).
  const std::string& Error() const { return m_error; }

  // The clipboard's two forms of a picture. A packed bitmap as a whole bitmap file, its 14-byte
  // file header added (what other programs read as "image/bmp"); false when the packed bitmap
  // is not one this reader takes.
  static bool FileFromPacked(const uint8_t* packed, size_t size, Bytes& file);
  // A whole bitmap file as a packed bitmap: the file header dropped when the rows follow the
  // colour table, else the picture rewritten in that layout (8 bits with its colour table, or
  // 24 bits). False when the file is not one this reader takes.
  static bool PackedFromFile(const uint8_t* file, size_t size, Bytes& packed);
  // A PNG picture as a packed bitmap (8 bits with its palette, or 24 bits), so that a pasted
  // or dropped PNG meets the same rules as a bitmap. False when it cannot be read.
  static bool PackedFromPng(const uint8_t* png, size_t size, Bytes& packed);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int BitCount() const { return m_bits; }
  // The header's colours-used field (0: the full table for the depth).
  int ColoursUsed() const { return m_coloursUsed; }
  // Colour-table entries the depth can index and the header announces (up to 256).
  int DeclaredTableEntries() const { return m_declaredEntries; }
  // Where the rows (or the compressed data) begin, counted from the start of the parsed data,
  // and whether that is right after the colour table (or the masks), with no gap.
  size_t RowsOffset() const { return m_rowsOffset; }
  bool RowsFollowTable() const { return m_rowsFollowTable; }
  bool HasIndexes() const { return m_bits <= 8; }
  bool IsPng() const { return m_png; }

  // The colour number of pixel (x, y) (y = 0 at the top) as stored, for depths of 8 bits or
  // fewer; 0 for other depths and outside the image.
  int Index(int x, int y) const;
  // The colour of pixel (x, y), red | green << 8 | blue << 16: the pixel's own channels at 16,
  // 24 and 32 bits, its colour-table entry otherwise.
  uint32_t Colour(int x, int y) const;
  // Colour-table entry i in the same form; 0 (black) for entries the data does not hold.
  uint32_t TableColour(int i) const;

private:
  bool Fail(const char* why);
  bool Parse(const uint8_t* data, size_t size, bool hasFileHeader, size_t pixelOffset);
  // The parsed picture as a packed bitmap of 8 bits (indexed pictures) or 24 bits.
  bool Repack(Bytes& packed) const;
  bool DecodeRle(const uint8_t* data, size_t size);
  uint32_t Masked(uint32_t pixel) const;

  std::string m_error;
  int m_width = 0;
  int m_height = 0;
  int m_bits = 0;
  int m_coloursUsed = 0;
  int m_declaredEntries = 0;
  bool m_topDown = false;
  bool m_rle = false;
  bool m_png = false;
  bool m_pngTooLarge = false;
  bool m_decodedIndexes = false;  // RLE and PNG palette pictures: indexes in m_decoded
  size_t m_rowsOffset = 0;
  bool m_rowsFollowTable = false;
  const uint8_t* m_table = nullptr;  // entries blue, green, red, 0
  int m_tableEntries = 0;            // entries present in the data
  const uint8_t* m_rows = nullptr;   // uncompressed rows as stored
  size_t m_stride = 0;
  Bytes m_decoded;                  // one index byte a pixel, top row first
  Bytes m_ownTable;                 // a PNG palette as table entries
  std::vector<uint32_t> m_direct;   // PNG grey and colour pictures: red | green << 8 | blue << 16
  uint32_t m_masks[3] = {0, 0, 0};  // red, green, blue at 16 and 32 bits
  int m_shift[3] = {0, 0, 0};
  uint32_t m_max[3] = {0, 0, 0};  // each mask shifted down
};

}  // namespace zq
