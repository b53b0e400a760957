// The settings store's file. The store reads only from its file, so each input is written to a
// private file of this process first.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzCommon.h"
#include "framework/CSettingsStore.h"

namespace {
std::string ScratchPath() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/zq-fuzz-settings-" + std::to_string(getpid()) + ".ini";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zq::ScopedScriptedPlatform platform;
  static const std::string path = ScratchPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  zq::CSettingsStore store(path);
  if (store.Load()) {
    for (const std::string& section : store.Sections())
      for (const std::string& name : store.ValueNames(section)) {
        store.GetInt(section, name, 0);
        store.GetString(section, name);
      }
  }
  std::remove(path.c_str());
  return 0;
}
