#!/usr/bin/env bash
# Builds the program and starts it. Without a display it renders a form once
# headlessly and says where the picture went.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

out=build/release/screenshots
mkdir -p "$out"
build/release/tools/formshot examples/bar.dfm "$out/bar.png"
echo "Rendered examples/bar.dfm to $out/bar.png"
