#!/usr/bin/env bash
# Builds the release and the sanitizer (ASan + UBSan) builds and runs every
# test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
status=0
for preset in release dev; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  # The dev test preset sets the sanitizers' options.
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
