#!/usr/bin/env bash
# Runs the monkey test (tests/app/monkey_test.cpp) longer than the suite does, under ASan+UBSan
# with leak checking, in parallel jobs over consecutive seeds.
# Usage: scripts/monkey.sh [--seed S] [--sequences N | --seconds T] [--steps K] [--jobs J] [--build DIR]
#                         [--host headless|embedded|all]
#   --seed S        first seed (default 1); job j starts at S + j * N (or S + j * 1000000 with --seconds)
#   --sequences N   sequences per job (default 1000)
#   --seconds T     run each job for T seconds instead of a count
#   --steps K       events per sequence (default 60)
#   --jobs J        parallel jobs (default 1)
#   --build DIR     sanitizer build to use or make (default build-monkey, optimised with -O2)
#   --host H        the window system the form runs on: headless, an embedded host that loses
#                   releases, floods its queue and pushes far-away positions, or all (default;
#                   each job then runs N sequences of each)
# A failure prints its seed and the command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=1 sequences=1000 seconds=0 steps=60 jobs=1 build=build-monkey host=all
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --sequences) sequences=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

case "$host" in
  headless) filter='Monkey.RandomSequences*' ;;
  embedded) filter='Monkey.EmbeddedHost*' ;;
  all) filter='Monkey.*' ;;
  *) echo "unknown host: $host (headless, embedded or all)" >&2; exit 2 ;;
esac

if [ ! -x "$build/tests/test_app" ]; then
  scripts/setup.sh "$build" RelWithDebInfo -DZO_SANITIZE=ON -DZO_BUILD_BENCH=OFF
else
  cmake --build "$build" --target test_app
fi

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
stride=$([ "$seconds" -gt 0 ] && echo 1000000 || echo "$sequences")
logs=$(mktemp -d)
pids=()
for ((j = 0; j < jobs; j++)); do
  ZO_MONKEY_SEED=$((seed + j * stride)) ZO_MONKEY_SEQUENCES=$sequences ZO_MONKEY_SECONDS=$seconds \
    ZO_MONKEY_STEPS=$steps "$build/tests/test_app" --gtest_filter="$filter" >"$logs/$j.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((j = 0; j < jobs; j++)); do
  if ! wait "${pids[$j]}"; then
    failed=1
    echo "job $j failed:"
    grep -v '^\[' "$logs/$j.log" | head -80
  fi
done
cat "$logs"/*.log | awk '/^monkey:/ {s += $2; e += $4} END {printf "monkey: %d sequences, %d events in total\n", s, e}'
grep -h '^monkey:' "$logs"/*.log || true
rm -rf "$logs"
exit $failed
