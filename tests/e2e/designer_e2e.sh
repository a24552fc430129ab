#!/usr/bin/env bash
# Runs zo-designer in a real window under Xvfb with the openbox window manager, drives every
# command with xdotool like a user, and checks screenshots, saved documents and exported pictures.
# Also checks the demo's title bar under the same window manager.
# Usage: designer_e2e.sh PATH_TO_ZO_DESIGNER PATH_TO_ZO_DEMO
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../../scripts/xvfb.sh"
# shellcheck source=/dev/null
source "$(dirname "$0")/window_checks.sh"
designer=$(realpath "$1")
demo=$(realpath "$2")
work=$(mktemp -d)
export XDG_STATE_HOME="$work/state"  # autosaves and recent files stay in the test
trap stop_all EXIT
fail() { echo "FAIL: $*" >&2; [ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$work"/*.json "$KEEP_SHOTS"/ 2>/dev/null; exit 1; }

start_xvfb "$work" 1280x1024x24 || fail "Xvfb did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

# The caption buttons openbox gives a window are the actions it allows it.
actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null; }
wait_actions() {  # wait_actions WID PATTERN_THAT_MUST_MATCH PATTERN_THAT_MUST_NOT
  for _ in $(seq 1 30); do
    local a; a=$(actions "$1")
    if grep -q "$2" <<<"$a" && { [ -z "$3" ] || ! grep -q "$3" <<<"$a"; }; then return 0; fi
    sleep 0.1
  done
  return 1
}

# ---- the demo's title bar: close, no minimise or maximise, yet resizable
(cd "$work" && exec "$demo") >"$work/demo.log" 2>&1 &
app_pid=$!
wid=$(find_window '^Form1$') || fail "no demo window"
wait_actions "$wid" "ACTION_CLOSE.*ACTION_RESIZE" "MINIMIZE\|MAXIMIZE" ||
  fail "the demo's title bar under openbox: $(actions "$wid")"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""

# ---- the designer
eval "$(cd "$work" && "$designer" --headless --layout | awk '{printf "L_%s=\"%s %s %s %s\"\n", $1, $2, $3, $4, $5}')"
(cd "$work" && exec "$designer") >"$work/designer.log" 2>&1 &
app_pid=$!
wid=$(find_window 'zo-designer$') || fail "no designer window"
wait_actions "$wid" "MINIMIZE.*MAXIMIZE" "" || fail "the designer's title bar lacks minimise or maximise: $(actions "$wid")"
sleep 0.3
# The client area's place on the screen (under a window manager xdotool reports the frame's).
X=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
WIDTH=$(xwininfo -id "$wid" | sed -n 's/.*Width: *//p')
HEIGHT=$(xwininfo -id "$wid" | sed -n 's/.*Height: *//p')
[ "$WIDTH" = 1120 ] && [ "$HEIGHT" = 720 ] || fail "client area is ${WIDTH}x${HEIGHT}"
title() { xprop -id "$wid" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"/\1/p'; }

read -r vx vy _ _ <<<"$L_surface"
sx=$((vx + 2)); sy=$((vy + 2))   # the surface inside the view's focus frame
centre() { local x y w h; read -r x y w h <<<"$1"; echo "$((x + w / 2)) $((y + h / 2))"; }
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.15; }
click_ctl() { click_at $(centre "$1"); }
key() { xdotool key --delay 30 "$@"; sleep 0.1; }
drag() {
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1; sleep 0.15
  local i; for i in 1 2 3 4 5 6; do
    xdotool mousemove $((X + $1 + ($3 - $1) * i / 6)) $((Y + $2 + ($4 - $2) * i / 6)); sleep 0.04
  done
  xdotool mouseup 1; sleep 0.3
}
# The prompt bar's field: replaced by TEXT, then Enter.
answer() { key End; xdotool key --delay 1 --repeat 40 BackSpace; xdotool type --delay 10 "$1"; key Return; }
wait_file() { for _ in $(seq 1 40); do [ -s "$work/$1" ] && return 0; sleep 0.1; done; fail "no file $1"; }
save_as() { rm -f "$work/$1"; key ctrl+shift+s; answer "$1"; wait_file "$1"; }
# Ctrl+S to the document's file (a new file renamed over it each time), then a copy as NAME.
snapshot() {
  local doc=$1 name=$2 before; before=$(stat -c %i "$work/$doc")
  key ctrl+s
  for _ in $(seq 1 40); do [ "$(stat -c %i "$work/$doc")" != "$before" ] && break; sleep 0.05; done
  [ "$(stat -c %i "$work/$doc")" != "$before" ] || fail "Ctrl+S did not save $doc"
  cp "$work/$doc" "$work/$name"
}

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$1.png"; }
problem=""
expect() {  # expect X Y COLOUR WHAT, X and Y on the surface
  local got; got=$(pixel "$shot_name" $((sx + $1)) $((sy + $2)))
  near "$got" "$3" 40 || { problem="$4: surface pixel ($1, $2) is $got, expected about $3"; return 1; }
}
settle() {
  shot_name=$1
  for _ in $(seq 1 10); do shot "$shot_name"; "$2" && return 0; sleep 0.3; done
  fail "$problem"
}
white="255,255,255"; red="224,0,0"; blue="0,80,224"; black="0,0,0"

