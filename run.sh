#!/usr/bin/env bash
# Builds and starts the editor: ./run.sh [FILE...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/scripts/setup.sh"
build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" --target zq-ztr-cad
exec "$build/bin/zq-ztr-cad" "$@"
