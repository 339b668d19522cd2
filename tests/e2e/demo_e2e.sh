#!/usr/bin/env bash
# Starts rozeruvivi under Xvfb, clicks and drags with real input events,
# checks the bars' pixels in screenshots, closes the window and checks the
# exit code.
set -euo pipefail
app=$1 xclose=$2 picture=$3

work=$(mktemp -d)
cp "$picture" "$work/bakgnd.bmp"
source "$(dirname "$0")/../../scripts/xvfb.sh"
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work/xvfb.log" || { cat "$work/xvfb.log"; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

(cd "$work" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!

window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name "KVT Progress Bar Demo" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear"; cat "$work/app.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
echo "window $window at $left,$top size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 532 ] && [ "$HEIGHT" = 651 ] || { echo "client area is ${WIDTH}x$HEIGHT, not 532x651"; exit 1; }
# The window's class is the program's name.
# Each list read whole (grep -q may stop reading before xdotool is done).
by_class=$(xdotool search --class '^rozeruvivi$' 2>/dev/null || true)
by_name=$(xdotool search --classname '^rozeruvivi$' 2>/dev/null || true)
if grep -qx "$window" <<<"$by_class" && grep -qx "$window" <<<"$by_name"; then
  echo "ok   window class rozeruvivi"
else
  echo "FAIL window class is not rozeruvivi"; early_fail=1
fi

shot() { sleep 0.7; import -window root "$work/$1.png"; }
# The colour of form pixel (x, y) in a screenshot, as rrggbb.
colour() {
  convert "$work/$1.png" -crop "1x1+$((left + $2))+$((top + $3))" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*#([0-9A-Fa-f]{6}).*/\1/' | tr 'A-F' 'a-f'
}
# Gradients change by a step or two a line: channels may differ from the
# expected colour by up to 12.
near() { # rrggbb rrggbb
  local d i
  [[ $1 =~ ^[0-9a-f]{6}$ ]] || return 1
  for i in 0 2 4; do
    d=$(( 16#${1:$i:2} - 16#${2:$i:2} ))
    [ "${d#-}" -le 12 ] || return 1
  done
}
# A slow machine may not have repainted yet: a check that fails takes its
# screenshot again, for a few seconds, before it counts.
expect() { # shot x y colour what
  local got _
  for _ in $(seq 10); do
    got=$(colour "$1" "$2" "$3")
    near "$got" "$4" && { echo "ok   $5 (#$got)"; return; }
    sleep 0.5; import -window root "$work/$1.png"
  done
  echo "FAIL $5: pixel ($2,$3) is #$got, expected #$4"; failed=1
}
expect_not() {
  local got _
  for _ in $(seq 10); do
    got=$(colour "$1" "$2" "$3")
    [ "$got" != "$4" ] && { echo "ok   $5 (#$got)"; return; }
    sleep 0.5; import -window root "$work/$1.png"
  done
  echo "FAIL $5: pixel ($2,$3) is #$got"; failed=1
}
click() { xdotool mousemove "$((left + $1))" "$((top + $2))" click 1; }
failed=${early_fail:-0}

shot start
# PBar1 (56, 64): its bar starts lime at the base; right of the leading edge the picture shows.
expect start $((56 + 26)) $((64 + 150)) 00ff00 "PBar1 base is lime"
expect_not start $((56 + 380)) $((64 + 150)) 800000 "PBar1 shows the picture, not maroon"
# PBar4 fills leftward from its right end, PBar5 rightward from its left end.
expect start $((8 + 250)) $((8 + 20)) 0000ff "PBar4 base (right end) is blue"
expect start $((264 + 2)) $((8 + 20)) 0000ff "PBar5 base (left end) is blue"
expect start $((264 + 5)) $((8 + 2)) c0c0c0 "PBar5 top margin is silver"

# ColSelMin: open its list, move up one item (slot 10, red) and take it; the
# bar's base turns red and the selector's face shows a red swatch.
# The open list is a window of the program's own class: keys go in only once
# it shows, so they cannot land before it opens and leave it open behind them.
windows() { xdotool search --onlyvisible --class '^rozeruvivi$' 2>/dev/null | wc -l; }
wait_windows() { # count what
  local _
  for _ in $(seq 100); do [ "$(windows)" -eq "$1" ] && return; sleep 0.1; done
  echo "FAIL $2"; failed=1
}
click $((8 + 100)) $((456 + 11))
wait_windows 2 "ColSelMin's list did not open"
xdotool key Up Return
wait_windows 1 "ColSelMin's list did not close"
shot colsel
expect colsel $((56 + 26)) $((64 + 150)) ff0000 "after picking clRed in ColSelMin the base is red"
expect colsel $((8 + 15)) $((456 + 11)) ff0000 "ColSelMin's face shows a red swatch"

click $((8 + 72)) $((592 + 12))   # Special Curtain 1
shot curtain
expect curtain $((56 + 304)) $((64 + 150)) 000000 "after Curtain 1 the leading edge is black"

click $((8 + 72)) $((618 + 12))   # Special Curtain 2
shot curtain2
expect curtain2 $((56 + 304)) $((64 + 150)) 0000ff "after Curtain 2 the leading edge is blue"

click $((8 + 60)) $((438 + 8))    # Show Gradient off: the bar in entry 0's colour ($00FF80)
shot nogradient
expect nogradient $((56 + 304)) $((64 + 150)) 80ff00 "without the gradient the leading edge is entry 0"
expect nogradient $((56 + 26)) $((64 + 150)) 80ff00 "without the gradient the base is entry 0"

# Drag the value thumb to the far left: every bar empties.
thumb_y=$((360 + 8))
for thumb_x in 395 390 400 385 405; do
  xdotool mousemove "$((left + thumb_x))" "$((top + thumb_y))" mousedown 1
  xdotool mousemove "$((left + thumb_x - 100))" "$((top + thumb_y))"
  xdotool mousemove "$((left + 100))" "$((top + thumb_y))" mouseup 1
  shot drag
  [ "$(colour drag $((8 + 250)) $((8 + 20)))" = c0c0c0 ] && break
done
expect drag $((8 + 250)) $((8 + 20)) c0c0c0 "PBar4 empty after dragging to 0"
expect drag $((496 + 12)) $((64 + 280)) c0c0c0 "PBar2 empty after dragging to 0"

click $((376 + 72)) $((514 + 12)) # No Bkgnd Image
shot noimage
expect noimage $((56 + 380)) $((64 + 150)) 800000 "No Bkgnd Image shows maroon"

"$xclose" "$window"
code=0
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid" || code=$?
app_pid=
echo "exit code $code"
[ "$code" = 0 ] || { echo "FAIL exit code"; cat "$work/app.log"; failed=1; }
[ $failed = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $failed
