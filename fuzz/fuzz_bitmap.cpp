// ".bmp" and ".png" pictures, whole files and the clipboard's packed bitmaps.
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "chardata/BitmapImportSource.h"
#include "common/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  {
    zq::BitmapImportSource source;
    source.ParseFile(data, size);
  }
  {
    zq::BitmapImportSource source;
    source.ParsePacked(data, size);
  }
  zq::Bytes file;
  // The same bytes are also wrapped from a packed bitmap into a file, then read as a PNG.
  zq::BitmapImportSource::FileFromPacked(data, size, file);
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::string error;
  zq::DecodePng(zq::Bytes(data, data + size), width, height, pixels, &error);
  return 0;
}
