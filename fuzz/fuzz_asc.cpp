// ".asc" screen files.
#include "FuzzCommon.h"
#include "screen/ScreenFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  zq::ScreenFileData screen;
  // Only a screen that decoded Ok is encoded again, here with a null link pointer.
  if (zq::DecodeScreenFile(zq::Bytes(data, data + size), screen) == zq::ScreenFileStatus::Ok) {
    zq::Bytes out;
    zq::EncodeScreenFile(screen, nullptr, out);
  }
  return 0;
}
