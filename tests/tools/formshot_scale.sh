#!/usr/bin/env bash
# formshot --scale N: the picture has N x N pixels for each form pixel.
#
#   formshot_scale.sh FORMSHOT EXAMPLES_DIR
set -euo pipefail
formshot=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work

# Width and height from a PNG's header, "W H".
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

"$formshot" "$examples/frames.dfm" "$work/one.png" >/dev/null
"$formshot" "$examples/frames.dfm" "$work/two.png" --scale 2 --set Bar1.TextAngle=90 >/dev/null
read -r w1 h1 < <(size "$work/one.png")
read -r w2 h2 < <(size "$work/two.png")
if [ "$w2" -ne $((2 * w1)) ] || [ "$h2" -ne $((2 * h1)) ]; then
  echo "FAIL: --scale 2 gave $w2 x $h2, the form is $w1 x $h1"
  exit 1
fi
echo "scale 2: $w2 x $h2 for $w1 x $h1"
