#!/usr/bin/env bash
# Builds and starts the editor: ./run.sh [FILE...]
# The first start without files (no stored settings yet) opens the sample working set.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/scripts/setup.sh"
build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
# The editor with what it starts beside it: the unit's library, the unit and the companion file.
cmake --build "$build" --target zq-ztr-cad zqztr zqztr-unit zqztr_companion zq_make_samples
settings="${XDG_CONFIG_HOME:-$HOME/.config}/Corvalen/ZQ-ZTR-CHARACTER.ini"
if [ $# -eq 0 ] && [ ! -e "$settings" ]; then
  # The samples' environment names full paths: write one for this checkout's samples.
  "$build/tools/zq_make_samples" "$build/first-run" --env-folder "$here/samples" --env-only
  set -- "$build/first-run/hillside.env"
fi
exec "$build/bin/zq-ztr-cad" "$@"
