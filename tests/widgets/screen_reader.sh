#!/usr/bin/env bash
# Runs the screen reader tests where Qt sends accessibility events: on an X
# display (Xvfb) with a session bus and an accessibility bus, as a desktop
# with a screen reader running has.
set -euo pipefail
tests=$1
source "$(dirname "$0")/../../scripts/xvfb.sh"
work=$(mktemp -d)
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work/xvfb.log" || { cat "$work/xvfb.log"; exit 1; }
eval "$(dbus-launch --sh-syntax)"
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && { launcher=$candidate; break; }
done
[ -n "$launcher" ] || { echo "no at-spi-bus-launcher (apt-get install at-spi2-core)"; exit 1; }
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
# Ready once it answers for the bus's address; 10 seconds at most.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
unset WAYLAND_DISPLAY
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$tests" --gtest_filter='ScreenReader.*'
