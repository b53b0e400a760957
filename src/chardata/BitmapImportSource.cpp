/*
 * Checks a bitmap's headers once and then reads its pixels on demand, and converts between the
 * clipboard's packed-bitmap, bitmap-file and PNG forms. ParseFile takes off the 14-byte file
 * header and passes the rest to Parse. Parse checks the size, depth, compression, masks and colour
 * table, and keeps pointers into the caller's bytes. RLE data and PNG pictures are decoded instead
 * into vectors the source owns. Index, Colour and TableColour read from whichever store Parse or
 * ParsePng filled. Parse and ParsePng start by resetting every field, so nothing from an earlier
 * picture carries over.
 */
#include "chardata/BitmapImportSource.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "common/ByteOrder.h"
#include "common/PngFile.h"

namespace zq {
namespace {

// The file header is "BM", the file size, two reserved fields and the pixel offset, which is read
// at byte 10.
constexpr size_t kFileHeaderSize = 14;
// These are the codes of the information header's compression field at byte 16; the masks of 6,
// the alpha form, are read the same way as those of 3.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// The 12-byte core header and any size not listed here are refused in Parse.
bool KnownHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// A mask must be one run of set bits; returns its shift and the run shifted down.
bool SplitMask(uint32_t mask, int& shift, uint32_t& max) {
  shift = 0;
  max = 0;
  if (mask == 0) return true;  // the channel is simply 0
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  // After the shift the run must begin at bit 0, so adding 1 carries through all of it and shares
  // no bit with it unless there is a gap. Example: 0x3E0 shifts by 5 to 0x1F, and 0x1F & 0x20 is
  // 0, so the shift is 5 and the max 31; 0x5 gives 0x5 & 0x6 = 4 and is refused.
  if (mask & (mask + 1)) return false;
  max = mask;
  return true;
}

}  // namespace

// Keeps the reason for Error() and returns false, so that callers can write return Fail(...).
bool BitmapImportSource::Fail(const char* why) {
  m_error = why;
  return false;
}

bool BitmapImportSource::ParseFile(const uint8_t* data, size_t size) {
  if (!data || size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
    return Fail("The file is too short to hold a bitmap header.");
  // The offset counts from the start of the file and Parse counts from the information header, so
  // 14 is taken off. Example: the usual 54 of a 24-bit file becomes 40, right after a 40-byte
  // header. An offset of 0 is passed on as meaning that the rows follow the table.
  uint32_t offBits = GetLE32(data + 10);
  if (offBits != 0 && offBits < kFileHeaderSize) return Fail("The pixel data offset in its header is not valid.");
  return Parse(data + kFileHeaderSize, size - kFileHeaderSize, true, offBits == 0 ? 0 : offBits - kFileHeaderSize);
}

bool BitmapImportSource::ParsePacked(const uint8_t* data, size_t size) {
  // A leading "BM" means a whole file was handed over, so its file header is honoured; otherwise
  // there is no pixel offset and the rows must follow the table.
  if (data && size >= 2 && data[0] == 'B' && data[1] == 'M') return ParseFile(data, size);
  return Parse(data, size, false, 0);
}

bool BitmapImportSource::Parse(const uint8_t* d, size_t size, bool hasFileHeader, size_t pixelOffset) {
  *this = BitmapImportSource();
  if (!d || size < 4) return Fail("The data is too short to hold a bitmap header.");
  uint32_t headerSize = GetLE32(d);
  if (!KnownHeaderSize(headerSize)) return Fail("Its bitmap header is of a kind this program does not read.");
  if (size < headerSize) return Fail("The data is too short to hold a bitmap header.");

  // The height is signed, and a negative value marks top-down rows; INT32_MIN is refused below
  // because its negation does not fit in an int32_t.
  int32_t width = int32_t(GetLE32(d + 4));
  int32_t height = int32_t(GetLE32(d + 8));
  int planes = GetLE16(d + 12);
  int bits = GetLE16(d + 14);
  uint32_t compression = GetLE32(d + 16);
  uint32_t imageSize = GetLE32(d + 20);
  // This is the colours-used field at byte 32; 0 means the full table for the depth.
  uint32_t used = GetLE32(d + 32);

  if (width <= 0 || height == 0 || height == INT32_MIN) return Fail("The width or height in its header is not valid.");
  if (planes != 1) return Fail("The number of planes in its header is not valid.");
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Fail("Its number of bits per pixel is not one this program reads.");
  m_width = width;
  m_topDown = height < 0;
  m_height = m_topDown ? -height : height;
  m_bits = bits;

  bool fields = compression == kBitFields || compression == kAlphaBitFields;
  if (compression == kRle8 || compression == kRle4) {
    if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4))
      return Fail("Its compression does not match its number of bits per pixel.");
    if (m_topDown) return Fail("A compressed bitmap cannot be stored top-down.");
    // RLE data has no fixed row size, so its pixel count is limited here before DecodeRle
    // allocates width x height bytes; after that, Index reads from m_decoded.
    if (int64_t(m_width) * m_height > kMaxDecodedPixels) return Fail("The image is too large to import.");
    m_rle = true;
    m_decodedIndexes = true;
  } else if (fields) {
    if (bits != 16 && bits != 32) return Fail("Its colour masks do not match its number of bits per pixel.");
  } else if (compression != kRgb) {
    return Fail("Its compression is not supported.");
  }

