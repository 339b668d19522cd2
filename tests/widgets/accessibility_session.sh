#!/usr/bin/env bash
# Runs the widgets' accessibility tests where a screen reader would find
# them: an X server, a private D-Bus session and the AT-SPI bus on it, with
# Qt's accessibility on for good, so that the events the widgets send reach
# the tests' update handler.
#   accessibility_session.sh WIDGET_TESTS AT_SPI_BUS_LAUNCHER
set -euo pipefail
tests=$1 launcher=$2
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
dbus-run-session -- bash -c '
  "$1" --launch-immediately >/dev/null 2>&1 &
  bus=$!
  status=0
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" --gtest_filter="WidgetAccessibility.*:ScreenReader.*" || status=$?
  kill "$bus" 2>/dev/null || true
  exit "$status"' session "$launcher" "$tests" 2> >(grep -v "Failed to set fd limit" >&2)
