// The preview's way to the unit: a running headless zqztr-unit driven through libzqztr.so as
// the editor drives it. The local socket round trip is the reference; a full image (sync
// write of the preview image, then the soft reset) and a live packet of one 32-byte character
// are reported as ratios to it (counter "ratio_to_roundtrip") and to memcpy.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchPrograms.h"
#include "BenchRatio.h"
#include "charedit/CCadDoc.h"
#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "palette/PaletteSet.h"
#include "preview/CTargetTransfer.h"
#include "screen/CScrDoc.h"
#include "target/lib/zqztr.h"

namespace {

using namespace zq::target;

// One unit for all benchmarks, started in a runtime folder of its own and stopped at exit.
class UnitSession {
public:
  // The first call starts the unit, later calls reuse it, and the static's destructor stops the
  // unit at exit. A failed Start is not retried: m_device stays 0 and m_error holds the reason.
  static UnitSession& Get() {
    static UnitSession session;
    return session;
  }
  // m_device is set only after the companion program started, so an earlier Fail leaves this
  // false.
  bool Ready() const { return m_device != 0; }
  const std::string& Error() const { return m_error; }
  double RoundTripSeconds() const { return m_roundTrip; }

  // These are filled by Start from the library. They may be set even when a later step failed, so
  // callers check Ready first.
  decltype(&ZTRSyncWrite) syncWrite = nullptr;
  decltype(&ZTRSyncRead) syncRead = nullptr;
  decltype(&ZTRSyncSoftReset) softReset = nullptr;
  ZTRHandle device() const { return m_device; }

  // The handle is closed while the unit still runs. The child is then sent SIGTERM and reaped. The
  // library is unloaded only after that, because m_close points into it. Last, the runtime folder
  // is removed.
  ~UnitSession() {
    if (m_device && m_close) m_close(m_device);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_lib) dlclose(m_lib);
    if (!m_runtime.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(m_runtime, ec);
    }
  }

private:
  UnitSession() { Start(); }

