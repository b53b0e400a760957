/*
 * Presents one in-process console as the unit library's entry points. EntryPoint returns plain
 * functions by name, and those functions reach the console through g_unit, which the constructor
 * sets and the destructor clears. The device search reports a single unit, 1-0, and only handle 1
 * reaches the console. Once no unit is registered, every call returns 0.
 */
#include "cli/InProcessUnit.h"

#include <cstring>

#include "target/lib/zqztr.h"

namespace zq::cli {
namespace {

InProcessUnit* g_unit = nullptr;
constexpr ZTRHandle kDevice = 1;
constexpr ZTRHandle kSearch = 1;

console::CConsole* Console(ZTRHandle device) { return device == kDevice && g_unit ? &g_unit->Console() : nullptr; }

ZTRHandle FindFirst(ZTRDeviceId* id) {
  if (!g_unit) return 0;
  if (id) *id = ZTRDeviceId{1, 0};
  return kSearch;
}
int FindNext(ZTRHandle, ZTRDeviceId*) { return 0; }
void FindClose(ZTRHandle) {}
ZTRHandle Open(int32_t first, int32_t second) {
  // The pair -1,-1 is accepted as well as the listed 1,0; any other pair gets handle 0.
  const bool known = (first == -1 && second == -1) || (first == 1 && second == 0);
  return g_unit && known ? kDevice : 0;
}
void Close(ZTRHandle) {}
int Write(ZTRHandle device, const void* source, uint32_t address, uint32_t size) {
  console::CConsole* c = Console(device);
  return c && c->Write(address, source, size) ? 1 : 0;
}
int Read(ZTRHandle device, void* destination, uint32_t address, uint32_t size) {
  console::CConsole* c = Console(device);
  return c && c->Read(address, destination, size) ? 1 : 0;
}
int Go(ZTRHandle device) {
  console::CConsole* c = Console(device);
  return c && c->Go() ? 1 : 0;
}
// Reset returns 1 whenever the console is reachable, whatever the console's Reset does.
int Reset(ZTRHandle device, int32_t mode) {
  console::CConsole* c = Console(device);
  if (c) c->Reset(mode);
  return c ? 1 : 0;
}
int SoftReset(ZTRHandle device) {
  console::CConsole* c = Console(device);
  return c && c->SoftReset() ? 1 : 0;
}

}  // namespace

InProcessUnit::InProcessUnit() { g_unit = this; }

InProcessUnit::~InProcessUnit() {
  // The pointer is cleared only if this is still the registered unit, so destroying an older unit
  // leaves a newer one reachable.
  if (g_unit == this) g_unit = nullptr;
}

void* InProcessUnit::EntryPoint(const char* name) {
  struct Entry {
    const char* name;
    void* fn;
  };
  // The sync write and read names map to the same functions as the plain write and read.
  static const Entry entries[] = {
      {"ZTRFindFirst", reinterpret_cast<void*>(&FindFirst)}, {"ZTRFindNext", reinterpret_cast<void*>(&FindNext)},
      {"ZTRFindClose", reinterpret_cast<void*>(&FindClose)}, {"ZTROpen", reinterpret_cast<void*>(&Open)},
      {"ZTRClose", reinterpret_cast<void*>(&Close)},         {"ZTRWrite", reinterpret_cast<void*>(&Write)},
      {"ZTRRead", reinterpret_cast<void*>(&Read)},           {"ZTRGo", reinterpret_cast<void*>(&Go)},
      {"ZTRReset", reinterpret_cast<void*>(&Reset)},         {"ZTRSyncWrite", reinterpret_cast<void*>(&Write)},
      {"ZTRSyncRead", reinterpret_cast<void*>(&Read)},       {"ZTRSyncSoftReset", reinterpret_cast<void*>(&SoftReset)},
  };
  for (const Entry& e : entries)
    if (name && std::strcmp(name, e.name) == 0) return e.fn;
  return nullptr;
}

}  // namespace zq::cli
