#pragma once
// Reports a hot path as a ratio to memcpy of the same number of output bytes. The memcpy
// reference is timed right after each run of the benchmark (every repetition, every size), so
// both figures come from the same moment of the machine; run with --benchmark_repetitions and
// read the ratio of the _median row.
#include <benchmark/benchmark.h>

#include <cstddef>

namespace zq::bench {

// Seconds one memcpy of `bytes` takes now: the median of several short samples on warm buffers.
double MemcpySeconds(size_t bytes);

// Call after the timing loop: times the memcpy reference and sets "ratio_to_memcpy" = (CPU time
// per iteration) / memcpy time, and "memcpy_ns", the reference itself.
void ReportRatio(benchmark::State& state, size_t outputBytes);

}  // namespace zq::bench
