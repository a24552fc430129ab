#!/usr/bin/env bash
# The designer's window under Xvfb with openbox, as a new user meets it: a command from each menu
# through the menu bar (by mouse and by Alt) and from the context menu, a tool button's tooltip,
# a file opened through the file dialog by keyboard, a file dropped on the window over XDND, and
# the window narrowed to its smallest size with every menu still whole.
# With UPDATE_DOCS=1 it also writes the window's pictures into DOCS_DIR.
# Usage: designer_window_e2e.sh PATH_TO_ZO_DESIGNER PATH_TO_ZO_XDND_DROP DOCS_DIR
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../../scripts/xvfb.sh"
# shellcheck source=/dev/null
source "$(dirname "$0")/window_checks.sh"
designer=$(realpath "$1")
dropper=$(realpath "$2")
docs=$3
start_openbox_session 1600x1000x24
export XDG_STATE_HOME="$work/state"

eval "$(cd "$work" && "$designer" --headless --size 1280x800 --layout | awk '{printf "L_%s=\"%s %s %s %s\"\n", $1, $2, $3, $4, $5}')"
(cd "$work" && exec "$designer") >"$work/designer.log" 2>&1 &
app_pid=$!
wid=$(find_window 'zo-designer$') || fail "no designer window"
geometry() { xwininfo -id "$wid" | sed -n "s/.*$1: *//p"; }
resize_to() {  # resize_to W H EXPECTED_W EXPECTED_H
  # Asked again while it has not settled: under load the window manager can take a request before
  # it has read the window's size hints.
  for _ in 1 2 3; do
    xdotool windowsize "$wid" "$1" "$2"
    for _ in $(seq 1 30); do [ "$(geometry Width)x$(geometry Height)" = "$3x$4" ] && return 0; sleep 0.1; done
  done
  fail "asked for $1x$2, the window is $(geometry Width)x$(geometry Height), not $3x$4"
}
sleep 0.3
resize_to 1280 800 1280 800
sleep 0.3
X=$(geometry 'Absolute upper-left X'); Y=$(geometry 'Absolute upper-left Y')
title() { xprop -id "$wid" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"/\1/p'; }
wait_title() { for _ in $(seq 1 40); do [[ "$(title)" == $1 ]] && return 0; sleep 0.1; done; fail "title is '$(title)', not $1"; }
centre() { local x y w h; read -r x y w h <<<"$1"; echo "$((x + w / 2)) $((y + h / 2))"; }
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; sleep 0.2; }
key() { xdotool key --delay 30 "$@"; sleep 0.15; }
shot() { import -window root -crop "$(geometry Width)x$(geometry Height)+${X}+${Y}" +repage "$work/$1.png"; }
# wait_pixel NAME X Y COLOUR WHAT: shoots until the window's pixel is about COLOUR.
wait_pixel() {
  for _ in $(seq 1 15); do shot "$1"; near "$(pixel "$1" "$2" "$3")" "$4" 40 && return 0; sleep 0.2; done
  fail "$5: pixel ($2, $3) is $(pixel "$1" "$2" "$3"), expected about $4"
}
changed() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" -gt "$3" ]; }
letter() { local k m; read -r k m _ <<<"$1"; echo "${k,,}"; }  # an item's access key, from the layout
read -r vx vy _ _ <<<"$L_surface"; sx=$((vx + 2)); sy=$((vy + 2))
black="0,0,0"; highlight="0,120,215"; tipface="255,255,225"; promptface="255,240,200"

# ---- Edit > Line by mouse on the title, then the item's access key: a new line.
shot before-menu
read -r mx my _ _ <<<"$(centre "$L_menu1")"
click_at "$mx" "$my"
wait_pixel edit-open $((mx - 12)) 3 "$highlight" "the open Edit title"
changed before-menu edit-open 2000 || fail "no menu under Edit"
key "$(letter "$L_key_line")"
wait_pixel line $((sx + 104)) $((sy + 74)) "$black" "the line from Edit > Line"
[[ "$(title)" == "Untitled * - zo-designer" ]] || fail "title is '$(title)'"

