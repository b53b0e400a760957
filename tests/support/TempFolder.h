#pragma once
// A fresh folder under the system's temporary folder for one test, removed afterwards, with
// small helpers to put and get whole files in it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/AtomicFile.h"

namespace zq::test {

class TempFolder {
public:
  explicit TempFolder(const std::string& prefix = "zq-test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data())) m_dir = tmpl;
    EXPECT_FALSE(m_dir.empty()) << "no temporary folder";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Dir() const { return m_dir; }
  // The folder's path as text.
  std::string Path() const { return m_dir.string(); }
  std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
  std::string Put(const std::string& name, const Bytes& data) const {
    std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return path;
  }
  Bytes Get(const std::string& path) const {
    Bytes data;
    EXPECT_EQ(ReadWholeFile(path, data), ReadResult::Ok) << path;
    return data;
  }

private:
  std::filesystem::path m_dir;
};

}  // namespace zq::test
