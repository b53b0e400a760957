#pragma once
// Where the shipped programs (zqztr-unit, libzqztr.so, zqztrcad.com) are for the benchmarks that
// talk to a real unit: $ZQ_BIN_DIR, else the build's output folder, else bin/ beside this
// program's folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zq::bench {

inline std::string BinFolder() {
  if (const char* env = std::getenv("ZQ_BIN_DIR")) return env;
#ifdef ZQ_BIN_DIR
  return ZQ_BIN_DIR;
#else
  std::error_code ec;
  return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "bin").string();
#endif
}

}  // namespace zq::bench
