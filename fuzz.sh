#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs every one of them, in parallel, from seeds written by
# the project's own writers.
#   ./fuzz.sh [SECONDS]   seconds per target (default 60)
# Fails when a target crashes, hangs, leaks or trips a sanitizer; the input that did it is kept
# in build-fuzz/findings/<target>/ and the target's log in build-fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
case "$seconds" in ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
build=${FUZZ_BUILD_DIR:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found" >&2
  exit 1
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DZQ_FUZZ=ON -DZQ_BUILD_GUI=OFF -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//' | xargs)
cmake --build "$build" --target make_fuzz_seeds $(for t in $targets; do echo "fuzz_$t"; done)

corpus="$build/corpus"
rm -rf "$build/seeds" "$build/logs"
mkdir -p "$build/logs" "$corpus"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/fuzz/make_fuzz_seeds" "$build/seeds"

run_one() {
  local t=$1
  mkdir -p "$corpus/$t" "$build/seeds/$t" "$build/findings/$t"
  # The corpus grows across runs; the seeds are written afresh every time.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
      "$corpus/$t" "$build/seeds/$t" >"$build/logs/$t.log" 2>&1; then
    echo "fuzz_$t: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz_$t: FAILED, see $build/logs/$t.log and $build/findings/$t/"
    return 1
  fi
}
export -f run_one
export build corpus seconds
jobs=${FUZZ_JOBS:-$(nproc)}
failed=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}' || failed=1
if [ "$failed" != 0 ]; then
  echo "fuzz.sh: a fuzz target found a fault" >&2
  exit 1
fi
echo "fuzz.sh: all $(echo $targets | wc -w) targets ran $seconds s each without a finding"
