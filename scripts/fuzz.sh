#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs
# each one for a bounded time, starting from a scratch copy of its seed corpus
# (fuzz/corpus/<name without fuzz_>), so the checked-in corpus never changes.
# Fails when any target crashes, leaks, runs out of memory or takes longer
# than unit_timeout seconds over one input; the inputs that did it are kept
# in build/fuzz/artifacts/.
#
#   bash scripts/fuzz.sh [SECONDS]   # seconds per target, default 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
unit_timeout=10 # every reader's work is bounded by its input: no input takes this long
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
bash scripts/deps.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside system libraries that Qt calls (fontconfig) are not ours.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

# The targets run side by side, each for the whole time given, so a longer
# run costs no more wall time than one target's.
names=()
pids=()
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/${name#fuzz_}"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/${name#fuzz_}" ]; then
    cp -R "fuzz/corpus/${name#fuzz_}/." "$corpus/"
  fi
  echo "== $name: ${seconds}s from $(find "$corpus" -type f | wc -l) seed inputs"
  "$target" "$corpus" -max_total_time="$seconds" -timeout="$unit_timeout" -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/$name-" -print_final_stats=1 >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=()
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "== $name ran clean"
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/$name.log" | sed 's/^/   /'
  else
    echo "!! $name failed; its log ends:"
    tail -n 40 "$work/$name.log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (inputs in $artifacts/)"
  exit 1
fi
echo "All fuzz targets ran clean for ${seconds}s each."
