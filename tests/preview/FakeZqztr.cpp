// A development unit's library that only listens: every call is logged for the test.
#include "preview/FakeZqztr.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "target/lib/zqztr.h"

namespace {

// Each log entry keeps its own copy of a write's bytes; the call's bytes pointer is filled in only
// when the entry is read.
struct Logged {
  FakeZtrCall call{};
  std::vector<uint8_t> bytes;
};

// This is the one state shared by every entry point. Until a reset, it reports a single device {0,
// 0} and opens with handle 0x51.
struct State {
  // The log is a deque, so the references that Log returns stay valid as later calls are appended.
  std::deque<Logged> log;
  std::vector<ZTRDeviceId> devices{{0, 0}};
  uintptr_t openHandle = 0x51;
  size_t nextDevice = 0;
} g;

// Appends a blank entry with the name and handle and returns it for the caller to fill in.
Logged& Log(const char* name, uintptr_t handle) {
  g.log.push_back({});
  g.log.back().call.name = name;
  g.log.back().call.handle = handle;
  return g.log.back();
}

// Both write kinds log the address, the size and a copy of size bytes from source when source is
// not null, and they always report success.
int LogWrite(const char* name, uintptr_t device, const void* source, uint32_t address, uint32_t size) {
  Logged& l = Log(name, device);
  l.call.address = address;
  l.call.size = size;
  const auto* p = static_cast<const uint8_t*>(source);
  if (p) l.bytes.assign(p, p + size);
  return 1;
}

// This is the only search handle that ZTRFindNext accepts.
constexpr uintptr_t kSearch = 0x5EA;

}  // namespace

extern "C" {

ZQZTR_API void FakeZtrReset(const int32_t* ids, int count, uintptr_t openHandle) {
  g.log.clear();
  g.devices.clear();
  // ids holds count pairs, so 2 * count numbers are read.
  for (int i = 0; i < count; ++i) g.devices.push_back({ids[2 * i], ids[2 * i + 1]});
  g.openHandle = openHandle;
  g.nextDevice = 0;
}

ZQZTR_API int FakeZtrCallCount(void) { return int(g.log.size()); }

// An out-of-range index gives null.
ZQZTR_API const FakeZtrCall* FakeZtrCallAt(int index) {
  if (index < 0 || size_t(index) >= g.log.size()) return nullptr;
  Logged& l = g.log[size_t(index)];
  // An entry with no bytes reports null rather than a pointer into an empty vector.
  l.call.bytes = l.bytes.empty() ? nullptr : l.bytes.data();
  return &l.call;
}

// Every search restarts at the first device; with no devices it returns 0 and leaves id untouched.
ZQZTR_API ZTRHandle ZTRFindFirst(ZTRDeviceId* id) {
  Log("ZTRFindFirst", 0);
  g.nextDevice = 0;
  if (g.devices.empty()) return 0;
  *id = g.devices[g.nextDevice++];
  return kSearch;
}

ZQZTR_API int ZTRFindNext(ZTRHandle search, ZTRDeviceId* id) {
  Log("ZTRFindNext", search);
  // A foreign handle or an exhausted list ends the search with 0.
  if (search != kSearch || g.nextDevice >= g.devices.size()) return 0;
  *id = g.devices[g.nextDevice++];
  return 1;
}

ZQZTR_API void ZTRFindClose(ZTRHandle search) { Log("ZTRFindClose", search); }

// The numbers are only logged. The answer is whatever the last reset set, so 0 makes every open
// fail.
ZQZTR_API ZTRHandle ZTROpen(int32_t first, int32_t second) {
  Logged& l = Log("ZTROpen", 0);
  l.call.first = first;
  l.call.second = second;
  return g.openHandle;
}

ZQZTR_API void ZTRClose(ZTRHandle device) { Log("ZTRClose", device); }

ZQZTR_API int ZTRWrite(ZTRHandle device, const void* source, uint32_t address, uint32_t size) {
  return LogWrite("ZTRWrite", device, source, address, size);
}

ZQZTR_API int ZTRRead(ZTRHandle device, void* destination, uint32_t address, uint32_t size) {
  Logged& l = Log("ZTRRead", device);
  l.call.address = address;
  l.call.size = size;
  // Plain reads fill the buffer with 0xA5 and sync reads with 0x5A, so a test can tell which kind
  // of read filled it.
  if (destination) std::memset(destination, 0xA5, size);
  return 1;
}

ZQZTR_API int ZTRGo(ZTRHandle device) {
  Log("ZTRGo", device);
  return 1;
}

ZQZTR_API int ZTRReset(ZTRHandle device, int32_t mode) {
  // The mode is logged in the first field.
  Log("ZTRReset", device).call.first = mode;
  return 1;
}

ZQZTR_API int ZTRSyncWrite(ZTRHandle device, const void* source, uint32_t address, uint32_t size) {
  return LogWrite("ZTRSyncWrite", device, source, address, size);
}

ZQZTR_API int ZTRSyncRead(ZTRHandle device, void* destination, uint32_t address, uint32_t size) {
  Logged& l = Log("ZTRSyncRead", device);
  l.call.address = address;
  l.call.size = size;
  if (destination) std::memset(destination, 0x5A, size);
  return 1;
}

ZQZTR_API int ZTRSyncSoftReset(ZTRHandle device) {
  Log("ZTRSyncSoftReset", device);
  return 1;
}
}
