#include "BenchRatio.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace zq::bench {

namespace {

// CPU time of this thread, the clock the benchmarks' own figures use.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Buffers {
  std::vector<char> from, to;
};

// Kept per size so later samples do not pay for fresh pages.
Buffers& BuffersFor(size_t bytes) {
  static std::map<size_t, Buffers> buffers;
  Buffers& b = buffers[bytes];
  if (b.from.size() != bytes) {
    b.from.assign(bytes, 1);
    b.to.assign(bytes, 0);
  }
  return b;
}

}  // namespace

double MemcpySeconds(size_t bytes) {
  if (bytes == 0) bytes = 1;
  Buffers& b = BuffersFor(bytes);
  auto copy = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      std::memcpy(b.to.data(), b.from.data(), bytes);
      benchmark::DoNotOptimize(b.to.data());
      benchmark::ClobberMemory();
    }
  };
  // Rounds for a sample of about 1 ms, found on a warm copy.
  copy(4);
  int rounds = 1;
  for (;;) {
    const double start = ThreadSeconds();
    copy(rounds);
    const double elapsed = ThreadSeconds() - start;
    if (elapsed >= 2e-4 || rounds >= (1 << 24)) {
      rounds = std::max(1, int(double(rounds) * 1e-3 / std::max(elapsed, 1e-9)));
      break;
    }
    rounds *= 4;
  }
  constexpr int kSamples = 7;
  double samples[kSamples];
  for (double& s : samples) {
    const double start = ThreadSeconds();
    copy(rounds);
    s = (ThreadSeconds() - start) / rounds;
  }
  std::nth_element(samples, samples + kSamples / 2, samples + kSamples);
  return samples[kSamples / 2];
}

void ReportRatio(benchmark::State& state, size_t outputBytes) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outputBytes));
  const double reference = MemcpySeconds(outputBytes);
  // A rate divides by the run's time; inverted, it is time / (memcpy time x iterations).
  state.counters["ratio_to_memcpy"] = benchmark::Counter(reference * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["memcpy_ns"] = benchmark::Counter(reference * 1e9);
}

}  // namespace zq::bench
