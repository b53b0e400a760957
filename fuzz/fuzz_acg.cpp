// ".acg" character files.
#include "FuzzCommon.h"
#include "chardata/AcgFile.h"
#include "chardata/CCharBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  zq::CCharBank bank;
  if (DecodeAcgFile(bank, zq::Bytes(data, data + size), "fuzz.acg")) {
    // What was read must write back.
    zq::Bytes out;
    EncodeAcgFile(bank, out);
  }
  return 0;
}
