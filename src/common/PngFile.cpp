/*
 * Encodes and decodes PNG pictures in memory with libpng, and saves encoded ones through
 * WriteFileAtomic so a picture is fully built before any file is touched. Each libpng session
 * moves bytes through callbacks on a Bytes vector or a bounded read state, and every library error
 * jumps back to the setjmp of the calling function, which frees the libpng structures and reports
 * a short message. Colours cross the interface as 0xRRGGBB in uint32_t. DecodePngPicture enforces
 * size limits and lays alpha on white; DecodePng drops alpha.
 */
#include "common/PngFile.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "common/AtomicFile.h"

namespace zq {
namespace {

// The io pointer is the output vector set by png_set_write_fn; libpng calls this with each
// compressed piece.
void WriteToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Errors end the call through its setjmp; nothing is printed.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

struct ReadState {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
  // Compared against the remaining bytes so pos plus length cannot overflow; a short input becomes
  // a libpng error, which longjmps out.
  if (length > st->size - st->pos) png_error(png, "PNG data ends early");
  std::memcpy(out, st->data + st->pos, length);
  st->pos += length;
}

// Lays a colour with alpha a (0-255) on white paper.
uint32_t OnWhite(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  // Rounded division; example: c 0 and a 128 give (0 + 32385 + 127) / 255 = 127; a 255 gives c
  // back, a 0 gives 255.
  auto mix = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
  return (mix(r) << 16) | (mix(g) << 8) | mix(b);
}

}  // namespace

// Needs at least the eight signature bytes; a null pointer is refused before libpng reads.
bool HasPngSignature(const uint8_t* data, size_t size) { return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool EncodeIndexedPng(int width, int height, const uint8_t* indices, int stride, const uint32_t* palette, int entries,
                      Bytes& out, std::string* error, int bits) {
  out.clear();
  if (width <= 0 || height <= 0 || !indices || !palette) {
    if (error) *error = "empty picture";
    return false;
  }
  // Example: 4 bits allows at most 16 palette entries.
  if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || entries < 1 || entries > (1 << bits)) {
    if (error) *error = "the palette does not fit the depth";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "out of memory";
    return false;
  }
  // Only the first entries slots are filled, and only those are passed to png_set_PLTE.
  png_color colours[256];
  for (int i = 0; i < entries; ++i) {
    colours[i].red = png_byte(palette[i] >> 16);
    colours[i].green = png_byte(palette[i] >> 8);
    colours[i].blue = png_byte(palette[i]);
  }
  const int perByte = 8 / bits;
  // Packed row length rounds up: width 5 at 2 bits is (5 + 3) / 4 = 2 bytes.
  std::vector<uint8_t> row(size_t(width + perByte - 1) / size_t(perByte));
  // Everything the error path frees is created before this point; a libpng error anywhere below
  // lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "PNG encoding failed";
    return false;
  }
  png_set_write_fn(png, &out, WriteToBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, entries);
  // Colour numbers do not predict each other the way colour channels do: no filters.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = indices + size_t(y) * size_t(stride);
    // Eight-bit indices are already one per byte, so the source row is written as it is; stride
    // need not equal width.
    if (bits == 8) {
      png_write_row(png, const_cast<png_bytep>(src));
      continue;
    }
    std::fill(row.begin(), row.end(), 0);
    const int mask = (1 << bits) - 1;
    // The first dot of each byte goes in its highest bits: at 2 bits, x 0 shifts by 6 and x 3 by
    // 0; indices are masked to the depth.
    for (int x = 0; x < width; ++x)
      row[size_t(x / perByte)] |= uint8_t((src[x] & mask) << (8 - bits * (x % perByte + 1)));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteIndexedPngFile(const std::string& path, int width, int height, const uint8_t* indices, int stride,
                         const uint32_t* palette, int entries, std::string* error, int bits) {
  Bytes out;
  if (!EncodeIndexedPng(width, height, indices, stride, palette, entries, out, error, bits)) return false;
  return WriteFileAtomic(path, out, error);
}

PngStatus DecodePngPicture(const uint8_t* data, size_t size, PngPicture& out, std::string* error) {
  out = PngPicture();
  if (!HasPngSignature(data, size)) {
    if (error) *error = "not a PNG picture";
    return PngStatus::NotPng;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = "out of memory";
    return PngStatus::Damaged;
  }
  ReadState st{data, size, 0};
  // volatile because it is changed after setjmp and read after the longjmp; a plain local could
  // hold a stale value there.
  volatile PngStatus status = PngStatus::Damaged;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out = PngPicture();
    if (error) *error = status == PngStatus::TooLarge ? "the picture is too large" : "damaged PNG picture";
    return PngStatus(status);
  }
  png_set_read_fn(png, &st, ReadFromBytes);
  // Text and colour-profile chunks are not needed; a huge one must not cost memory.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // Products are taken in 64 bits so width times height cannot wrap before the comparison with
  // kPngMaxPixels.
  if (w > png_uint_32(kPngMaxSide) || h > png_uint_32(kPngMaxSide) || int64_t(w) * int64_t(h) > kPngMaxPixels) {
    status = PngStatus::TooLarge;
    png_error(png, "too large");
  }
  // Deflate packs at most 1032 bytes into one; a header promising more rows than the data
  // could unpack to is lying.
  const uint64_t stored = (uint64_t(png_get_rowbytes(png, info)) + 1) * h;
  // Each row stores one filter byte before its data. Example: 3999 row bytes and 4000 rows give
  // 16,000,000 stored bytes, so data of 15,502 bytes or fewer is refused.
  if (stored / 1032 > size) png_error(png, "more pixels than data");
  const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  if (indexed) {
    png_colorp plte = nullptr;
    int entries = 0;
    if (!png_get_PLTE(png, info, &plte, &entries) || entries < 1) png_error(png, "no palette");
    // The palette's depth is kept, although rows are unpacked to one byte a dot below.
    out.indexedBits = depth;
    // Palette entries are packed as 0xRRGGBB, the form EncodeIndexedPng takes.
    for (int i = 0; i < entries; ++i)
      out.palette.push_back((uint32_t(plte[i].red) << 16) | (uint32_t(plte[i].green) << 8) | plte[i].blue);
    png_set_packing(png);  // one colour number a byte, not scaled
  } else {
    // Low-depth grey is widened, transparency chunks become alpha, 16-bit channels are cut to 8
    // and grey is copied to RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // four bytes a dot, opaque where there is no alpha
  }
  // Lets png_read_image combine all passes of an interlaced picture into whole rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // After the transformations each row must be exactly one byte (indexed) or four bytes (colour) a
  // dot, as the buffers below assume.
  if (rowBytes != (indexed ? size_t(w) : size_t(w) * 4)) png_error(png, "unexpected layout");
  // Colour pictures are read straight into their pixels and converted in place.
  uint8_t* target;
  if (indexed) {
    out.indices.resize(rowBytes * h);
    target = out.indices.data();
  } else {
    out.pixels.resize(size_t(w) * h);
    target = reinterpret_cast<uint8_t*>(out.pixels.data());
  }
  rows.resize(h);
  // Row pointers point straight into the result buffer, so no second copy is made.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = target + size_t(y) * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  out.width = int(w);
  out.height = int(h);
  for (uint32_t& dot : out.pixels) {
    uint8_t p[4];
    // Copied byte by byte so the order R, G, B, A as libpng wrote it holds on any host byte order.
    std::memcpy(p, &dot, 4);
    dot = OnWhite(p[0], p[1], p[2], p[3]);
  }
  return PngStatus::Ok;
}

