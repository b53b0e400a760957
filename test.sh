#!/usr/bin/env bash
# Builds everything and runs every test (GUI tests on the offscreen platform).
#   ./test.sh             the usual build in build/
#   ./test.sh --sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#                         in build-sanitize/; any finding fails its test
set -euo pipefail
cd "$(dirname "$0")"
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh
bash scripts/check-layers.sh
if [ "$sanitize" = 1 ]; then
  build=${BUILD_DIR:-build-sanitize}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF >/dev/null
  # Leaks are checked too; the suppression file names the few system libraries whose
  # one-time allocations at exit are not ours.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build=${BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
cmake --build "$build" -- -k 0
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)"
# A short fuzz pass when clang and libFuzzer are at hand (they are optional: ./fuzz.sh runs
# the long one).
fuzz_probe=$(mktemp -d)
if command -v clang++ >/dev/null &&
   printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
     >"$fuzz_probe/probe.cpp" &&
   clang++ -fsanitize=fuzzer,address,undefined "$fuzz_probe/probe.cpp" -o "$fuzz_probe/probe" >/dev/null 2>&1; then
  rm -rf "$fuzz_probe"
  ./fuzz.sh "${FUZZ_SECONDS:-4}"
else
  rm -rf "$fuzz_probe"
  echo "test.sh: clang++ with libFuzzer not found; the fuzz pass was skipped"
fi
