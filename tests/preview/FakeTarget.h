#pragma once
// The test side of the fake development unit library: loads it (the same copy the code under
// test loads, so both see one state), sets its devices and reads back every call it got.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "preview/FakeZqztr.h"

namespace zq::test {

struct FakeCall {
  std::string name;
  uintptr_t handle = 0;
  int32_t first = 0, second = 0;
  uint32_t address = 0, size = 0;
  Bytes bytes;
};

class FakeTarget {
public:
  // The library as built; or a copy named libzqztr.so placed in `folder`.
  FakeTarget() : FakeTarget(std::string(ZQ_FAKE_ZQZTR)) {}
  explicit FakeTarget(std::string path) : m_path(std::move(path)) {
    m_module = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(m_module, nullptr) << ::dlerror();
    if (!m_module) return;
    m_reset = reinterpret_cast<FakeZtrResetFn>(::dlsym(m_module, "FakeZtrReset"));
    m_count = reinterpret_cast<FakeZtrCallCountFn>(::dlsym(m_module, "FakeZtrCallCount"));
    m_at = reinterpret_cast<FakeZtrCallAtFn>(::dlsym(m_module, "FakeZtrCallAt"));
    Reset(1);
  }
  static FakeTarget InstalledIn(const std::string& folder) {
    const std::string copy = folder + "/libzqztr.so";
    std::filesystem::copy_file(ZQ_FAKE_ZQZTR, copy, std::filesystem::copy_options::overwrite_existing);
    return FakeTarget(copy);
  }
  FakeTarget(FakeTarget&& o) noexcept
      : m_path(std::move(o.m_path)), m_module(o.m_module), m_reset(o.m_reset), m_count(o.m_count), m_at(o.m_at) {
    o.m_module = nullptr;
  }
  ~FakeTarget() {
    if (m_module) ::dlclose(m_module);
  }

  const std::string& Path() const { return m_path; }
  // `devices` devices numbered (i, 10 + i); the open answers `openHandle`.
  void Reset(int devices, uintptr_t openHandle = 0x51) {
    std::vector<int32_t> ids;
    for (int i = 0; i < devices; ++i) ids.insert(ids.end(), {i, 10 + i});
    m_reset(ids.data(), devices, openHandle);
  }
  std::vector<FakeCall> Calls() const {
    std::vector<FakeCall> calls;
    for (int i = 0, n = m_count(); i < n; ++i) {
      const FakeZtrCall* c = m_at(i);
      FakeCall f{c->name, c->handle, c->first, c->second, c->address, c->size, {}};
      if (c->bytes) f.bytes.assign(c->bytes, c->bytes + c->size);
      calls.push_back(std::move(f));
    }
    return calls;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const FakeCall& c : Calls()) names.push_back(c.name);
    return names;
  }
  // The last write (either kind) to `address`, or null.
  static const FakeCall* LastWriteTo(const std::vector<FakeCall>& calls, uint32_t address) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if ((it->name == "ZTRWrite" || it->name == "ZTRSyncWrite") && it->address == address) return &*it;
    return nullptr;
  }

private:
  std::string m_path;
  void* m_module = nullptr;
  FakeZtrResetFn m_reset = nullptr;
  FakeZtrCallCountFn m_count = nullptr;
  FakeZtrCallAtFn m_at = nullptr;
};

}  // namespace zq::test
