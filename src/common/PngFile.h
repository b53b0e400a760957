#pragma once
// PNG pictures through libpng: 24-bit RGB out of 0x00RRGGBB pixels, saved atomically.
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

}  // namespace zq
