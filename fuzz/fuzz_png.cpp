// PNG pictures: the reader, the import source built on it (every pixel read back) and the
// clipboard's conversion to a packed bitmap.
#include <algorithm>

#include "FuzzCommon.h"
#include "chardata/BitmapImportSource.h"
#include "common/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  zq::PngPicture picture;
  if (zq::DecodePngPicture(data, size, picture) == zq::PngStatus::Ok) {
    // What a picture promises must be there.
    const size_t dots = size_t(picture.width) * size_t(picture.height);
    if (picture.indexedBits ? picture.indices.size() != dots : picture.pixels.size() != dots) __builtin_trap();
  }
  zq::BitmapImportSource source;
  if (source.ParsePng(data, size)) {
    uint32_t sum = 0;
    for (int y = 0; y < std::min(source.Height(), 256); ++y)
      for (int x = 0; x < std::min(source.Width(), 256); ++x) sum += uint32_t(source.Index(x, y)) + source.Colour(x, y);
    for (int i = 0; i < 256; ++i) sum += source.TableColour(i);
    volatile uint32_t keep = sum;
    (void)keep;
  }
  zq::Bytes packed;
  zq::BitmapImportSource::PackedFromPng(data, size, packed);
  return 0;
}
