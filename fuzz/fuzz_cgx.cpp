// ".cgx" character files and their trailer.
#include <string>

#include "FuzzCommon.h"
#include "chardata/CCharBank.h"
#include "chardata/CgxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  const zq::Bytes file(data, data + size);
  std::string link;
  // The trailer is read from the raw file whether or not the body decodes.
  zq::ReadCgxTrailer(file, link);
  zq::CCharBank bank;
  // Only a bank that decoded is encoded again, so the writer sees only banks the reader accepted.
  if (DecodeCgxFile(bank, file)) {
    zq::Bytes out;
    EncodeCgxFile(bank, out);
  }
  return 0;
}
