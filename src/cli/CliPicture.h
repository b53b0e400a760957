#pragma once
// The pictures zqcad writes: colour numbers with their 256 colours as an indexed PNG (the
// default, small and fast, and read back by the import with the same numbers), or the same
// picture as 24-bit colour with --rgb.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliFormat.h"

namespace zq::cli {

// 1 to 16 from --zoom (default `fallback`); false after a message naming the option.
bool ParseZoom(const CliOptions& opts, int fallback, int& zoom);

// width x height colour numbers, row by row, enlarged `zoom` times; `table` holds 256 colours
// 0x00RRGGBB. `bits` is the depth of the indexed picture (every number must fit). 0 on
// success, else 1 after a message naming the file.
int WritePicture(const std::string& out, int width, int height, const std::vector<uint8_t>& indices,
                 const uint32_t* table, bool rgb, int zoom = 1, int bits = 8);

}  // namespace zq::cli
