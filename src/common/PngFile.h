#pragma once
// PNG pictures through libpng: 24-bit RGB out of 0x00RRGGBB pixels, indexed pictures with
// their palette, both saved atomically; and pictures read back, palette pictures keeping their
// colour numbers exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace zq {

// Encodes width x height pixels (0x00RRGGBB, `stride` pixels from one row to the next).
bool EncodePng(int width, int height, const uint32_t* pixels, int stride, Bytes& out, std::string* error = nullptr);
bool WritePngFile(const std::string& path, int width, int height, const uint32_t* pixels, int stride,
                  std::string* error = nullptr);

// Decodes any PNG into 0x00RRGGBB pixels (alpha dropped); false with a reason for bad data.
bool DecodePng(const Bytes& data, int& width, int& height, std::vector<uint32_t>& pixels, std::string* error = nullptr);

// Indexed: width x height colour numbers (`stride` bytes from one row to the next) with
// `entries` palette colours (0x00RRGGBB, 1 to 256), at `bits` per pixel (1, 2, 4 or 8; every
// number must fit).
bool EncodeIndexedPng(int width, int height, const uint8_t* indices, int stride, const uint32_t* palette, int entries,
                      Bytes& out, std::string* error = nullptr, int bits = 8);
bool WriteIndexedPngFile(const std::string& path, int width, int height, const uint8_t* indices, int stride,
                         const uint32_t* palette, int entries, std::string* error = nullptr, int bits = 8);

// A picture read from a PNG file.
struct PngPicture {
  int width = 0;
  int height = 0;
  int indexedBits = 0;            // 1, 2, 4 or 8 for a palette picture; 0 for grey and colour ones
  std::vector<uint32_t> palette;  // palette pictures: their colours, 0x00RRGGBB
  std::vector<uint8_t> indices;   // palette pictures: one colour number a pixel, top row first
  std::vector<uint32_t> pixels;   // the others: 0x00RRGGBB, transparent parts laid on white
};

enum class PngStatus { Ok, NotPng, Damaged, TooLarge };

// The largest picture read: per side, and in pixels (checked before anything is allocated).
inline constexpr int kPngMaxSide = 16384;
inline constexpr int64_t kPngMaxPixels = int64_t(1) << 24;

// Reads a whole PNG file's bytes. Headers that promise more pixels than the data could hold
// are refused as damaged before the picture is allocated.
PngStatus DecodePngPicture(const uint8_t* data, size_t size, PngPicture& out, std::string* error = nullptr);
// True when the bytes begin with the PNG signature.
bool HasPngSignature(const uint8_t* data, size_t size);

}  // namespace zq
