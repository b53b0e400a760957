#include "BenchRatio.h"

#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace zq::bench {

double MemcpySeconds(size_t bytes) {
  static std::map<size_t, double> cache;
  auto it = cache.find(bytes);
  if (it != cache.end()) return it->second;
  std::vector<char> a(bytes, 1), b(bytes, 0);
  using Clock = std::chrono::steady_clock;
  // Enough rounds for a stable figure, at least ~20 ms.
  int rounds = 0;
  auto start = Clock::now();
  double elapsed = 0;
  do {
    for (int i = 0; i < 64; ++i) {
      std::memcpy(b.data(), a.data(), bytes);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
    }
    rounds += 64;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < 0.02);
  double s = elapsed / rounds;
  cache[bytes] = s;
  return s;
}

void ReportRatio(benchmark::State& state, size_t outputBytes) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outputBytes));
  state.counters["ratio_to_memcpy"] = benchmark::Counter(MemcpySeconds(outputBytes) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace zq::bench
