#!/usr/bin/env bash
# Builds everything and runs every test (GUI tests on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/check-layers.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -- -k 0
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)"
