// The library's twelve entry points: devices are running units found by their sockets; each
// device handle holds one connection. Handles are numbers looked up in a table, so a stale or
// foreign handle fails instead of crashing.
#include "target/lib/zqztr.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/ByteOrder.h"
#include "target/lib/CUnitConnection.h"
#include "target/lib/UnitProtocol.h"
#include "target/lib/UnitSocketDir.h"

namespace {

using namespace zq::target;
namespace proto = zq::target::proto;

// Probe stops once this many devices have answered; later sockets are not tried.
constexpr size_t kMaxListedDevices = 64;
constexpr int kProbeTimeoutMs = 1000;
// How long ZTRFindFirst keeps probing, every 25 ms, for a unit it has just started.
constexpr int kAutostartWaitMs = 3000;
constexpr const char* kUnitProgram = "zqztr-unit";

// One open device. The mutex keeps each request and its answer, or a whole chunked transfer, from
// interleaving with another thread's on the same connection.
struct Device {
  std::mutex mutex;
  std::unique_ptr<CUnitConnection> connection;
};

// A search result fixed when ZTRFindFirst probed. next indexes the device that ZTRFindNext returns
// next, and it is read and advanced under g_tableMutex.
struct Search {
  std::vector<ZTRDeviceId> devices;
  size_t next = 0;
};

// Guards both maps and the counter. One counter serves both tables, so a search handle never
// equals a device handle, and passing one where the other is wanted finds nothing.
std::mutex g_tableMutex;
ZTRHandle g_lastHandle = 0;
std::map<ZTRHandle, std::shared_ptr<Device>> g_devices;
std::map<ZTRHandle, std::shared_ptr<Search>> g_searches;

template <class T>
ZTRHandle Register(std::map<ZTRHandle, std::shared_ptr<T>>& table, std::shared_ptr<T> item) {
  std::lock_guard lock(g_tableMutex);
  // Pre-increment makes the first handle 1, so 0 stays free to mean none, and handles are not
  // reused.
  ZTRHandle h = ++g_lastHandle;
  table.emplace(h, std::move(item));
  return h;
}

template <class T>
std::shared_ptr<T> Find(std::map<ZTRHandle, std::shared_ptr<T>>& table, ZTRHandle h) {
  std::lock_guard lock(g_tableMutex);
  auto it = table.find(h);
  // The caller gets its own shared_ptr, so the object outlives a concurrent ZTRClose or
  // ZTRFindClose until the call in progress ends.
  return it == table.end() ? nullptr : it->second;
}

template <class T>
void Remove(std::map<ZTRHandle, std::shared_ptr<T>>& table, ZTRHandle h) {
  // Declared before the lock, so it is destroyed after the lock is released: the last reference to
  // a Device and its connection goes away outside g_tableMutex.
  std::shared_ptr<T> gone;
  std::lock_guard lock(g_tableMutex);
  auto it = table.find(h);
  if (it == table.end()) return;
  gone = std::move(it->second);
  table.erase(it);
}

// A connection to unit n that answered its hello as device (n, 0).
std::unique_ptr<CUnitConnection> ConnectUnit(const std::string& dir, int n, int timeoutMs) {
  auto c = CUnitConnection::Connect(UnitSocketPath(dir, n), timeoutMs);
  proto::HelloInfo info;
  // A socket that connects but reports another number, or a second number other than 0, is
  // refused.
  if (!c || !c->Hello(info) || info.first != n || info.second != 0) return nullptr;
  return c;
}

// The devices that answer, lowest number first. Stale socket files answer nothing.
std::vector<ZTRDeviceId> Probe(const std::string& dir) {
  std::vector<ZTRDeviceId> found;
  // An unsafe folder gives an empty list, which callers treat as no device.
  if (!SocketDirectoryIsSafe(dir)) return found;
  for (int n : ListUnitSockets(dir)) {
    if (found.size() == kMaxListedDevices) break;
    if (ConnectUnit(dir, n, kProbeTimeoutMs)) found.push_back({n, 0});
  }
  return found;
}

bool AutostartAllowed() {
  const char* v = std::getenv("ZQZTR_NO_AUTOSTART");
  // Only exactly "1" turns autostart off; unset, empty, "0" or any other value leave it on.
  return !(v && std::strcmp(v, "1") == 0);
}

// The folder this library was loaded from.
std::string LibraryFolder() {
  Dl_info info{};
  // dladdr on one of this library's own functions gives the path of the shared object that holds
  // it. Without a path the result is empty and ZTRFindFirst starts nothing.
  if (!dladdr(reinterpret_cast<void*>(&ZTRFindFirst), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Starts the unit program detached: its own session, no inherited descriptors, standard
// streams on /dev/null, and not our child (the middle process exits at once), so neither the
// caller nor a test runner ever waits on it.
bool StartUnit(const std::string& program) {
  if (access(program.c_str(), X_OK) != 0) return false;
  std::vector<char> path(program.begin(), program.end());
  path.push_back('\0');
  char* argv[] = {path.data(), nullptr};
  pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    // The new session is made in the middle process. Its child, forked next, is reparented once
    // the middle process exits.
    setsid();
    pid_t unit = fork();
    // The middle process exits 0 only when the second fork worked; the unit itself runs on in the
    // grandchild.
    if (unit != 0) _exit(unit < 0 ? 1 : 0);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask survives execv, so signals the caller had blocked are unblocked for the
    // unit.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    // close_range closes every descriptor from 3 up; where that call fails, the loop closes up to
    // 1023.
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
      for (int fd = 3; fd < 1024; ++fd) close(fd);
    execv(argv[0], argv);
    // Reached only when execv fails. Nobody waits for this status, so a failed start shows only as
    // probes that keep finding nothing.
    _exit(127);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::shared_ptr<Device> LiveDevice(ZTRHandle h) {
  auto d = Find(g_devices, h);
  // Unknown handles, missing connections and connections already marked dead all give null, so
  // each entry point returns 0 before it touches a socket.
  return d && d->connection && !d->connection->Dead() ? d : nullptr;
}

// Sends a request that needs no answer payload; 1 when the unit did it.
int Simple(ZTRHandle h, proto::Op op, const void* head = nullptr, size_t headSize = 0) {
  auto d = LiveDevice(h);
  if (!d) return 0;
  std::lock_guard lock(d->mutex);
  CUnitConnection::Answer a;
  if (!d->connection->Request(op, head, headSize, nullptr, 0, a)) return 0;
  return a.status == proto::Status::Ok ? 1 : 0;
}

int WriteChunks(ZTRHandle h, proto::Op op, const void* source, uint32_t address, uint32_t size) {
  if (size && !source) return 0;
  // The sum is taken in 64 bits so it cannot wrap. For example, address 0xFFFFFFF0 with size 0x20
  // sums to 0x100000010 and fails, while a range ending exactly at 2^32 passes.
  if (uint64_t(address) + size > (uint64_t(1) << 32)) return 0;
  auto d = LiveDevice(h);
  if (!d) return 0;
  std::lock_guard lock(d->mutex);
  auto src = static_cast<const uint8_t*>(source);
  // Each request carries at most proto::kMaxData bytes plus its start address, so a size of 2.5
  // times kMaxData makes three requests. The first failed chunk stops the loop, and the chunks
  // before it stay written.
  for (uint32_t done = 0; done < size;) {
    uint32_t n = std::min(size - done, proto::kMaxData);
    uint8_t head[4];
    zq::PutLE32(head, address + done);
    CUnitConnection::Answer a;
    if (!d->connection->Request(op, head, sizeof head, src + done, n, a) || a.status != proto::Status::Ok) return 0;
    done += n;
  }
  // A size of 0 sends nothing and succeeds only while the connection is alive.
  return d->connection->Dead() ? 0 : 1;
}

int ReadChunks(ZTRHandle h, proto::Op op, void* destination, uint32_t address, uint32_t size) {
  if (size && !destination) return 0;
  if (uint64_t(address) + size > (uint64_t(1) << 32)) return 0;
  auto d = LiveDevice(h);
  if (!d) return 0;
  std::lock_guard lock(d->mutex);
  auto dst = static_cast<uint8_t*>(destination);
  for (uint32_t done = 0; done < size;) {
    uint32_t n = std::min(size - done, proto::kMaxData);
    uint8_t head[8];
    zq::PutLE32(head, address + done);
    // The head is the address, then the length, eight bytes in all: exactly the payload the unit's
    // read handler accepts.
    zq::PutLE32(head + 4, n);
    CUnitConnection::Answer a;
    if (!d->connection->Request(op, head, sizeof head, nullptr, 0, a) || a.status != proto::Status::Ok) return 0;
    if (a.payload.size() != n) {
      d->connection->MarkDead();  // an answer of the wrong size is not one
      return 0;
    }
    std::memcpy(dst + done, a.payload.data(), n);
    done += n;
  }
  return d->connection->Dead() ? 0 : 1;
}

}  // namespace

extern "C" {

ZTRHandle ZTRFindFirst(ZTRDeviceId* id) {
  std::string dir = UnitSocketDirectory();
  std::vector<ZTRDeviceId> found = Probe(dir);
  // A folder that is there but not safe would refuse the new unit too: start none then.
  bool folderUsable = access(dir.c_str(), F_OK) != 0 || SocketDirectoryIsSafe(dir);
  // The start is tried only when nothing answered, the folder is absent or safe, and autostart is
  // on.
  if (found.empty() && folderUsable && AutostartAllowed()) {
    std::string folder = LibraryFolder();
    if (!folder.empty() && StartUnit(folder + "/" + kUnitProgram)) {
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAutostartWaitMs);
      // Probes until the new unit answers or the wait runs out. On timeout found stays empty and
      // the search returns 0.
      while (found.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        found = Probe(dir);
      }
    }
  }
  if (found.empty()) return 0;
  if (id) *id = found.front();
  auto search = std::make_shared<Search>();
  search->devices = std::move(found);
  // The first device has already gone back through id, so ZTRFindNext starts from the second.
  search->next = 1;
  return Register(g_searches, std::move(search));
}

int ZTRFindNext(ZTRHandle search, ZTRDeviceId* id) {
  auto s = Find(g_searches, search);
  if (!s) return 0;
  std::lock_guard lock(g_tableMutex);
  if (s->next >= s->devices.size()) return 0;
  if (id) *id = s->devices[s->next];
  ++s->next;
  return 1;
}

void ZTRFindClose(ZTRHandle search) { Remove(g_searches, search); }

ZTRHandle ZTROpen(int32_t first, int32_t second) {
  std::string dir = UnitSocketDirectory();
  if (!SocketDirectoryIsSafe(dir)) return 0;
  auto device = std::make_shared<Device>();
  if (first == -1 && second == -1) {
    // With -1, -1, the first socket in ListUnitSockets order whose unit answers its hello wins.
    for (int n : ListUnitSockets(dir))
      if ((device->connection = ConnectUnit(dir, n, CUnitConnection::kDefaultTimeoutMs))) break;
  } else if (second == 0 && first >= kFirstDeviceNumber && first <= kLastDeviceNumber) {
    // Any other pair, such as a nonzero second or a first outside the device range, leaves the
    // connection empty, so the open returns 0.
    device->connection = ConnectUnit(dir, first, CUnitConnection::kDefaultTimeoutMs);
  }
  if (!device->connection) return 0;
  return Register(g_devices, std::move(device));
}

void ZTRClose(ZTRHandle device) { Remove(g_devices, device); }

int ZTRWrite(ZTRHandle device, const void* source, uint32_t address, uint32_t size) {
  return WriteChunks(device, proto::Op::Write, source, address, size);
}

int ZTRRead(ZTRHandle device, void* destination, uint32_t address, uint32_t size) {
  return ReadChunks(device, proto::Op::Read, destination, address, size);
}

int ZTRGo(ZTRHandle device) { return Simple(device, proto::Op::Go); }

int ZTRReset(ZTRHandle device, int32_t mode) {
  uint8_t head[4];
  // mode is sent as its 32-bit pattern, so negative values pass through unchanged.
  zq::PutLE32(head, uint32_t(mode));
  return Simple(device, proto::Op::Reset, head, sizeof head);
}

int ZTRSyncWrite(ZTRHandle device, const void* source, uint32_t address, uint32_t size) {
  return WriteChunks(device, proto::Op::SyncWrite, source, address, size);
}

int ZTRSyncRead(ZTRHandle device, void* destination, uint32_t address, uint32_t size) {
  return ReadChunks(device, proto::Op::SyncRead, destination, address, size);
}

int ZTRSyncSoftReset(ZTRHandle device) { return Simple(device, proto::Op::SyncSoftReset); }

}  // extern "C"