bool EncodePng(int width, int height, const uint32_t* pixels, int stride, Bytes& out, std::string* error) {
  out.clear();
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty picture";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "out of memory";
    return false;
  }
  // Three bytes a dot; the top byte of each source value is ignored, and stride counts uint32_t
  // values.
  std::vector<uint8_t> row(size_t(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = "PNG encoding failed";
    return false;
  }
  png_set_write_fn(png, &out, WriteToBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = pixels + size_t(y) * size_t(stride);
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = uint8_t(src[x] >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePngFile(const std::string& path, int width, int height, const uint32_t* pixels, int stride,
                  std::string* error) {
  Bytes out;
  if (!EncodePng(width, height, pixels, stride, out, error)) return false;
  return WriteFileAtomic(path, out, error);
}

bool DecodePng(const Bytes& data, int& width, int& height, std::vector<uint32_t>& pixels, std::string* error) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
    if (error) *error = "not a PNG picture";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = "out of memory";
    return false;
  }
  ReadState st{data.data(), data.size(), 0};
  std::vector<uint8_t> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = "damaged PNG picture";
    return false;
  }
  png_set_read_fn(png, &st, ReadFromBytes);
  // Refuse pictures too large for the editor before any allocation.
  png_set_user_limits(png, 16384, 16384);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Alpha is dropped, not laid on white as DecodePngPicture does.
  png_set_strip_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  width = int(png_get_image_width(png, info));
  height = int(png_get_image_height(png, info));
  row.resize(png_get_rowbytes(png, info));
  pixels.assign(size_t(width) * size_t(height), 0);
  // Called again for its result, the number of passes: one for a picture without interlacing.
  // Every row is read once per pass into the same row buffer.
  int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
      // pixels holds width times height dots with no padding; each dot becomes 0xRRGGBB.
      uint32_t* dst = pixels.data() + size_t(y) * size_t(width);
      for (int x = 0; x < width; ++x)
        dst[x] = (uint32_t(row[size_t(x) * 3]) << 16) | (uint32_t(row[size_t(x) * 3 + 1]) << 8) |
                 row[size_t(x) * 3 + 2];
    }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace zq
