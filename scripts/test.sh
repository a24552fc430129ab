#!/usr/bin/env bash
# Sets everything up and runs the whole test suite, the end-to-end test under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build-test Debug -DZO_WERROR=ON -DZO_SANITIZE=ON -DZO_BUILD_BENCH=OFF
# Leaks are errors; only fontconfig's one-time allocations are suppressed (see lsan.supp).
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
