#!/bin/sh
# Cold start of the demo against a minimal Qt Widgets program (one
# QProgressBar): process start to its window mapped and showing its final
# pixels, each program RUNS times (default 15), alternating, under an Xvfb
# server of this script's own (Xvfb -displayfd picks a free display).
#
#   bench/coldstart.sh [build dir, default build/release] [runs]
#
# Prints every time, then the median and range of each and their ratio.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
runs=${2:-15}
demo=$(cd "$build/app" && pwd)/rozeruvivi
[ -x "$demo" ] || { echo "no demo at $demo (build the release preset first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/minimal.cpp" <<'EOF'
#include <QApplication>
#include <QProgressBar>
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(70);
    bar.resize(433, 289);
    bar.show();
    return app.exec();
}
EOF
# shellcheck disable=SC2046 # the flags are meant to split
g++ -O2 -fPIC -o "$work/minimal" "$work/minimal.cpp" $(pkg-config --cflags --libs Qt6Widgets)
g++ -O2 -o "$work/probe" "$here/coldstart_probe.cpp" $(pkg-config --cflags --libs x11)

cat >"$work/run.sh" <<EOF
#!/bin/sh
set -eu
cd "$(dirname "$demo")" # the demo loads bakgnd.bmp from where it runs
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
# One start of each first, unmeasured, for the reference frames (and a warm disk cache).
"$work/probe" --reference "$work/demo.ref" -- "$demo"
"$work/probe" --reference "$work/minimal.ref" -- "$work/minimal"
i=0
while [ \$i -lt $runs ]; do
    "$work/probe" --check "$work/demo.ref" -- "$demo" >>"$work/demo.times"
    "$work/probe" --check "$work/minimal.ref" -- "$work/minimal" >>"$work/minimal.times"
    i=\$((i + 1))
done
EOF
chmod +x "$work/run.sh"
: >"$work/demo.times"
: >"$work/minimal.times"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=:$(cat "$work/display") "$work/run.sh"

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -n "$1" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f-%.2f", lo, hi }'; }
echo "demo ms:    $(tr '\n' ' ' <"$work/demo.times")"
echo "minimal ms: $(tr '\n' ' ' <"$work/minimal.times")"
dm=$(median "$work/demo.times")
mm=$(median "$work/minimal.times")
echo "demo:    median $dm ms, range $(range "$work/demo.times") ms ($(wc -l <"$work/demo.times") runs)"
echo "minimal: median $mm ms, range $(range "$work/minimal.times") ms ($(wc -l <"$work/minimal.times") runs)"
awk -v d="$dm" -v m="$mm" 'BEGIN { r = d / m; printf "demo / minimal: %.2f (target <= 1.3: %s)\n", r, r <= 1.3 ? "met" : "NOT met" }'