  // Colour masks: inside the longer headers, else right after the 40-byte header.
  size_t tableAt = headerSize;
  if (bits == 16 || bits == 32) {
    if (fields) {
      const uint8_t* m = d + 40;
      // With a 40-byte header the masks follow it and move the colour table back by 12 bytes, or
      // 16 with an alpha mask. Longer headers hold the masks inside themselves at the same offset
      // 40, and their length was already checked against size.
      if (headerSize == 40) {
        size_t maskBytes = compression == kAlphaBitFields ? 16 : 12;
        if (size < 40 + maskBytes) return Fail("The data is too short to hold its colour masks.");
        tableAt += maskBytes;
      }
      for (int i = 0; i < 3; ++i) m_masks[i] = GetLE32(m + 4 * i);
    } else if (bits == 16) {
      m_masks[0] = 0x7C00, m_masks[1] = 0x03E0, m_masks[2] = 0x001F;
    } else {
      m_masks[0] = 0xFF0000, m_masks[1] = 0x00FF00, m_masks[2] = 0x0000FF;
    }
    // A 16-bit pixel has no bits above 0xFFFF, so a mask reaching past them is refused.
    uint32_t limit = bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int i = 0; i < 3; ++i)
      if ((m_masks[i] & ~limit) || !SplitMask(m_masks[i], m_shift[i], m_max[i]))
        return Fail("The colour masks in its header are not valid.");
  }

  // The colour table: what the header announces, up to what the depth can index.
  uint64_t declared;
  if (bits <= 8) {
    // Example: 4 bits with colours-used 0 gives 16 declared entries; a value of 20 fails, because
    // a 4-bit index reaches only 16.
    if (used > (1u << bits)) return Fail("The number of colours in its header is not valid.");
    declared = used != 0 ? used : (1u << bits);
  } else {
    declared = used;  // an optional table that nothing here needs
  }
  m_coloursUsed = bits <= 8 ? int(used) : 0;
  m_declaredEntries = bits <= 8 ? int(declared) : 0;
  uint64_t tableEnd = tableAt + declared * 4;

  size_t rowsAt;
  uint64_t present = declared;
  if (hasFileHeader && pixelOffset != 0) {
    // The file header says where the rows are; a table cut short by it keeps what it has.
    if (pixelOffset < tableAt || pixelOffset > size) return Fail("The pixel data offset in its header is not valid.");
    rowsAt = pixelOffset;
    // Example: with a 40-byte header, 256 declared entries (the table ends at 1064) and rows at
    // 1000, (1000 - 40) / 4 = 240 entries are kept; TableColour gives black for the other 16.
    if (rowsAt < tableEnd) present = (rowsAt - tableAt) / 4;
  } else {
    if (tableEnd > size) return Fail("Its colour table is cut short.");
    rowsAt = size_t(tableEnd);
  }
  if (bits <= 8) {
    m_table = d + tableAt;
    m_tableEntries = int(present);
  }

  // The offset is counted from the start of the given data, so the file header's 14 bytes are
  // added back when there was one.
  m_rowsOffset = (hasFileHeader ? kFileHeaderSize : 0) + rowsAt;
  // PackedFromFile can drop the file header unchanged only when this holds.
  m_rowsFollowTable = rowsAt == tableEnd;
  const uint8_t* rows = d + rowsAt;
  size_t available = size - rowsAt;
  if (m_rle) {
    // A stated size larger than the data means the file was cut off.
    if (imageSize > available) return Fail("Its pixel data is shorter than its header says.");
    // A stated size of 0 means the compressed data runs to the end of the buffer.
    return DecodeRle(rows, imageSize != 0 ? imageSize : available);
  }
  // Rows are padded to whole 32-bit words. Example: width 10 at 24 bits is 240 bits, and (240 +
  // 31) / 32 * 4 gives 32 bytes.
  m_stride = size_t((uint64_t(m_width) * uint64_t(bits) + 31) / 32 * 4);
  // Dividing the available bytes, rather than multiplying height by stride, keeps the check free
  // of overflow; the stride is at least 4 because the width is positive.
  if (uint64_t(m_height) > available / m_stride) return Fail("Its pixel data is shorter than its header says.");
  m_rows = rows;
  return true;
}

