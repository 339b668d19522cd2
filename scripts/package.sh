#!/usr/bin/env bash
# Builds the Debian packages: the shared libraries (libkvtpack0), the files to
# build against them (libkvtpack-dev) and the Designer plugin
# (kvtpack-designer-plugin), from a build configured for /usr, and prints
# where they went. Install them with `apt-get install ./build/package/packages/*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=${1:-build/package}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKVT_BUILD_TESTS=OFF -DKVT_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/packages/*.deb
