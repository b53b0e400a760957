#!/usr/bin/env bash
# Qt stays at the edge: only the GUI folders and the controls' qt/ folders include Qt headers.
set -euo pipefail
cd "$(dirname "$0")/.."
hits=$(grep -rn -E '#include *<Q[A-Za-z]+|#include *<Qt' src 2>/dev/null \
       | grep -v -E '^src/(gui|controls/[^/]+/qt|target/unit)/' || true)
if [ -n "$hits" ]; then
  echo "Qt headers outside the GUI edge:" >&2
  echo "$hits" >&2
  exit 1
fi
