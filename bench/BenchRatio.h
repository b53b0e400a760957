#pragma once
// Reports a hot path as a ratio to memcpy of the same number of output bytes: the time of one
// memcpy of `bytes` is measured once per size and the ratio attached as a counter.
#include <benchmark/benchmark.h>

#include <cstddef>

namespace zq::bench {

// Seconds one memcpy of `bytes` takes (cached per size).
double MemcpySeconds(size_t bytes);

// Call after the timing loop: sets "ratio_to_memcpy" = (time per iteration) / memcpy time.
void ReportRatio(benchmark::State& state, size_t outputBytes);

}  // namespace zq::bench