bool BitmapImportSource::DecodeRle(const uint8_t* p, size_t size) {
  bool four = m_bits == 4;
  try {
    // Every pixel starts at 0, which is the value that skipped pixels keep.
    m_decoded.assign(size_t(m_width) * size_t(m_height), 0);
  } catch (const std::bad_alloc&) {
    return Fail("The image is too large to import.");
  }
  // Rows are counted from the bottom as they are stored; pixels skipped by a delta or a line
  // end keep colour 0, and pixels beyond the image are dropped.
  int64_t x = 0, row = 0;
  // x keeps counting past the width, so the rest of a long run is dropped. Stored rows go
  // bottom-up (top-down RLE was refused), so row 0 lands on the last image row.
  auto put = [&](int value) {
    if (x < m_width && row < m_height)
      m_decoded[size_t(m_height - 1 - row) * size_t(m_width) + size_t(x)] = uint8_t(value);
    ++x;
  };
  size_t i = 0;
  while (i + 2 <= size && row < m_height) {
    // Each pair is a count and a value. A count above 0 repeats the value. A count of 0 starts an
    // escape: value 0 ends the line, 1 ends the picture, 2 is a two-byte delta, and 3 or more is
    // an absolute run of that many pixels.
    int count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      // At 4 bits the high and low nibbles take turns. Example: count 5 with value 0x12 puts 1, 2,
      // 1, 2, 1.
      for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 2 > size) return Fail("Its compressed pixel data is cut short.");
      x += p[i];
      row += p[i + 1];
      i += 2;
    } else {
      // Absolute runs are padded to an even number of bytes. Example at 4 bits: value 5 needs 3
      // bytes and is read as 4.
      size_t bytes = four ? size_t(value + 1) / 2 : size_t(value);
      size_t padded = (bytes + 1) & ~size_t(1);
      if (i + bytes > size) return Fail("Its compressed pixel data is cut short.");
      for (int k = 0; k < value; ++k) {
        uint8_t b = p[i + (four ? size_t(k / 2) : size_t(k))];
        put(four ? ((k & 1) ? b & 15 : b >> 4) : b);
      }
      // The min keeps i from passing size when the last padding byte is missing.
      i += std::min(padded, size - i);
    }
  }
  // Data that ends without an end-of-picture escape is accepted with what was decoded.
  return true;
}

// A PNG source reads its own table copy. Entries are stored blue, green, red, so the bytes are
// turned round into red | green << 8 | blue << 16.
uint32_t BitmapImportSource::TableColour(int i) const {
  const uint8_t* table = m_png ? m_ownTable.data() : m_table;
  if (i < 0 || i >= m_tableEntries || !table) return 0;
  const uint8_t* e = table + size_t(i) * 4;
  return uint32_t(e[2]) | (uint32_t(e[1]) << 8) | (uint32_t(e[0]) << 16);
}

