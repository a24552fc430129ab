#!/usr/bin/env bash
# Configures the examples with zo as a subproject (add_subdirectory) and checks that only the
# libraries are built: no demo, tests or benchmarks, and no need of GoogleTest, Google Benchmark
# or SDL2. Usage: subproject_configure.sh SOURCE_DIR GENERATOR
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source/examples" -B "$work" -G "$2" -DZO_SOURCE_DIR="$source" -DZO_WITH_SDL=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring with zo as a subproject"; }
# Every target of the build has a folder NAME.dir.
has_target() { [ -n "$(find "$work" -type d -name "$1.dir" -print -quit)" ]; }
for wanted in zo_components zo_vcl zo_gdiplus zo_backend zo_rtl headless_scene; do
  has_target "$wanted" || fail "no target $wanted"
done
for unwanted in zo-demo zo_demo_lib zo_sdl test_components test_headers bench_surface; do
  ! has_target "$unwanted" || fail "the subproject made $unwanted"
done

# A parent with target names of its own, docs among them, configures with zo inside it.
mkdir -p "$work/parent"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(parent CXX)\nadd_custom_target(docs)\nadd_subdirectory(%s zo)\n' \
  "$source" >"$work/parent/CMakeLists.txt"
cmake -S "$work/parent" -B "$work/parent/build" -G "$2" -DZO_WITH_SDL=OFF >"$work/parent.log" 2>&1 ||
  { cat "$work/parent.log"; fail "a parent with its own docs target could not take zo in"; }
echo "PASS: zo as a subproject builds only its libraries and leaves the parent's names alone"
