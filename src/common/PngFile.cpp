#include "common/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "common/AtomicFile.h"

namespace zq {
namespace {

void WriteToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Errors end the call through its setjmp; nothing is printed.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

struct ReadState {
  const Bytes* data;
  size_t pos;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
  if (length > st->data->size() - st->pos) png_error(png, "PNG data ends early");
  std::memcpy(out, st->data->data() + st->pos, length);
  st->pos += length;
}

}  // namespace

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
  ReadState st{&data, 0};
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
  png_set_strip_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  width = int(png_get_image_width(png, info));
  height = int(png_get_image_height(png, info));
  row.resize(png_get_rowbytes(png, info));
  pixels.assign(size_t(width) * size_t(height), 0);
  int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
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
