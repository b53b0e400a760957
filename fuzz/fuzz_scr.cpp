// ".scr" screens of the earlier tool.
#include <vector>

#include "FuzzCommon.h"
#include "screen/ScrImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  std::vector<zq::ScrCell> cells;
  zq::DecodeScrFile(zq::Bytes(data, data + size), cells);
  return 0;
}
