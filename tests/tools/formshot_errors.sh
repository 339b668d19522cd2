#!/usr/bin/env bash
# formshot on bad input: each case must exit with status 1 and print exactly
# one line on stderr, the expected message, within a few seconds and without
# holding more than a bounded amount of memory.
#
#   formshot_errors.sh FORMSHOT EXAMPLES_DIR
set -uo pipefail
formshot=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# Qt warns on stderr when it has no runtime folder; that is not formshot's line.
export XDG_RUNTIME_DIR=$work
# Memory is bounded where the sanitizer's own reservations leave room for it.
limit=4000000
# Read whole: grep -q would stop at the first match, and ldd's next write
# then fails, which pipefail would count against the pipeline.
libraries=$(ldd "$formshot" 2>/dev/null || true)
if [[ $libraries == *libasan* ]]; then limit=unlimited; fi
printf 'object Form1: TForm\n  ClientWidth = 0\n  ClientHeight = 0\nend\n' >"$work/empty.dfm"

failed=0
# expect MESSAGE ARGS...: MESSAGE is the whole expected stderr line.
expect() {
  local message=$1
  shift
  # Bounded: a reader that held an endless input would run into these limits.
  (ulimit -v $limit; timeout 20 "$formshot" "$@") >"$work/out" 2>"$work/err"
  local status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ "$(cat "$work/err")" != "formshot: $message" ]; then
    echo "FAIL: formshot $* (status $status, $lines lines on stderr)"
    echo "  expected: formshot: $message"
    sed 's/^/  got:      /' "$work/err"
    failed=1
  fi
}

expect "Definition is too large: /dev/zero (more than 16777216 bytes)" /dev/zero "$work/out.png"
expect "Cannot read $work: Is a directory" "$work" "$work/out.png"
expect "Cannot open file \"$work/none.dfm\": No such file or directory" "$work/none.dfm" "$work/out.png"
expect "$work/empty.dfm: the form's client area is empty (0 x 0 pixels), there is no picture to save" \
  "$work/empty.dfm" "$work/out.png"
expect "Cannot create file \"$work/no/out.png\". No such file or directory" \
  "$examples/bar.dfm" "$work/no/out.png"
expect "--set Bar1.Colr=3: Error reading Bar1.Colr: Property Colr does not exist" \
  "$examples/bar.dfm" "$work/out.png" --set Bar1.Colr=3
expect "--set Bar1.Font.Style=[fsBold: Error reading Bar1.Font.Style: ',' or ']' expected" \
  "$examples/bar.dfm" "$work/out.png" --set 'Bar1.Font.Style=[fsBold'
expect "Bar1 of 70000 x 120 pixels is too large to paint" \
  "$examples/bar.dfm" "$work/out.png" --set Bar1.Width=70000
# Too large at any device scale; one that fits at scale 1 only is painted at 1.
expect "Bar1 of 70000 x 120 pixels is too large to paint" \
  "$examples/bar.dfm" "$work/out.png" --scale 2 --set Bar1.Width=70000
expect "--scale needs a whole number from 1 to 4, got '5'" "$examples/bar.dfm" "$work/out.png" --scale 5
printf 'object Form1: TForm\n  ClientWidth = 100\n  ClientHeight = 100\n  object Button1: TBitBtn\n    Width = 80\n    Height = 100000\n  end\nend\n' >"$work/tall.dfm"
expect "Button1 of 80 x 100000 pixels is too large to paint" "$work/tall.dfm" "$work/out.png"
exit $failed
