#!/usr/bin/env bash
# Runs bench_scene and the Qt Graphics View peer alternately, cell by cell, pinned to one CPU, and
# prints one table of every cell with the ratio ours / peer of the medians, above 1.0 or not, and
# in how many rounds ours was the slower: the cells of the scene, placing and restacking, the peak
# RSS per element beside the peer's `idle`, and how placing grows from 1,000 to 10,000 lines. A
# cell that runs longer than the time bound, or whose benchmark this build lacks, is listed as
# skipped with the reason.
#
#   bench/compare.sh [BUILD_DIR]          (BUILD_DIR: a Release build with bench_scene, default build-bench)
#
# Environment:
#   NS="1 100 2000 10000"    sizes of the scene cells       ROUNDS=3     alternations per cell
#   PLACE_NS="1000 10000"    sizes of `place`               CPU=1        the CPU to pin to
#   RESTACK_NS="2000 10000"  sizes of `restackall`          BOUND=120    seconds one run may take
#   MEMORY_NS="2000"         sizes of `memory`              COLD=BM_ExtentCold  the cold-extent benchmark
#   CELLS="extent coldextent export nudge groupdrag drag fullview repaint selectall place restackall memory growth"
#   fullview invalidates the form, whose windowed surface keeps its pixels; repaint invalidates the
#   surface, so every line is composited again, as the peer's fullview does.
#   QTPEER the peer binary (built into /tmp/qtpeer when missing), INPROCESS=1 to also print the
#   ratios measured inside our own process (the cold extent against its full-scan reference).
# 100,000 lines are opt-in: NS="... 100000" PLACE_NS="... 100000" RESTACK_NS="... 100000". An empty
# size list (PLACE_NS=) leaves its cells out.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
ours=$build/bench/bench_scene
NS=${NS-"1 100 2000 10000"}
PLACE_NS=${PLACE_NS-"1000 10000"}
RESTACK_NS=${RESTACK_NS-"2000 10000"}
MEMORY_NS=${MEMORY_NS-"2000"}
ROUNDS=${ROUNDS:-3}
CPU=${CPU:-1}
BOUND=${BOUND:-120}
COLD=${COLD:-BM_ExtentCold}
CELLS=${CELLS:-"extent coldextent export nudge groupdrag drag fullview repaint selectall place restackall memory growth"}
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZO_PEER_SCENE_DIR=$work
all_ns=$(printf "%s\n" $NS $PLACE_NS $RESTACK_NS $MEMORY_NS 1000 10000 | sort -un)
for n in $all_ns; do "$QTPEER" dump "$n" >"$work/scene_$n.txt"; done
ZO_SCENE_MAX_N=$(printf "%s\n" $all_ns | tail -n 1)
export ZO_SCENE_MAX_N

