// ".aob" OBJ files.
#include "FuzzCommon.h"
#include "obj/CAobFile.h"

// The decode's result is dropped, so any input only has to decode without a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  zq::CAobFile::Content content;
  zq::CAobFile::Decode(zq::Bytes(data, data + size), content);
  return 0;
}