# A new free line at (24, 24) to (184, 124): black, its handles in view, the title marked.
click_at $((sx + 600)) $((sy + 400))
key ctrl+1
first() {
  expect 104 74 "$black" "the new line's middle" && expect 184 124 "$white" "handle 4's face" &&
    expect 180 120 "$black" "handle 4's frame" && expect 300 300 "$white" "empty surface"
}
settle new first
[[ "$(title)" == "Untitled * - zo-designer" ]] || fail "title is '$(title)'"

# Pen width 9 and red from the palette, for the selected line.
click_ctl "$L_penwidth"; key End BackSpace; xdotool type "9"; key Return
click_ctl "$L_swatch2"
thick() { expect 104 74 "$red" "the red line" && expect 104 78 "$red" "the 9-pixel pen below the centre"; }
settle thick thick

# Duplicate, then blue: the copy lies 16 pixels down-right, over the first where they overlap.
key ctrl+d
click_ctl "$L_swatch4"
two() { expect 120 90 "$blue" "the copy's middle" && expect 104 77 "$blue" "the copy on top where they overlap"; }
settle two two

# A right click on the selected copy opens the command menu; Escape closes it.
surface_shot() { import -window root -crop "600x400+$((X + sx))+$((Y + sy))" +repage "$work/$1.png"; }
surface_shot before-menu
xdotool mousemove $((X + sx + 120)) $((Y + sy + 90)) click 3; sleep 0.3
surface_shot menu
[ "$(compare -metric AE "$work/before-menu.png" "$work/menu.png" null: 2>&1)" -gt 2000 ] || fail "no menu on a right click"
key Escape
settle menu-closed two

# The four restacking commands, seen where the two lines overlap.
key ctrl+shift+Next; restack1() { expect 104 77 "$red" "to back"; }; settle back restack1
key ctrl+Prior; restack2() { expect 104 77 "$blue" "forward"; }; settle forward restack2
key ctrl+Next; restack3() { expect 104 77 "$red" "backward"; }; settle backward restack3
key ctrl+shift+Prior; restack4() { expect 104 77 "$blue" "to front"; }; settle front restack4

# Select all, align left: the copy moves 16 to the left. Undo brings back exactly the saved state.
key ctrl+a
save_as work.json
cp "$work/work.json" "$work/base.json"
key ctrl+shift+l
aligned() { expect 104 90 "$blue" "the copy aligned left" && expect 136 100 "$white" "where the copy was"; }
settle aligned aligned
key ctrl+z
snapshot work.json undone.json
cmp -s "$work/base.json" "$work/undone.json" || fail "undoing the alignment left $(diff "$work/base.json" "$work/undone.json")"

# Every other alignment and the cascade: each moves a line on the screen, and its undo brings
# back exactly the saved document; redo repeats the cascade.
surface_shot before-align
for k in ctrl+shift+r ctrl+shift+t ctrl+shift+b ctrl+shift+h ctrl+shift+k; do
  key "$k"
  changed=""
  for _ in 1 2 3 4 5; do
    surface_shot "after-$k"
    [ "$(compare -metric AE "$work/before-align.png" "$work/after-$k.png" null: 2>&1)" != 0 ] && { changed=1; break; }
    sleep 0.2
  done
  [ -n "$changed" ] || fail "$k changed nothing on the screen"
  key ctrl+z
done
cascaded() { expect 10 6 "$red" "the cascade's first line from the corner"; }
snapshot work.json undone2.json
cmp -s "$work/base.json" "$work/undone2.json" || fail "undoing alignments and the cascade: $(diff "$work/base.json" "$work/undone2.json")"
key ctrl+y
settle redo cascaded

# A drag is one step; so is a run of arrow keys.
key ctrl+z
click_at $((sx + 600)) $((sy + 400))
drag $((sx + 30)) $((sy + 28)) $((sx + 130)) $((sy + 88))   # the first line, clear of the copy
dragged() { expect 240 156 "$red" "the dragged line" && expect 32 29 "$white" "where it was"; }
settle drag dragged
for _ in $(seq 1 10); do xdotool key Right; sleep 0.04; done
nudged() { expect 250 156 "$red" "ten pixels right" && expect 240 160 "$white" "no longer there"; }
settle nudge nudged
key ctrl+z
settle nudge-undone dragged
key ctrl+z
snapshot work.json undone3.json
# The click before the drag cleared the selection, and the undone drag shows that.
grep -v '"selected"' "$work/base.json" >"$work/base-unselected.json"
grep -q '"selected": true' "$work/undone3.json" && fail "undoing the drag left a selection"
grep -v '"selected"' "$work/undone3.json" | cmp -s "$work/base-unselected.json" - || fail "undoing the drag: $(diff "$work/base.json" "$work/undone3.json")"
key ctrl+shift+z
settle drag-redone dragged
key ctrl+z