# One program run pinned to the CPU and cut off after BOUND seconds (status 124).
bounded() { timeout -k 5 "$BOUND" taskset -c "$CPU" "$@"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# The peer's median in ms for one mode and size.
peer_ms() {
  local out
  out=$(bounded "$QTPEER" "$1" "$2" 2>/dev/null) || return $?
  awk '{ for (i = 1; i < NF; ++i) if ($i == "median_ms") print $(i + 1) }' <<<"$out"
}

# Our median in ms of one benchmark over $2 repetitions in one run; fails when it errs or is cut off.
ours_ms() {
  bounded "$ours" --benchmark_filter="^$1\$" --benchmark_repetitions="$2" --benchmark_min_time=0.3 \
    --benchmark_out="$work/out.csv" --benchmark_out_format=csv >/dev/null 2>&1 || return $?
  awk -F, -v one="\"$1\"" -v med="\"$1_median\"" '
    ($1 == one || $1 == med) && $9 != "true" { t[$1] = $3 * ($5 == "ns" ? 1e-6 : $5 == "us" ? 1e-3 : $5 == "ms" ? 1 : 1e3) }
    END { if (med in t) print t[med]; else if (one in t) print t[one]; else exit 1 }' "$work/out.csv"
}

# Peak RSS per element in KiB of `idle N` against `idle 0`, of ours or the peer.
rss_per_element() {
  local program=$ours base full
  [ "$1" = peer ] && program=$QTPEER
  base=$(bounded /usr/bin/time -f '%M' "$program" idle 0 2>&1 >/dev/null | tail -n 1) || return $?
  full=$(bounded /usr/bin/time -f '%M' "$program" idle "$2" 2>&1 >/dev/null | tail -n 1) || return $?
  awk -v b="$base" -v f="$full" -v n="$2" 'BEGIN { printf "%.3f\n", (f - b) / n }'
}

why() { [ "$1" = 124 ] || [ "$1" = 137 ] && echo "over ${BOUND} s" || echo "failed ($1)"; }

rows=$work/rows
: >"$rows"
row() {  # cell N ours peer ratio rounds-above-1.0 unit-or-note
  printf '%-11s %7s %12s %12s %9s %8s  %s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$7"
  printf '%s\t%s\t%s\n' "$1" "$2" "$5" >>"$rows"
}
ratio() { awk -v o="$1" -v p="$2" 'BEGIN { if (p > 0) printf "%.2f", o / p; else print "-" }'; }

# Measures one cell at one size over ROUNDS alternations (the peer first in even rounds) and
# prints its row. $1 cell, $2 N, $3 unit, $4 our command, $5 the peer's command (each a function
# name and its arguments, run as one word list).
measure() {
  local cell=$1 n=$2 unit=$3 ourcmd=$4 peercmd=$5 o=() p=() v rc note=""
  for ((r = 0; r < ROUNDS; ++r)); do
    for side in $( ((r % 2)) && echo "ours peer" || echo "peer ours"); do
      if [ "$side" = ours ]; then
        rc=0; v=$($ourcmd) || rc=$?
        if [ "$rc" != 0 ]; then note="ours $(why "$rc"), skipped"; break 2; fi
        o+=("$v")
      else
        rc=0; v=$($peercmd) || rc=$?
        if [ "$rc" != 0 ]; then note="peer $(why "$rc"), skipped"; break 2; fi
        p+=("$v")
      fi
    done
  done
  if [ -n "$note" ]; then
    row "$cell" "$n" "${o[0]:--}" "${p[0]:--}" skipped - "$note"
    return
  fi
  local om pm
  om=$(printf '%s\n' "${o[@]}" | median)
  pm=$(printf '%s\n' "${p[@]}" | median)
  medians[$cell/$n]="$om $pm"
  local scale=1 above
  [ "$unit" = us ] && scale=1000
  above=$(paste <(printf '%s\n' "${o[@]}") <(printf '%s\n' "${p[@]}") |
    awk '{ a += $1 > $2 } END { printf "%d/%d", a, NR }')
  row "$cell" "$n" "$(awk -v v="$om" -v s=$scale 'BEGIN { printf "%.5g", v * s }')" \
    "$(awk -v v="$pm" -v s=$scale 'BEGIN { printf "%.5g", v * s }')" "$(ratio "$om" "$pm")" "$above" "$unit"
}

listed() { "$ours" --benchmark_list_tests --benchmark_filter="^$1\$" 2>/dev/null | grep -qxF "$1"; }

# cell -> "our benchmark (@N: the size)|peer mode|sizes|repetitions per run|unit shown"
declare -A cell_bench=(
  [extent]="BM_ExtentWarm/@N|extent|100 1000|3|us"
  [coldextent]="$COLD/@N|extent|100 1000|3|us"
  [export]="BM_Export/@N|export|$NS|3|ms"
  [nudge]="BM_ArrowNudge/@N|groupmove|$NS|3|ms"
  [groupdrag]="BM_GroupDrag/@N|groupmove|$NS|3|ms"
  [drag]="BM_Drag/@N|drag|$NS|3|ms"
  [fullview]="BM_FullView/@N|fullview|$NS|3|ms"
  [repaint]="BM_RepaintSurface/@N|fullview|$NS|3|ms"
  [selectall]="BM_SelectAll/@N|selectall|$NS|3|ms"
  [place]="BM_Place/@N/iterations:1|place|$PLACE_NS|1|ms, one run"
  [restackall]="BM_RestackAll/@N|restackall|$RESTACK_NS|3|ms"
)
declare -A medians=()

echo "ours against Qt Graphics View, medians of $ROUNDS alternating rounds on CPU $CPU, each run bounded by $BOUND s"
printf '%-11s %7s %12s %12s %9s %8s  %s\n' cell N ours peer ours/peer "rounds>1" unit
for cell in $CELLS; do
  case $cell in
    memory)
      for n in $MEMORY_NS; do
        measure memory "$n" "KiB per element, peak RSS of idle N - idle 0" "rss_per_element ours $n" \
          "rss_per_element peer $n"
      done ;;
    growth)
      if [ -n "${medians[place/1000]:-}" ] && [ -n "${medians[place/10000]:-}" ]; then
        read -r o1 p1 <<<"${medians[place/1000]}"
        read -r o10 p10 <<<"${medians[place/10000]}"
        og=$(ratio "$o10" "$o1"); pg=$(ratio "$p10" "$p1")
        row growth 1k-10k "$og" "$pg" "$(ratio "$og" "$pg")" - "place 10,000 / place 1,000"
      else
        row growth 1k-10k - - skipped - "needs the place cells at 1000 and 10000 in this run"
      fi ;;
    *)
      [ -n "${cell_bench[$cell]:-}" ] || { echo "unknown cell $cell" >&2; exit 2; }
      IFS='|' read -r pattern mode sizes reps unit <<<"${cell_bench[$cell]}"
      for n in $sizes; do
        name=${pattern/@N/$n}
        if ! listed "$name"; then
          row "$cell" "$n" - - skipped - "no $name in this build"
          continue
        fi
        measure "$cell" "$n" "$unit" "ours_ms $name $reps" "peer_ms $mode $n"
      done ;;
  esac
done

echo
awk -F'\t' '$3 == "skipped" { s++; next } { c++; if ($3 + 0 > 1.0) { a++; l = l " " $1 "/" $2 } }
  END { printf "compared: %d cells; above 1.0: %d%s; skipped: %d\n", c, a, l, s }' "$rows"

if [ "${INPROCESS:-1}" = 1 ]; then
  echo
  echo "in-process ratios (this program alone):"
  bounded "$ours" --benchmark_filter="$COLD|BM_ExtentReference" --benchmark_min_time=0.3 --benchmark_color=false 2>/dev/null |
    sed 's/\x1b\[[0-9;]*m//g' | grep ' / ' || echo "none (no $COLD or BM_ExtentReference, or over $BOUND s)"
fi
