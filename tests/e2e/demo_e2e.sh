#!/usr/bin/env bash
# Runs the real demo in a real window under Xvfb, drives it with xdotool like a user and checks
# screenshots. Usage: demo_e2e.sh PATH_TO_ZO_DEMO
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../../scripts/xvfb.sh"
demo=$(realpath "$1")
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

fail() { echo "FAIL: $*" >&2; [ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/ 2>/dev/null; exit 1; }

start_xvfb "$work" 1280x1024x24 || fail "Xvfb did not start"

(cd "$work" && exec "$demo") >"$work/demo.log" 2>&1 &
demo_pid=$!
wid=$(find_window '^Form1$') || fail "no window titled Form1"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT of the client area
[ "$WIDTH" = 652 ] && [ "$HEIGHT" = 413 ] || fail "client area is ${WIDTH}x${HEIGHT}, not 652x413"

# The caption bar offers no minimise or maximise button, yet the frame can be resized: the
# window asks the window manager for that through the Motif hints.
hints_ok() {
  local h; h=$(xprop -id "$wid" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r flags functions decorations _ <<<"$h"
  [ -n "$functions" ] && (( (functions & 0x18) == 0 && (functions & 0x2) != 0 && (decorations & 0x60) == 0 ))
}
for _ in $(seq 1 20); do hints_ok && break; sleep 0.2; done
hints_ok || fail "the window still offers minimise or maximise: $(xprop -id "$wid" _MOTIF_WM_HINTS)"

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
drag() {
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1
  sleep 0.2
  local steps=8 i
  for i in $(seq 1 $steps); do
    xdotool mousemove $((X + $1 + ($3 - $1) * i / steps)) $((Y + $2 + ($4 - $2) * i / steps))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.4
}
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"; }
# The colour at client (x, y) of a screenshot, as "r,g,b".
pixel() {
  convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1,\2,\3/' | awk -F, '{printf "%d,%d,%d", $1, $2, $3}'
}
near() {  # near "r,g,b" "r,g,b" tolerance
  local a b; IFS=, read -r -a a <<<"$1"; IFS=, read -r -a b <<<"$2"
  for i in 0 1 2; do d=$((a[i] - b[i])); [ ${d#-} -le "$3" ] || return 1; done
}
# Checks read the latest screenshot; a failed check records why and makes the group fail.
problem=""
expect() {  # expect X Y COLOUR WHAT
  local got; got=$(pixel "$shot_name" "$1" "$2")
  near "$got" "$3" 40 || { problem="$4: pixel ($1, $2) is $got, expected about $3"; return 1; }
}
# Takes screenshots until every check of the group holds (the window may still be repainting).
settle() {  # settle NAME CHECKS
  shot_name=$1
  for _ in $(seq 1 10); do
    shot "$shot_name"
    "$2" && return 0
    sleep 0.5
  done
  fail "$problem"
}

green="0,128,0"; white="255,255,255"; black="0,0,0"; panel="248,237,218"
sx=0; sy=31        # the design surface's origin in the client area
ix=468; iy=36      # Image1's origin in the client area

# "生成" then "GetHBITMAP": the line from the surface's corner toward (100, 100), selected, and
# its picture in the image box.
generated() {
  expect $((sx + 50)) $((sy + 50)) "$green" "the line's middle" &&
    expect $((sx + 30)) $((sy + 22)) "$green" "the filled arrowhead at the start" &&
    expect $((sx + 85)) $((sy + 70)) "$white" "beside the line past the arrowhead" &&
    expect $((sx + 96)) $((sy + 96)) "$black" "grab handle 4's frame" &&
    expect $((sx + 99)) $((sy + 99)) "$white" "grab handle 4's face" &&
    expect $((sx + 46)) $sy "$black" "grab handle 1's frame" &&
    expect $((sx + 30)) $sy "$black" "the rubber band's dot on the top edge" &&
    expect $((ix + 50)) $((iy + 50)) "$green" "the picture's line" &&
    expect $((ix + 30)) $((iy + 22)) "$green" "the picture's arrowhead" &&
    expect $((ix + 97)) $((iy + 1)) "$panel" "the panel's colour where handle 2 would be in the picture"
}
click 45 15
click 125 15
settle first generated

# Drag the body by (40, 40): the line runs from (40, 40) to (140, 140).
moved() {
  expect $((sx + 90)) $((sy + 90)) "$green" "the moved line's middle" &&
    expect $((sx + 30)) $((sy + 30)) "$white" "where the line was"
}
drag $((sx + 50)) $((sy + 50)) $((sx + 90)) $((sy + 90))
settle moved moved

# Drag handle 4 (now at (136, 136)) by (40, 20): the line runs from (40, 40) to (180, 160).
resized() {
  expect $((sx + 110)) $((sy + 100)) "$green" "the resized line's middle" &&
    expect $((sx + 176)) $((sy + 156)) "$black" "grab handle 4 at the new corner" &&
    expect $((ix + 70)) $((iy + 60)) "$green" "the picture of the new shape" &&
    expect $((ix + 10)) $((iy + 100)) "$panel" "the picture's transparent corner" &&
    expect $((ix + 137)) $((iy + 1)) "$panel" "the panel's colour where handle 2 would be in the picture"
}
drag $((sx + 140)) $((sy + 140)) $((sx + 180)) $((sy + 160))
click 125 15
settle resized resized

# A plain click on empty space clears the selection; a Ctrl+drag band over a corner of the line
# selects it again; the arrow keys then nudge it (the surface has the keyboard after the band).
click $((sx + 300)) $((sy + 300))
deselected() {
  expect $((sx + 176)) $((sy + 36)) "$white" "no handle 2 once the selection is cleared" &&
    expect $((sx + 110)) $((sy + 100)) "$green" "the line itself stays"
}
settle deselected deselected
xdotool keydown ctrl
drag $((sx + 20)) $((sy + 20)) $((sx + 60)) $((sy + 60))
xdotool keyup ctrl
for _ in 1 2 3 4 5; do xdotool key Right; sleep 0.05; done
nudged() {
  expect $((sx + 181)) $((sy + 36)) "$black" "handle 2 five pixels to the right after the arrow keys" &&
    expect $((sx + 36)) $((sy + 38)) "$white" "the old place of handle 0"
}
settle nudged nudged

kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended early: $(cat "$work/demo.log")"
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$KEEP_SHOTS"/
echo "PASS: demo end-to-end"
