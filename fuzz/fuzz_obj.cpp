// ".obj" OBJ files of the earlier tool.
#include "FuzzCommon.h"
#include "obj/CLegacyObjFile.h"
#include "obj/CObjDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  zq::CObjDoc doc;
  zq::CLegacyObjFile::Decode(doc, zq::Bytes(data, data + size));
  return 0;
}
