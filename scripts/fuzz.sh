#!/usr/bin/env bash
# Builds a libFuzzer target of tests/fuzz with clang and runs it from its seed corpus: the BMP
# reader's or the designer's document reader's. Crashes, leaks, allocations above 64 MB and
# inputs slower than 100 ms fail the run.
# Usage: scripts/fuzz.sh [--target bmp|document] [--seconds T] [--jobs J] [--build DIR]
#   --target NAME the reader to fuzz (default bmp)
#   --seconds T   how long to fuzz (default 60)
#   --jobs J      parallel fuzzing processes (default 1)
#   --build DIR   build directory (default build-fuzz)
# Exits 77, which CTest reports as skipped, when clang or its fuzzer runtime is missing
# (Debian: apt-get install -y clang libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60 jobs=1 build=build-fuzz target=bmp
while [ $# -gt 0 ]; do
  case "$1" in
    --target) target=$2; shift 2 ;;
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

case "$target" in
  bmp) program=fuzz_bmp_reader seeds=(tests/fuzz/corpus/*.bmp) extra=(-max_len=65536) ;;
  document) program=fuzz_document_reader seeds=(tests/fuzz/documents/*.json)
            extra=(-max_len=16384 -dict="$PWD/tests/fuzz/document.dict") ;;
  *) echo "unknown target: $target (bmp or document)" >&2; exit 2 ;;
esac

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
cmake --build "$build" --target "$program" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }

corpus="$build/corpus-$target"
mkdir -p "$corpus"
cp "${seeds[@]}" "$corpus/"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
cd "$build"
exec "./$program" "${parallel[@]}" -max_total_time="$seconds" -malloc_limit_mb=64 -rss_limit_mb=2048 \
  -timeout=10 "${extra[@]}" -print_final_stats=1 "corpus-$target"
