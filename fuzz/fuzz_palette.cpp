// ".acl", ".dcl" and ".col" palette files.
#include "FuzzCommon.h"
#include "palette/PaletteFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  zq::PaletteSet set;
  if (zq::DecodePaletteWords(data, size, set) >= 0) zq::EncodePaletteFile(set);
  return 0;
}