int BitmapImportSource::Index(int x, int y) const {
  if (m_bits > 8 || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  if (m_decodedIndexes) return m_decoded[size_t(y) * size_t(m_width) + size_t(x)];
  // y = 0 is the last stored row unless the height was negative. Pixels are packed from the high
  // bits: at 2 bits, x = 5 is in byte 1, shifted right by 6 - 2 = 4.
  const uint8_t* row = m_rows + size_t(m_topDown ? y : m_height - 1 - y) * m_stride;
  switch (m_bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2: return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    default: return row[x];
  }
}

// Each channel is cut out by its mask, shifted down and scaled to 0..255 with rounding. Example: a
// 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132. A mask of 0 leaves its channel at 0.
uint32_t BitmapImportSource::Masked(uint32_t pixel) const {
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t v = 0;
    if (m_max[i] != 0) {
      uint64_t c = (pixel & m_masks[i]) >> m_shift[i];
      v = uint32_t((c * 255 + m_max[i] / 2) / m_max[i]);  // scaled to 8 bits
    }
    out |= v << (8 * i);
  }
  return out;
}

uint32_t BitmapImportSource::Colour(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  // Depths of 8 bits or fewer, PNG palette pictures included, go through the colour table.
  if (m_bits <= 8) return TableColour(Index(x, y));
  // ParsePng decoded PNG grey and colour pictures whole, top row first.
  if (m_png) return m_direct[size_t(y) * size_t(m_width) + size_t(x)];
  const uint8_t* row = m_rows + size_t(m_topDown ? y : m_height - 1 - y) * m_stride;
  switch (m_bits) {
    case 16: return Masked(GetLE16(row + size_t(x) * 2));
    case 24: {
      const uint8_t* p = row + size_t(x) * 3;
      // 24-bit pixels are stored blue, green, red.
      return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
    }
    default: return Masked(GetLE32(row + size_t(x) * 4));
  }
}

bool BitmapImportSource::ParsePng(const uint8_t* data, size_t size) {
  *this = BitmapImportSource();
  PngPicture picture;
  switch (DecodePngPicture(data, size, picture)) {
    case PngStatus::Ok: break;
    // Only this refusal sets the flag that lets ImportBitmapFile show the reason instead of
    // calling the format unknown.
    case PngStatus::TooLarge: m_pngTooLarge = true; return Fail("The image is too large to import.");
    case PngStatus::NotPng: return Fail("The file is not a PNG picture.");
    default: return Fail("The PNG picture is damaged.");
  }
  m_png = true;
  m_width = picture.width;
  m_height = picture.height;
  if (picture.indexedBits != 0) {
    m_bits = picture.indexedBits;
    // Colour numbers beyond the palette read as black, as a bitmap's missing table entries do.
    const int entries = std::min<int>(int(picture.palette.size()), 1 << m_bits);
    m_ownTable.assign(size_t(entries) * 4, 0);
    for (int i = 0; i < entries; ++i) {
      const uint32_t c = picture.palette[size_t(i)];
      // Each colour is written with its low byte first, the same byte order the direct pixels
      // below are swapped into, so TableColour and Colour give matching channels.
      m_ownTable[size_t(i) * 4] = uint8_t(c);
      m_ownTable[size_t(i) * 4 + 1] = uint8_t(c >> 8);
      m_ownTable[size_t(i) * 4 + 2] = uint8_t(c >> 16);
    }
    m_table = m_ownTable.data();
    m_tableEntries = entries;
    m_declaredEntries = entries;
    m_coloursUsed = entries;
    // The indexes are moved in, so Index reads them as it reads RLE output.
    m_decoded = std::move(picture.indices);
    m_decodedIndexes = true;
  } else {
    m_bits = 24;
    // Turned into this reader's channel order in place: the largest pictures are not copied.
    m_direct = std::move(picture.pixels);
    // Example: 0x112233 becomes 0x332211.
    for (uint32_t& c : m_direct) c = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
  }
  return true;
}

