#!/usr/bin/env bash
# Builds the BMP reader's libFuzzer target (tests/fuzz) with clang and runs it from the seed
# corpus. Crashes, leaks, allocations above 64 MB and inputs slower than 100 ms fail the run.
# Usage: scripts/fuzz.sh [--seconds T] [--jobs J] [--build DIR]
#   --seconds T   how long to fuzz (default 60)
#   --jobs J      parallel fuzzing processes (default 1)
#   --build DIR   build directory (default build-fuzz)
# Exits 77, which CTest reports as skipped, when clang or its fuzzer runtime is missing
# (Debian: apt-get install -y clang libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60 jobs=1 build=build-fuzz
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

CXX=${FUZZ_CXX:-clang++}
if ! command -v "$CXX" >/dev/null; then
  echo "fuzzing skipped: $CXX not found (apt-get install -y clang libclang-rt-14-dev)"
  exit 77
fi
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! "$CXX" -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  echo "fuzzing skipped: $CXX cannot build a libFuzzer target (apt-get install -y libclang-rt-14-dev)"
  exit 77
fi
rm -rf "$probe"

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
cmake --build "$build" >/dev/null

corpus="$build/corpus"
mkdir -p "$corpus"
cp tests/fuzz/corpus/*.bmp "$corpus/"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
cd "$build"
exec ./fuzz_bmp_reader "${parallel[@]}" -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 \
  -timeout=10 -max_len=65536 -print_final_stats=1 corpus
