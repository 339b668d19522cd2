#!/usr/bin/env bash
# Builds rozeruvivi and starts it from a folder that holds its picture.
# Without a display it runs the program once under Xvfb instead, saves a
# screenshot of the window and prints where it went.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target rozeruvivi xclose
bin=build/release/app

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cd "$bin"
  exec ./rozeruvivi
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running the demo once under Xvfb."
shot="$PWD/build/release/rozeruvivi.png"
source scripts/xvfb.sh
trap '[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
start_xvfb
(cd "$bin" && exec ./rozeruvivi) &
app=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "KVT Progress Bar Demo" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "The window did not appear."; exit 1; }
sleep 1
import -window "$window" "$shot"
build/release/tools/xclose "$window"
wait "$app"
echo "Screenshot of the window: $shot"