bool BitmapImportSource::PackedFromPng(const uint8_t* png, size_t size, Bytes& packed) {
  BitmapImportSource source;
  return source.ParsePng(png, size) && source.Repack(packed);
}

bool BitmapImportSource::FileFromPacked(const uint8_t* packed, size_t size, Bytes& file) {
  BitmapImportSource source;
  // A buffer that already starts with "BM" is refused, so a second file header is never added;
  // parsing also fills RowsOffset for the header written below.
  if (!packed || size < 2 || (packed[0] == 'B' && packed[1] == 'M') || !source.ParsePacked(packed, size)) return false;
  const size_t total = kFileHeaderSize + size;
  // The file header stores the total size in 32 bits.
  if (total > 0xFFFFFFFFu) return false;
  file.clear();
  file.reserve(total);
  ByteWriter w(file);
  w.U8('B');
  w.U8('M');
  w.U32(uint32_t(total));
  w.U32(0);
  // The packed bitmap's own row offset, moved past the 14 added bytes, keeps any gap the packed
  // data has.
  w.U32(uint32_t(kFileHeaderSize + source.RowsOffset()));
  file.insert(file.end(), packed, packed + size);
  return true;
}

bool BitmapImportSource::PackedFromFile(const uint8_t* data, size_t size, Bytes& packed) {
  BitmapImportSource source;
  if (!source.ParseFile(data, size)) return false;
  // With no gap the packed bitmap is just the file without its first 14 bytes; a gap or a short
  // table needs a rewrite.
  if (source.RowsFollowTable()) {
    packed.assign(data + kFileHeaderSize, data + size);
    return true;
  }
  return source.Repack(packed);
}

bool BitmapImportSource::Repack(Bytes& packed) const {
  const bool indexed = HasIndexes();
  const int entries = indexed ? m_declaredEntries : 0;
  // Indexed pictures of any depth are widened to one byte a pixel; the rest become 24-bit. Each
  // row is padded to 4 bytes. Example: width 10 gives 12 bytes at 8 bits and 32 at 24.
  const size_t stride = indexed ? (size_t(m_width) + 3) / 4 * 4 : (size_t(m_width) * 3 + 3) / 4 * 4;
  const uint64_t imageBytes = uint64_t(stride) * uint64_t(m_height);
  // The header's image-size field has 32 bits.
  if (imageBytes > 0xFFFFFFFFu) return false;
  try {
    packed.clear();
    packed.reserve(40 + size_t(entries) * 4 + size_t(imageBytes));
    ByteWriter w(packed);
    w.U32(40);
    w.U32(uint32_t(m_width));
    w.U32(uint32_t(m_height));
    w.U16(1);
    w.U16(indexed ? 8 : 24);
    w.U32(0);  // no compression
    w.U32(uint32_t(imageBytes));
    // Two resolution fields are left 0, then come colours used and, with 0, colours important.
    w.U32(0);
    w.U32(0);
    w.U32(uint32_t(entries));
    w.U32(0);
    for (int i = 0; i < entries; ++i) {
      const uint32_t c = TableColour(i);
      // Table entries and 24-bit pixels are written blue, green, red, undoing the order
      // TableColour and Colour return.
      w.U8(uint8_t(c >> 16));
      w.U8(uint8_t(c >> 8));
      w.U8(uint8_t(c));
      w.U8(0);
    }
    // Rows go bottom-up, as the positive height in the header says.
    for (int y = m_height - 1; y >= 0; --y) {
      const size_t start = packed.size();
      for (int x = 0; x < m_width; ++x) {
        if (indexed) {
          w.U8(uint8_t(Index(x, y)));
        } else {
          const uint32_t c = Colour(x, y);
          w.U8(uint8_t(c >> 16));
          w.U8(uint8_t(c >> 8));
          w.U8(uint8_t(c));
        }
      }
      // Pads the row with zeros up to the stride.
      packed.resize(start + stride, 0);
    }
  } catch (const std::bad_alloc&) {
    // Memory that cannot be had leaves packed empty and gives false.
    packed.clear();
    return false;
  }
  return true;
}

}  // namespace zq
