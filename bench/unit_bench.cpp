// The unit's display: one console frame (four backgrounds, windows, blending and four playing
// OBJ animations) drawn as the window and the frame requests draw it, and a frame request's
// round trip to a running headless unit; both beside memcpy of the frame's bytes.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchPrograms.h"
#include "BenchRatio.h"
#include "common/ByteOrder.h"
#include "console/ConsoleFrame.h"
#include "target/lib/UnitProtocol.h"

namespace {

using namespace zq;
namespace proto = zq::target::proto;

constexpr size_t kFrameBytes = console::kFramePixels * sizeof(uint32_t);

console::ConsoleVideoState BusyState() {
  console::ConsoleVideoState s;
  std::mt19937 random(3);
  for (uint8_t& b : s.videoMemory) b = uint8_t(random());
  for (int n = 0; n < 4; ++n)
    for (int cell = 0; cell < 1024; ++cell)
      PutLE16(s.videoMemory.data() + size_t(24 + n) * 0x800 + size_t(cell) * 2, uint16_t((cell * 5 + n) & 0x3FF));
  for (size_t i = 0; i < 256; ++i) {
    s.bgPalette[i] = uint16_t(random() & 0x7FFF);
    s.objPalette[i] = uint16_t(random() & 0x7FFF);
  }
  s.displayControl = 0x1F00 | (1 << 13) | (1 << 14);
  for (int n = 0; n < 4; ++n) s.bgControl[size_t(n)] = uint16_t(((24 + n) << 8) | (n & 3) | (n == 3 ? 0x80 : 0));
  s.effectWords = {0x1090, 0x60E0, 0x1070, 0x3090, 0x1F3F, 0x3F2F, 0, 0, 0x3E51, 0x0A06, 0};
  // Every slot: three frames of 32 OBJs of 16 and 32 dots, a new frame every few ticks.
  for (size_t slot = 0; slot < 4; ++slot)
    for (int f = 0; f < 3; ++f) {
      console::ObjFrame frame{uint16_t(2 + slot), {}};
      for (int e = 0; e < 32; ++e) {
        uint16_t size = uint16_t((e % 2 + 1) << 14);
        frame.entries.push_back({uint16_t(size | uint16_t((e * 11 + f * 7) & 0xFF)),
                                 uint16_t(size | uint16_t((e * 23 - 120 + f * 5) & 0x1FF)),
                                 uint16_t(((e * 37) & 0x3FF) | ((e & 3) << 10))});
      }
      s.objSlots[slot].frames.push_back(frame);
    }
  s.running = true;
  return s;
}

void BM_ConsoleFrame(benchmark::State& state) {
  const console::ConsoleVideoState s = BusyState();
  console::ConsoleFrame frame;
  std::vector<uint32_t> pixels(console::kFramePixels);
  uint64_t tick = 0;
  for (auto _ : state) {
    frame.Render(s, tick++, console::kFrameAllLayers, pixels);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  bench::ReportRatio(state, kFrameBytes);
}
BENCHMARK(BM_ConsoleFrame)->Unit(benchmark::kMicrosecond);

// A headless unit in a runtime folder of its own, with one connection to it; stopped at exit.
class FrameUnit {
public:
  static FrameUnit& Get() {
    static FrameUnit unit;
    return unit;
  }
  bool Ready() const { return m_fd >= 0; }

  // One frame request and its whole answer; false when the unit failed.
  bool Request(Bytes& answer) {
    uint8_t request[proto::kHeaderSize] = {'Z', 'Q', 'U', 'P'};
    PutLE16(request + 4, proto::kVersion);
    PutLE16(request + 6, uint16_t(proto::Op::DisplayFrame));
    PutLE32(request + 8, ++m_id);
    if (send(m_fd, request, sizeof request, MSG_NOSIGNAL) != ssize_t(sizeof request)) return false;
    uint8_t head[proto::kHeaderSize];
    if (!Receive(head, sizeof head) || GetLE32(head + 12) != 0) return false;
    answer.resize(GetLE32(head + 16));
    return Receive(answer.data(), answer.size()) && answer.size() == proto::kDisplayFrameHeadSize + kFrameBytes;
  }

  ~FrameUnit() {
    if (m_fd >= 0) close(m_fd);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    std::error_code ec;
    if (!m_runtime.empty()) std::filesystem::remove_all(m_runtime, ec);
  }

private:
  FrameUnit() {
    char pattern[] = "/tmp/zqztr-bench-XXXXXX";
    if (!mkdtemp(pattern)) return;
    m_runtime = pattern;
    const std::string program = zq::bench::BinFolder() + "/zqztr-unit", runtime = m_runtime;
    pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      execl(program.c_str(), program.c_str(), "--headless", "--device", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/zqztr/unit-1.sock", m_runtime.c_str());
    for (int i = 0; i < 250 && m_fd < 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        m_fd = fd;
      else
        close(fd);
    }
  }

  bool Receive(uint8_t* out, size_t n) {
    while (n) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) return false;
      ssize_t got = recv(m_fd, out, n, 0);
      if (got <= 0) return false;
      out += got;
      n -= size_t(got);
    }
    return true;
  }

  std::string m_runtime;
  pid_t m_pid = -1;
  int m_fd = -1;
  uint32_t m_id = 0;
};

void BM_FrameRequest(benchmark::State& state) {
  FrameUnit& unit = FrameUnit::Get();
  if (!unit.Ready()) {
    state.SkipWithError("the unit never answered");
    return;
  }
  Bytes answer;
  for (auto _ : state) {
    if (!unit.Request(answer)) {
      state.SkipWithError("the frame request failed");
      return;
    }
    benchmark::DoNotOptimize(answer.data());
  }
  bench::ReportRatio(state, kFrameBytes);
}
// The work is in the unit's process: wall-clock time. The unit shows its start-up picture; the
// drawing itself is BM_ConsoleFrame's.
BENCHMARK(BM_FrameRequest)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
