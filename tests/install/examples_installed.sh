#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds every example from outside the tree
# through find_package and runs it: the headless one writes a PNG, the Qt and SDL2 ones are driven
# under Xvfb with xdotool and checked on the screen's pixels. Also compiles the headless example
# and a Qt program through pkg-config.
# Usage: examples_installed.sh BUILD_DIR SOURCE_DIR GENERATOR [EXTRA_FLAGS]
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../../scripts/xvfb.sh"
build=$(realpath "$1")
source=$(realpath "$2")
generator=$3
flags=${4:-}
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$source/examples" -B "$work/build" -G "$generator" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring the examples against the installed package"; }
cmake --build "$work/build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building the examples"; }

# The headless example.
"$work/build/headless_scene" "$work/selection.png" || fail "headless_scene"
[ "$(head -c 4 "$work/selection.png" | tail -c 3)" = "PNG" ] || fail "headless_scene wrote no PNG"

# The same program through pkg-config.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --modversion zo)" = "0.1.0" ] || fail "pkg-config does not know zo 0.1.0"
# shellcheck disable=SC2046
c++ -std=c++20 $flags "$source/examples/headless/main.cpp" -o "$work/headless_pc" $(pkg-config --cflags --libs --static zo) ||
  fail "building through pkg-config"
"$work/headless_pc" "$work/pc.png" >/dev/null || fail "the pkg-config build"
# The host picks its own language level, and strict warnings in a host's build pass our headers.
case " $(pkg-config --cflags zo-sdl) " in *" -std="*) fail "pkg-config imposes a language level";; esac
pc_modules=zo-sdl
if [ -f "$prefix/lib/pkgconfig/zo-qt.pc" ]; then
  pc_modules="zo-sdl zo-qt"
  printf '#include <zo/qt/SurfaceWidget.h>\nint main() { zo::qt::SurfaceWidget* w = nullptr; return w ? 1 : 0; }\n' >"$work/qt_pc.cpp"
  # shellcheck disable=SC2046
  c++ -std=c++20 -fPIC $flags "$work/qt_pc.cpp" -o "$work/qt_pc" $(pkg-config --cflags --libs zo-qt) ||
    fail "building a Qt program through pkg-config zo-qt"
fi
(cd "$prefix/include" && find zo -name '*.h' ! -name 'HostMacros*' | sed 's/.*/#include <&>/') >"$work/all_headers.cpp"
for std in c++20 c++23; do
  # shellcheck disable=SC2046
  c++ -std=$std -fPIC -Wall -Wextra -Wpedantic -Werror -fsyntax-only "$work/all_headers.cpp" $(pkg-config --cflags $pc_modules) ||
    fail "the public headers are not clean under -std=$std -Wall -Wextra -Werror"
done

# Asking for zo::sdl from an install without it says why.
cp -r "$prefix" "$work/nosdl"
rm -f "$work"/nosdl/lib/cmake/zo/zoSdlTargets*.cmake
mkdir -p "$work/needs_sdl"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(needs_sdl CXX)\nfind_package(zo 0.1 REQUIRED COMPONENTS sdl)\n' \
  >"$work/needs_sdl/CMakeLists.txt"
if cmake -S "$work/needs_sdl" -B "$work/needs_sdl/build" -DCMAKE_PREFIX_PATH="$work/nosdl" >"$work/needs_sdl.log" 2>&1; then
  fail "find_package(zo COMPONENTS sdl) succeeded on an install without zo::sdl"
fi
grep -q "without its SDL2 window system" "$work/needs_sdl.log" ||
  { cat "$work/needs_sdl.log"; fail "find_package(zo COMPONENTS sdl) failed without saying why"; }

