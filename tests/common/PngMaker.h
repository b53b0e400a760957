/*
 * Builds PNG byte streams for the reader tests by running libpng's writer into a memory buffer,
 * with a caller's sample function giving every channel of every pixel. PngSpec chooses the size,
 * colour type, depth, palette, tRNS alphas and interlacing. MakePng turns that into IHDR, optional
 * PLTE and tRNS chunks, and packed rows. FixCrc, with GetBE32 and PutBE32, lets a test change a
 * chunk's bytes afterwards and still hand the reader a chunk whose CRC matches.
 */
#pragma once
// PNG files of any colour type and depth for the readers' tests, written with libpng so that
// they are what other programs write.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "common/ByteOrder.h"

namespace zq::test {

struct PngSpec {
  int width = 0;
  int height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> alphas;    // tRNS of a palette picture
  bool interlaced = false;
};

// sample(x, y, channel) gives each stored sample (channels as the colour type has them).
template <class Sample>
Bytes MakePng(const PngSpec& s, Sample sample) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here; the structs are freed and an empty Bytes is
  // returned, so a spec libpng rejects gives empty output instead of ending the test program.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  // The write callback appends each piece libpng produces to `out`; the flush callback does
  // nothing because the data only goes to memory.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colourType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  // Each 0xRRGGBB entry is split by shifts, and png_byte keeps the low eight bits: 0x123456 gives
  // red 0x12, green 0x34, blue 0x56.
  for (uint32_t c : s.palette) plte.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
  if (!plte.empty()) png_set_PLTE(png, info, plte.data(), int(plte.size()));
  if (!s.alphas.empty()) png_set_tRNS(png, info, const_cast<png_bytep>(s.alphas.data()), int(s.alphas.size()), nullptr);
  png_write_info(png, info);
  // Palette and grey pictures both store one sample per pixel, so they share the final 1.
  const int channels = s.colourType == PNG_COLOR_TYPE_RGB          ? 3
                       : s.colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : s.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
  // Row length is rounded up to whole bytes: width 3 at depth 2 with one channel is 6 bits, so 1
  // byte; width 5 RGB at depth 16 is 240 bits, so 30 bytes.
  const size_t rowBytes = (size_t(s.width) * size_t(channels) * size_t(s.depth) + 7) / 8;
  std::vector<std::vector<uint8_t>> rows(size_t(s.height), std::vector<uint8_t>(rowBytes, 0));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < channels; ++c) {
        const uint32_t v = sample(x, y, c);
        const size_t at = size_t(x) * size_t(channels) + size_t(c);
        auto& row = rows[size_t(y)];
        // 16-bit samples go in high byte first, the byte order PNG stores.
        if (s.depth == 16) {
          row[at * 2] = uint8_t(v >> 8);
          row[at * 2 + 1] = uint8_t(v);
        } else if (s.depth == 8) {
          row[at] = uint8_t(v);
        } else {
          // Depths below 8 are packed from the top bit down, into rows that start zeroed so `|=`
          // is enough: at depth 2, sample index 1 starts at bit 2, lands in byte 0 and is shifted
          // by 8 - 2 - 2 = 4. Masking `v` to the depth keeps extra bits out of the neighbouring
          // samples.
          const size_t bit = at * size_t(s.depth);
          row[bit / 8] |= uint8_t((v & ((1u << s.depth) - 1)) << (8 - s.depth - bit % 8));
        }
      }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline uint32_t GetBE32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// A chunk's CRC recomputed after a test changed its bytes (`at` is the chunk's length field).
inline void FixCrc(Bytes& png, size_t at) {
  // A chunk is a big-endian length, a 4-byte tag, the data and a CRC; the CRC covers the tag and
  // the data, so it starts at at + 4, spans length + 4 bytes and is stored at at + 8 + length.
  const uint32_t length = GetBE32(png.data() + at);
  const uint32_t crc = uint32_t(::crc32(0, png.data() + at + 4, uInt(length + 4)));
  PutBE32(png.data() + at + 8 + length, crc);
}

}  // namespace zq::test