# Arrowheads from the check boxes, for the selected lines.
key ctrl+a
click_ctl "$L_startarrow"
snapshot work.json arrows.json
grep -q '"startArrow": true' "$work/arrows.json" || fail "no start arrow saved"
key ctrl+z

# Copy and paste within the program; delete.
key ctrl+c; key ctrl+v
pasted() { expect 136 106 "$blue" "the pasted copy 16 further"; }
settle paste pasted
key Delete
deleted() { expect 136 106 "$white" "the pasted line deleted"; }
settle delete deleted

# New horizontal and vertical lines, then undo both.
key ctrl+2; key ctrl+3
snapshot work.json types.json
grep -q '"type": "horizontal"' "$work/types.json" && grep -q '"type": "vertical"' "$work/types.json" || fail "line types"
key ctrl+z; key ctrl+z

# Zoom: Ctrl+plus, Ctrl+wheel, Ctrl+minus, the field, Ctrl+0; the status bar shows it.
key ctrl+plus
xdotool mousemove $((X + sx + 500)) $((Y + sy + 300)) keydown ctrl click 4 keyup ctrl; sleep 0.3
snapshot work.json zoom.json
grep -q '"zoom": 150' "$work/zoom.json" || fail "zoom after Ctrl+plus and Ctrl+wheel: $(grep zoom "$work/zoom.json")"
key ctrl+minus
click_ctl "$L_zoomfield"; key End BackSpace BackSpace BackSpace BackSpace; xdotool type "300"; key Return
zoomed() { expect 312 222 "$red" "the first line's middle at 300 %"; }
settle zoom300 zoomed
key ctrl+0
settle zoom100 two

# The background texture: a grid line of the tile, then off again.
key ctrl+t
textured() { expect 320 450 "210,220,230" "the texture's grid line" && expect 330 450 "$white" "the tile's paper"; }
settle texture textured
click_ctl "$L_texturebox"
plain() { expect 320 450 "$white" "no texture"; }
settle texture-off plain

# Export of the selection to PNG and BMP, with alpha, as large as the selection.
key ctrl+a
key ctrl+e; answer sel.png; wait_file sel.png
key ctrl+e; answer sel.bmp; wait_file sel.bmp
[ "$(identify -format '%wx%h' "$work/sel.png")" = "$(identify -format '%wx%h' "$work/sel.bmp")" ] || fail "PNG and BMP sizes differ"
identify -format '%[channels]' "$work/sel.png" | grep -q a || fail "the PNG has no alpha"
corner=$(convert "$work/sel.png" -crop 1x1+0+$(( $(identify -format '%h' "$work/sel.png") - 1 )) -depth 8 txt:- | tail -n 1)
grep -q 'srgba(.*,0)\|#[0-9A-F]\{6\}00' <<<"$corner" || fail "the PNG's bottom-left corner is not transparent: $corner"

# Save, new, open: the same document; a bad file changes nothing.
save_as doc.json
key ctrl+n
empty() { expect 104 74 "$white" "the new document is empty"; }
settle new-doc empty
key ctrl+o; answer doc.json
settle reopened two
save_as doc2.json
cmp -s "$work/doc.json" "$work/doc2.json" || fail "save, open, save: $(diff "$work/doc.json" "$work/doc2.json")"
printf '{"format": "zo-designer", "version": 99, ' >"$work/bad.json"
key ctrl+o; answer bad.json
key Escape
settle after-bad two
[[ "$(title)" == "doc2.json - zo-designer" ]] || fail "title after the refused file is '$(title)'"

# Tab reaches the surface, whose view then shows the focus frame.
click_ctl "$L_penwidth"
frame=$(( sx - 1 ))
focus_seen=""
for _ in $(seq 1 40); do
  xdotool key Tab; sleep 0.08
  import -window root -crop "1x1+$((X + frame))+$((Y + sy + 200))" +repage "$work/f.png"
  near "$(pixel f 0 0)" "0,120,215" 60 && { focus_seen=1; break; }
done
[ -n "$focus_seen" ] || fail "Tab never brought the focus frame to the surface"

# Closing with unsaved changes asks first; the answer saves and closes.
key ctrl+1
key alt+F4
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the designer closed without asking"
answer closing.json
for _ in $(seq 1 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the designer did not close after saving"
wait_file closing.json
app_pid=""
[ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$work"/*.json "$KEEP_SHOTS"/
echo "PASS: designer end-to-end"
