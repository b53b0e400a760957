/*
 * Parses the --zoom option and writes pictures of colour numbers as PNG files, either indexed or
 * 24-bit. Each dot is enlarged into a zoom-by-zoom block by repeating the source value.
 */
#include "cli/CliPicture.h"

#include <cstdio>
#include <cstdlib>

#include "common/PngFile.h"

namespace zq::cli {

bool ParseZoom(const CliOptions& opts, int fallback, int& zoom) {
  const std::string text = opts.Option("--zoom");
  // When the option is absent, Option returns empty and Flag false, so the fallback applies. A
  // bare "--zoom" with no value falls through to the error below with an empty text.
  if (text.empty() && !opts.Flag("--zoom")) {
    zoom = fallback;
    return true;
  }
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The end check rejects trailing text: "4x" stops at 'x' and is refused.
  if (text.empty() || *end != '\0' || v < 1 || v > 16) {
    std::fprintf(stderr, "zqcad: --zoom takes a whole number from 1 to 16, not \"%s\".\n", text.c_str());
    return false;
  }
  zoom = int(v);
  return true;
}

int WritePicture(const std::string& out, int width, int height, const std::vector<uint8_t>& indices,
                 const uint32_t* table, bool rgb, int zoom, int bits) {
  const int w = width * zoom, h = height * zoom;
  std::string error;
  bool ok;
  if (rgb) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
      // Dividing by zoom picks the source row: with zoom 3, output rows 0 to 2 come from row 0 and
      // rows 3 to 5 from row 1.
      const uint8_t* src = indices.data() + size_t(y / zoom) * size_t(width);
      uint32_t* dst = pixels.data() + size_t(y) * size_t(w);
      for (int x = 0; x < w; ++x) dst[x] = table[src[x / zoom]] & 0xFFFFFF;
    }
    ok = WritePngFile(out, w, h, pixels.data(), w, &error);
  } else if (zoom == 1) {
    // With zoom 1 the caller's numbers are written without a copy. The table size is 1 << bits, so
    // 4 bits gives 16 entries.
    ok = WriteIndexedPngFile(out, w, h, indices.data(), w, table, 1 << bits, &error, bits);
  } else {
    std::vector<uint8_t> big(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = indices.data() + size_t(y / zoom) * size_t(width);
      uint8_t* dst = big.data() + size_t(y) * size_t(w);
      for (int x = 0; x < w; ++x) dst[x] = src[x / zoom];
    }
    ok = WriteIndexedPngFile(out, w, h, big.data(), w, table, 1 << bits, &error, bits);
  }
  if (ok) return 0;
  std::fprintf(stderr, "%s: cannot be written.\n%s\n", out.c_str(), error.c_str());
  return 1;
}

}  // namespace zq::cli
