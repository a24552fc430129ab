#!/usr/bin/env bash
# Uses zo-designer as a drawing editor in a real window under Xvfb with openbox: draws a line
# with each tool, clicks beside a line and on it, Shift+clicks, selects with a band, zooms about
# the pointer and back, and snaps a drag to the grid; checks the saved documents and the screen.
# Usage: designer_editor_e2e.sh PATH_TO_ZO_DESIGNER
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../../scripts/xvfb.sh"
designer=$(realpath "$1")
start_openbox_session

eval "$(cd "$work" && "$designer" --headless --layout | awk '{printf "L_%s=\"%s %s %s %s\"\n", $1, $2, $3, $4, $5}')"
(cd "$work" && exec "$designer") >"$work/designer.log" 2>&1 &
app_pid=$!
wid=$(find_window 'zo-designer$') || fail "no designer window"
sleep 0.5
X=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
read -r vx vy _ _ <<<"$L_surface"
sx=$((X + vx + 2)); sy=$((Y + vy + 2))   # the surface's origin on the screen

# Points are on the surface from here on.
at() { xdotool mousemove $((sx + $1)) $((sy + $2)); sleep 0.05; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.2; }
shift_click() { at "$1" "$2"; xdotool keydown shift click 1 keyup shift; sleep 0.2; }
key() { xdotool key --delay 30 "$@"; sleep 0.15; }
drag() {
  at "$1" "$2"; xdotool mousedown 1; sleep 0.1
  local i; for i in 1 2 3 4 5 6; do at $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6)); done
  xdotool mouseup 1; sleep 0.3
}
shot() { import -window root "$work/$1.png"; }
# The colour of a surface pixel in the last shot, as R,G,B.
pixel() {
  convert "$work/$1.png" -crop "1x1+$((sx + $2))+$((sy + $3))" -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9.]+),([0-9.]+),([0-9.]+).*/\1,\2,\3/' | awk -F, '{printf "%d,%d,%d", $1, $2, $3}'
}
dark() { local r g b; IFS=, read -r r g b <<<"$(pixel "$@")"; [ $((r + g + b)) -lt 200 ]; }
# see_dark NAME X Y WHAT: shots NAME until the surface pixel at (X, Y) is dark, or fails saying WHAT.
see_dark() {
  for _ in $(seq 1 10); do shot "$1"; dark "$1" "$2" "$3" && return 0; sleep 0.3; done
  fail "$4: the pixel at ($2, $3) is $(pixel "$1" "$2" "$3")"
}
wait_file() { for _ in $(seq 1 40); do [ -s "$work/$1" ] && return 0; sleep 0.1; done; fail "no file $1"; }
# Ctrl+S writes drawing.json anew (a new file renamed over it); a copy is kept as NAME.
save() {
  local before; before=$(stat -c %i "$work/drawing.json" 2>/dev/null || echo none)
  key ctrl+s
  for _ in $(seq 1 40); do [ "$(stat -c %i "$work/drawing.json" 2>/dev/null || echo none)" != "$before" ] && break; sleep 0.05; done
  cp "$work/drawing.json" "$work/$1"
}
selected() { jq -c '[.lines | to_entries[] | select(.value.selected) | .key]' "$work/$1"; }

# One line with each tool: L, H and I, each a drag; Select is back after each.
key l; drag 100 100 300 220
key h; drag 100 300 400 300
key i; drag 500 80 500 330
key ctrl+shift+s; key End; xdotool key --delay 1 --repeat 40 BackSpace; xdotool type --delay 10 "drawing.json"; key Return
wait_file drawing.json
cp "$work/drawing.json" "$work/drawn.json"
types=$(jq -c '[.lines[].type]' "$work/drawn.json")
[ "$types" = '["free","horizontal","vertical"]' ] || fail "the tools drew $types"
boxes=$(jq -c '[.lines[] | [.left, .top, .width]]' "$work/drawn.json")
[ "$(jq -c '.[0]' <<<"$boxes")" = '[100,100,200]' ] || fail "the free line is $boxes"
see_dark drawn 200 160 "the free line is not where it was drawn"
see_dark drawn 250 300 "the horizontal line is not where it was drawn"
see_dark drawn 500 200 "the vertical line is not where it was drawn"

# Beside the free line, in its box: nothing. On it: it. Shift+click adds the horizontal one.
click 260 130; save beside.json
[ "$(selected beside.json)" = '[]' ] || fail "a click beside the line selected $(selected beside.json)"
click 200 160; save on.json
[ "$(selected on.json)" = '[0]' ] || fail "a click on the line selected $(selected on.json)"
shift_click 250 300; save shift.json
[ "$(selected shift.json)" = '[0,1]' ] || fail "Shift+click left $(selected shift.json)"
# A plain drag from empty space selects what the band touches.
drag 450 60 560 350; save band.json
[ "$(selected band.json)" = '[2]' ] || fail "the band selected $(selected band.json)"

# Six steps in about the pointer, on the horizontal line, and six out: the line stays under the
# pointer, and the document comes back byte for byte.
save before-zoom.json
at 250 300
for _ in 1 2 3 4 5 6; do xdotool keydown ctrl click 4 keyup ctrl; sleep 0.15; done
see_dark zoomed 250 300 "zoomed in, the pointer is off the line"
see_dark zoomed 250 303 "zoomed in, the pen has not grown"
for _ in 1 2 3 4 5 6; do xdotool keydown ctrl click 5 keyup ctrl; sleep 0.15; done
sleep 0.3; save after-zoom.json
cmp -s "$work/before-zoom.json" "$work/after-zoom.json" ||
  fail "zooming in and out changed the document: $(diff "$work/before-zoom.json" "$work/after-zoom.json")"
shot unzoomed

# With the texture's grid shown, a drag of the free line by (13, 11) lands it on the grid.
key ctrl+t
drag 200 160 213 171; save snapped.json
corner=$(jq -c '[.lines[0].left, .lines[0].top]' "$work/snapped.json")
[ "$corner" = '[112,112]' ] || fail "the snapped line's corner is $corner"
see_dark snapped 212 172 "the snapped line is not on the screen"
echo "PASS: designer as a drawing editor"
