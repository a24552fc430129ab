#!/usr/bin/env bash
# Runs bench_scene and the Qt Graphics View peer alternately, cell by cell, pinned to one CPU, and
# prints the ratio ours / peer of the medians. Then runs the cells whose reference is in our own
# process (cold measure against the full-scan reference, placing and restacking at 10,000 against
# 1,000) and the peak RSS per element beside the peer's `idle`.
#
#   bench/compare.sh [BUILD_DIR]          (BUILD_DIR: a Release build with bench_scene, default build-bench)
#
# Environment: NS="100 2000" scene sizes, ROUNDS=3 alternations per cell, CPU=1 the CPU to pin to,
# CELLS="extent export nudge groupdrag drag fullview selectall" the cells, QTPEER the peer binary
# (built into /tmp/qtpeer when missing), INPROCESS=1 to also run the in-process ratios, RSS=1 for
# the memory line.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
ours=$build/bench/bench_scene
NS=${NS:-"100 2000"}
ROUNDS=${ROUNDS:-3}
CPU=${CPU:-1}
CELLS=${CELLS:-"extent export nudge groupdrag drag fullview selectall"}
QTPEER=${QTPEER:-/tmp/qtpeer/qtpeer}
peer_src=${PEER_SRC:-$root/../shared/peers/qt-graphicsview}

[ -x "$ours" ] || { echo "no $ours: build it with -DCMAKE_BUILD_TYPE=Release (target bench_scene)" >&2; exit 1; }
if [ ! -x "$QTPEER" ]; then
  cmake -S "$peer_src" -B "$(dirname "$QTPEER")" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$(dirname "$QTPEER")" >/dev/null
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/xdg-$UID}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

scenes=$(mktemp -d)
trap 'rm -rf "$scenes"' EXIT
export ZO_PEER_SCENE_DIR=$scenes
for n in $(printf "%s\n" $NS 1000 2000 10000 | sort -un); do "$QTPEER" dump "$n" >"$scenes/scene_$n.txt"; done

pin() { taskset -c "$CPU" "$@"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The peer's median in ms for one mode and size.
peer_ms() { pin "$QTPEER" "$1" "$2" 2>/dev/null | awk '{ for (i = 1; i < NF; ++i) if ($i == "median_ms") print $(i + 1) }'; }

# Our median in ms of one benchmark, over three repetitions in one run.
ours_ms() {
  pin "$ours" --benchmark_filter="^$1\$" --benchmark_repetitions=3 --benchmark_min_time=0.3 \
    --benchmark_out="$scenes/out.csv" --benchmark_out_format=csv >/dev/null 2>&1
  awk -F, -v want="\"$1_median\"" '$1 == want {
    f = $5 == "ns" ? 1e-6 : $5 == "us" ? 1e-3 : $5 == "ms" ? 1 : 1e3; print $3 * f }' "$scenes/out.csv"
}

# cell -> "our benchmark name (@N: the size)|peer mode|sizes"
declare -A cell_bench=(
  [extent]="BM_ExtentWarm/@N|extent|100 1000"
  [export]="BM_Export/@N|export|"
  [nudge]="BM_ArrowNudge/@N|groupmove|"
  [groupdrag]="BM_GroupDrag/@N|groupmove|"
  [drag]="BM_Drag/@N|drag|"
  [fullview]="BM_FullView/@N|fullview|"
  [selectall]="BM_SelectAll/@N|selectall|"
)

printf '%-12s %7s %12s %12s %9s\n' cell N "ours ms" "peer ms" "ours/peer"
for cell in $CELLS; do
  IFS='|' read -r pattern mode sizes <<<"${cell_bench[$cell]}"
  for n in ${sizes:-$NS}; do
    name=${pattern/@N/$n}
    o=(); p=()
    for ((r = 0; r < ROUNDS; ++r)); do
      p+=("$(peer_ms "$mode" "$n")")
      o+=("$(ours_ms "$name")")
    done
    om=$(printf '%s\n' "${o[@]}" | median)
    pm=$(printf '%s\n' "${p[@]}" | median)
    awk -v c="$cell" -v n="$n" -v o="$om" -v p="$pm" 'BEGIN { printf "%-12s %7s %12.5g %12.5g %9.2f\n", c, n, o, p, o / p }'
  done
done

if [ "${INPROCESS:-1}" = 1 ]; then
  echo
  echo "in-process ratios (this program alone):"
  pin "$ours" --benchmark_filter='BM_ExtentCold|BM_ExtentReference' --benchmark_min_time=0.3 --benchmark_color=false 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep ' / '
  if [ "${PLACE:-0}" = 1 ]; then
    pin "$ours" --benchmark_filter='BM_Place|BM_BringToFront' --benchmark_color=false 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^BM_| / '
  fi
fi

if [ "${RSS:-1}" = 1 ]; then
  rss() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
  for n in 2000; do
    o0=$(rss taskset -c "$CPU" "$ours" idle 0); o1=$(rss taskset -c "$CPU" "$ours" idle "$n")
    p0=$(rss taskset -c "$CPU" "$QTPEER" idle 0); p1=$(rss taskset -c "$CPU" "$QTPEER" idle "$n")
    echo
    awk -v n="$n" -v o0="$o0" -v o1="$o1" -v p0="$p0" -v p1="$p1" 'BEGIN {
      printf "peak RSS per element at N = %s: ours %.1f KiB, peer %.1f KiB (ratio %.2f)\n", n, (o1 - o0) / n,
        (p1 - p0) / n, (o1 - o0) / (p1 - p0) }'
  done
fi