# Likewise zo::qt.
rm -f "$work"/nosdl/lib/cmake/zo/zoQtTargets*.cmake
sed -i 's/COMPONENTS sdl/COMPONENTS qt/' "$work/needs_sdl/CMakeLists.txt"
rm -rf "$work/needs_sdl/build"
if cmake -S "$work/needs_sdl" -B "$work/needs_sdl/build" -DCMAKE_PREFIX_PATH="$work/nosdl" >"$work/needs_qt.log" 2>&1; then
  fail "find_package(zo COMPONENTS qt) succeeded on an install without zo::qt"
fi
grep -q "without its Qt 6 widget" "$work/needs_qt.log" ||
  { cat "$work/needs_qt.log"; fail "find_package(zo COMPONENTS qt) failed without saying why"; }

# The GUI examples run under Xvfb, driven like a user.
[ -x "$work/build/sdl_embed" ] || fail "sdl_embed was not built"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool: the GUI examples skipped"; exit 0; }
start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"

# Whether the screen's pixel at (X, Y) is green.
green_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    grep -q "#00[0-9A-F][0-9A-F]00\|#0[0-9A-F]8[0-9A-F]0[0-9A-F]"
}
# Waits until the pixel at (X, Y) is green.
wait_green() {
  for _ in $(seq 1 50); do green_at "$1" "$2" && return 0; sleep 0.1; done
  return 1
}
# In the window at X, Y: drags from (200, 150) by (40, 20) in steps, then presses Right three times.
drag_and_nudge() {
  xdotool mousemove $((X + 200)) $((Y + 150)) mousedown 1
  sleep 0.2
  for i in 1 2 3 4; do xdotool mousemove $((X + 200 + 10 * i)) $((Y + 150 + 5 * i)); sleep 0.05; done
  xdotool mouseup 1
  sleep 0.2
  for _ in 1 2 3; do xdotool key Right; sleep 0.05; done
}

# The Qt example: the line shows, moves with a drag and the arrow keys, and leaves its old place.
if [ -x "$work/build/qt_embed" ]; then
  QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work "$work/build/qt_embed" >"$work/qt.log" 2>&1 &
  app_pid=$!
  wid=$(find_window '^zo in Qt$') || fail "no window titled 'zo in Qt': $(cat "$work/qt.log")"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  wait_green $((X + 110)) $((Y + 105)) || fail "the Qt example does not show the line"
  xdotool windowfocus --sync "$wid"
  drag_and_nudge
  wait_green $((X + 243)) $((Y + 170)) || fail "the Qt example does not show the line where the drag and the keys put it"
  green_at $((X + 110)) $((Y + 105)) && fail "the Qt example still shows the line at its old place"
  kill -0 "$app_pid" 2>/dev/null || fail "qt_embed ended early: $(cat "$work/qt.log")"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
else
  echo "qt_embed not built (no Qt 6): skipped"
fi

# The SDL2 example, which prints its element's state.
"$work/build/sdl_embed" >"$work/sdl.log" 2>&1 &
app_pid=$!
wid=$(find_window '^zo in SDL2$') || fail "no window titled 'zo in SDL2': $(cat "$work/sdl.log")"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the client area

# Waits until the example has printed STATE as its latest line.
expect_state() {
  for _ in $(seq 1 50); do
    [ "$(tail -n 1 "$work/sdl.log")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the example says '$(tail -n 1 "$work/sdl.log")', expected '$1'"
}
expect_state "element 100,100 200x100 selected=1" "after start"
wait_green $((X + 110)) $((Y + 105)) || fail "the SDL2 example does not show the line"
drag_and_nudge
expect_state "element 143,120 200x100 selected=1" "a drag by (40, 20) and three Right keys"
wait_green $((X + 243)) $((Y + 170)) || fail "the SDL2 example does not show the line where it is now"
green_at $((X + 110)) $((Y + 105)) && fail "the SDL2 example still shows the line at its old place"
xdotool mousemove $((X + 600)) $((Y + 450)) click 1
expect_state "element 143,120 200x100 selected=0" "a click on empty space"
kill -0 "$app_pid" 2>/dev/null || fail "sdl_embed ended early: $(cat "$work/sdl.log")"
echo "PASS: examples built and run against the installed package"
