#!/usr/bin/env bash
# CPU time the demo spends per pointer move in a real window under Xvfb: it generates its line,
# then xdotool drags the line to and fro by 1 px MOVES times, and hovers as often. Prints the
# demo's user + system CPU per move, from /proc, for the drag and for the hover.
#
#   bench/pointer_cpu.sh PATH_TO_ZO_DEMO [MOVES]
#
# SDL_FRAMEBUFFER_ACCELERATION=1 in the environment forces SDL's texture framebuffer, for the
# comparison with the native one the demo picks by itself.
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../scripts/xvfb.sh"
demo=$(realpath "$1")
moves=${2:-300}
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024x24

(cd "$work" && exec "$demo") >"$work/demo.log" 2>&1 &
demo_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 45)) $((Y + 15)) click 1
sleep 0.5

ticks() { awk '{ print $14 + $15 }' "/proc/$demo_pid/stat"; }
hz=$(getconf CLK_TCK)
# The line's body lies at (50, 50) of the surface, whose origin is (0, 31) in the client area.
px=$((X + 50)); py=$((Y + 31 + 50))

measure() {  # $1: label, $2: xdotool arguments before the moves, $3: after
  xdotool mousemove "$px" "$py" $2
  sleep 0.3
  local before; before=$(ticks)
  local i
  for ((i = 0; i < moves; ++i)); do xdotool mousemove $((px + 1 + i % 2)) "$py"; done
  sleep 0.3
  local after; after=$(ticks)
  [ -n "$3" ] && xdotool $3
  sleep 0.3
  echo "$1: $(echo "scale=3; ($after - $before) * 1000 / $hz / $moves" | bc) ms CPU per move ($moves moves)"
}
measure "drag " "mousedown 1" "mouseup 1"
measure "hover" "" ""