  void Start() {
    const std::string bin = zq::bench::BinFolder();
    // mkdtemp replaces the Xs in place, so on success `pattern` holds the created folder's name.
    char pattern[] = "/tmp/zqztr-bench-XXXXXX";
    if (!mkdtemp(pattern)) return Fail("no temporary folder");
    m_runtime = pattern;
    // Set before the fork, so zqztr-unit inherits both variables through execl. The overwrite flag
    // 1 replaces any value already there.
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("ZQZTR_NO_AUTOSTART", "1", 1);
    // RTLD_NOW resolves all symbols at load, so an unresolved dependency fails here rather than at
    // the first call.
    m_lib = dlopen((bin + "/libzqztr.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_lib) return Fail("libzqztr.so not found in " + bin);
    auto open = reinterpret_cast<decltype(&ZTROpen)>(dlsym(m_lib, "ZTROpen"));
    auto write = reinterpret_cast<decltype(&ZTRWrite)>(dlsym(m_lib, "ZTRWrite"));
    auto reset = reinterpret_cast<decltype(&ZTRReset)>(dlsym(m_lib, "ZTRReset"));
    auto go = reinterpret_cast<decltype(&ZTRGo)>(dlsym(m_lib, "ZTRGo"));
    m_close = reinterpret_cast<decltype(&ZTRClose)>(dlsym(m_lib, "ZTRClose"));
    syncWrite = reinterpret_cast<decltype(&ZTRSyncWrite)>(dlsym(m_lib, "ZTRSyncWrite"));
    syncRead = reinterpret_cast<decltype(&ZTRSyncRead)>(dlsym(m_lib, "ZTRSyncRead"));
    softReset = reinterpret_cast<decltype(&ZTRSyncSoftReset)>(dlsym(m_lib, "ZTRSyncSoftReset"));
    if (!open || !write || !reset || !go || !m_close || !syncWrite || !syncRead || !softReset)
      return Fail("an entry point is missing");

    std::string program = bin + "/zqztr-unit";
    // The parent's pid is taken before the fork. PR_SET_PDEATHSIG only covers deaths after the
    // prctl, so a changed getppid means the parent already exited and the child quits.
    pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      execl(program.c_str(), program.c_str(), "--headless", static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit skips the parent's atexit handlers and static
      // destructors in the child.
      _exit(127);
    }
    ZTRHandle device = 0;
    // Polls up to 250 times at 20 ms each, about 5 seconds, until open returns a non-zero handle.
    for (int i = 0; i < 250 && !device; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      device = open(-1, -1);
    }
    if (!device) return Fail("the unit never answered");

    // Start the companion program as the editor does, so soft resets and packets are applied.
    std::ifstream in(bin + "/zqztrcad.com", std::ios::binary);
    // Reads the whole file. A missing file gives an empty vector, which is rejected below.
    zq::Bytes companion((std::istreambuf_iterator<char>(in)), {});
    zq::Bytes directory(16, 0);
    // Order: reset, load the program at kCompanionAddress, write 16 zero bytes at kObjDirectory,
    // then go. An empty companion skips the go call through the || short circuit.
    reset(device, 1);
    write(device, companion.data(), kCompanionAddress, uint32_t(companion.size()));
    write(device, directory.data(), kObjDirectory, 16);
    if (companion.empty() || !go(device)) return Fail("the companion program did not start");
    m_device = device;

    using Clock = std::chrono::steady_clock;
    uint32_t word = 0;
    const int rounds = 500;
    auto start = Clock::now();
    // Times 500 four-byte sync reads on the steady (wall) clock and averages them. This matches
    // the UseRealTime timing of the benchmarks.
    for (int i = 0; i < rounds; ++i) syncRead(device, &word, kConsoleVideoMemory, 4);
    m_roundTrip = std::chrono::duration<double>(Clock::now() - start).count() / rounds;
  }

  void Fail(const std::string& why) { m_error = why; }

  std::string m_runtime;
  std::string m_error;
  void* m_lib = nullptr;
  pid_t m_pid = -1;
  ZTRHandle m_device = 0;
  decltype(&ZTRClose) m_close = nullptr;
  double m_roundTrip = 0;
};

// The library divides a rate counter by the elapsed time, and kInvert flips the result, giving
// elapsed / (round trip × iterations). For example, 0.5 s for 1000 iterations at a 100 µs round
// trip gives 5.
void ReportRoundTripRatio(benchmark::State& state, const UnitSession& s) {
  state.counters["ratio_to_roundtrip"] = benchmark::Counter(s.RoundTripSeconds() * double(state.iterations()),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TargetRoundTrip(benchmark::State& state) {
  UnitSession& s = UnitSession::Get();
  if (!s.Ready()) return state.SkipWithError(s.Error().c_str());
  uint32_t word = 0;
  for (auto _ : state) {
    s.syncRead(s.device(), &word, kConsoleVideoMemory, 4);
    benchmark::DoNotOptimize(word);
  }
  ReportRoundTripRatio(state, s);
  zq::bench::ReportRatio(state, sizeof word);
}
// Wall time is used because the work happens in the unit's process, and this thread's CPU time
// would miss the wait.
BENCHMARK(BM_TargetRoundTrip)->UseRealTime();

void BM_TargetFullImage(benchmark::State& state) {
  UnitSession& s = UnitSession::Get();
  if (!s.Ready()) return state.SkipWithError(s.Error().c_str());
  zq::Bytes image(kImageSize);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 13);
  for (auto _ : state) {
    // Each iteration is one full write followed by one soft reset.
    s.syncWrite(s.device(), image.data(), kPreviewImage, kImageSize);
    s.softReset(s.device());
  }
  ReportRoundTripRatio(state, s);
  zq::bench::ReportRatio(state, kImageSize);
}
BENCHMARK(BM_TargetFullImage)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TargetLivePacket(benchmark::State& state) {
  UnitSession& s = UnitSession::Get();
  if (!s.Ready()) return state.SkipWithError(s.Error().c_str());
  zq::Bytes packet;
  zq::ByteWriter w(packet);
  // The packet holds U16 1, a U32 of kCharBlockBytes plus five 32-byte characters, the bytes 16
  // and 0, then 32 bytes of 0x5A: 40 bytes in all.
  w.U16(1);
  w.U32(kCharBlockBytes + 5 * 32);
  w.U8(16);
  w.U8(0);
  w.Fill(0x5A, 32);
  for (auto _ : state) s.syncWrite(s.device(), packet.data(), kMailbox, uint32_t(packet.size()));
  ReportRoundTripRatio(state, s);
  // The memcpy reference covers only the 32 payload bytes, not the 40-byte packet.
  zq::bench::ReportRatio(state, 32);
}
BENCHMARK(BM_TargetLivePacket)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The editor's whole preview: a full bank of characters, a 64 x 64 screen and both palettes
// built into the image and sent with the register blocks and the soft reset.
class BenchSources : public zq::ITransferSources {
public:
  BenchSources() {
    m_chars.CreateNew(2);
    for (int y = 0; y < m_chars.Bank().Height(); ++y)
      for (int x = 0; x < m_chars.Bank().Width(); ++x) m_chars.Bank().SetPixelEx(x, y, (x * 7 + y) & 15, true);
    m_chars.SetPathName("/bench/chars.acg", false);
    m_screen.SetModes(64, 64, false, 2);
    m_screen.SetPathName("/bench/map.asc", false);
    zq::FillDefaultPalette(m_palette);
  }
  // Every lookup returns the same documents whatever the path, and no OBJ source exists.
  zq::CCadDoc* FindCharacterSource(const std::string&) override { return &m_chars; }
  zq::CScrDoc* FindScreenSource(const std::string&) override { return &m_screen; }
  zq::CObjDoc* FindObjSource(const std::string&) override { return nullptr; }
  const zq::PaletteSet* FindPreviewPalette(const std::string&) override { return &m_palette; }

private:
  zq::CCadDoc m_chars;
  zq::CScrDoc m_screen;
  zq::PaletteSet m_palette;
};

void BM_TargetSendPreview(benchmark::State& state) {
  UnitSession& s = UnitSession::Get();
  if (!s.Ready()) return state.SkipWithError(s.Error().c_str());
  BenchSources sources;
  zq::PreviewSettings settings;
  settings.bgEnabled[0] = 1;
  settings.characterSources[0] = "/bench/chars.acg";
  settings.screenSources[0] = "/bench/map.asc";
  zq::CTargetTransfer transfer(sources);
  transfer.SetProgramFolder(zq::bench::BinFolder());
  transfer.SetSettings(&settings);
  // The wait callback does nothing.
  transfer.SetWait([](int) {});
  transfer.SetSourcePath(zq::kSlotCharacter0, settings.characterSources[0]);
  transfer.SetSourcePath(zq::kSlotScreen0, settings.screenSources[0]);
  // Skips the benchmark when either the connection or the companion start fails.
  if (!transfer.Connect() || !transfer.StartCompanionProgram()) return state.SkipWithError("no unit to send to");
  for (auto _ : state) transfer.SendPreview(0xFFFFFFFFu);
  ReportRoundTripRatio(state, s);
  zq::bench::ReportRatio(state, kImageSize);
}
BENCHMARK(BM_TargetSendPreview)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