# ---- Alt+E > Duplicate, Alt+V > Zoom in; the context menu on empty canvas > Select all; Alt+A > Left.
key alt+e "$(letter "$L_key_duplicate")"
key alt+v "$(letter "$L_key_zoomin")"
shot before-context
click_at $((sx + 700)) $((sy + 450)) 3
shot context
changed before-context context 1500 || fail "no context menu on empty canvas"
key Down Return  # paste does not apply yet: the first item that does is Select all
key alt+a "$(letter "$L_key_alignleft")"

# ---- File > Save as: the file dialog takes the name typed; the saved drawing shows every step.
key alt+f "$(letter "$L_key_saveas")"
sleep 0.3
key End; xdotool key --delay 1 --repeat 40 BackSpace; xdotool type --delay 10 "menus.zo.json"; key Return
for _ in $(seq 1 40); do [ -s "$work/menus.zo.json" ] && break; sleep 0.1; done
doc=$work/menus.zo.json
[ -s "$doc" ] || fail "Save as wrote no file"
[ "$(grep -c '"type": "free"' "$doc")" = 2 ] || fail "not two lines: $(cat "$doc")"
grep -q '"zoom": 125' "$doc" || fail "View > Zoom in: $(grep zoom "$doc")"
[ "$(grep -c '"selected": true' "$doc")" = 2 ] || fail "the context menu's Select all"
[ "$(grep -o '"left": [0-9]*' "$doc" | sort -u | wc -l)" = 1 ] || fail "Arrange > Left: $(grep '"left"' "$doc")"
wait_title "menus.zo.json - zo-designer"

# ---- Help > About by mouse: the message bar.
read -r hx hy _ _ <<<"$(centre "$L_menu4")"
click_at "$hx" "$hy"
key "$(letter "$L_key_about")"
read -r _ st _ _ <<<"$L_statusbar"
wait_pixel about 3 $((st - 8)) "$promptface" "the About message"
key Escape

# ---- A tool button's tooltip on hover, and its hover face.
read -r bx by bw bh <<<"$L_zoomout"
xdotool mousemove $((X + bx + bw / 2)) $((Y + by + bh / 2)); sleep 0.4
wait_pixel tooltip $((bx + 2)) $((by + bh + 4)) "$tipface" "the tooltip below Zoom out"
near "$(pixel tooltip $((bx + 1)) $((by + 1)))" "229,241,251" 20 || fail "no hover face: $(pixel tooltip $((bx + 1)) $((by + 1)))"
xdotool mousemove $((X + sx + 600)) $((Y + sy + 400)); sleep 0.3

# ---- Open through the file dialog by keyboard: into the list, to its last file, Enter.
cp "$doc" "$work/zz-pick.zo.json"
key ctrl+o
sleep 0.3
key Down End Return
wait_title "zz-pick.zo.json - zo-designer"

# ---- A file dropped on the window over XDND opens.
cp "$doc" "$work/dropped.zo.json"
"$dropper" "$wid" $((X + sx + 300)) $((Y + sy + 300)) "$work/dropped.zo.json" || fail "the drop"
wait_title "dropped.zo.json - zo-designer"
sleep 0.3
if [ -n "${UPDATE_DOCS:-}" ]; then shot docs-full; cp "$work/docs-full.png" "$docs/designer-window-1280x800.png"; fi

# ---- The smallest size: the window manager keeps it; every menu opens whole; a command runs.
resize_to 200 150 480 360
sleep 0.5
shot minimum
[ -n "${UPDATE_DOCS:-}" ] && cp "$work/minimum.png" "$docs/designer-window-minimum.png"
i=0
for t in f e v a h; do
  key "alt+$t"
  shot "min-menu-$t"
  changed minimum "min-menu-$t" 800 || fail "Alt+$t opened no menu at the smallest size"
  # The box ends inside the window: the bottom row of the window is still the status bar.
  near "$(pixel "min-menu-$t" 300 357)" "$(pixel minimum 300 357)" 10 || fail "the $t menu runs past the window"
  key Escape
  i=$((i + 1))
done
key alt+e "$(letter "$L_key_vline")"
wait_title "dropped.zo.json \* - zo-designer"
echo "PASS: designer window end-to-end"
