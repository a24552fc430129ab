#!/usr/bin/env bash
# Two zo-designer windows under Xvfb with openbox: a field edited with Ctrl+A keeps the key from
# the drawing, lines copied in one designer are pasted into the other through the X clipboard,
# and the whole drawing exported as SVG and PDF: the SVG parses and, rasterised, matches the PNG
# export within anti-aliasing.
# Usage: designer_fields_e2e.sh PATH_TO_ZO_DESIGNER
set -euo pipefail
# shellcheck source=/dev/null
source "$(dirname "$0")/../../scripts/xvfb.sh"
designer=$(realpath "$1")
work=$(mktemp -d)
xvfb_pid="" wm_pid="" a_pid="" b_pid=""
cleanup() {
  for pid in "$a_pid" "$b_pid" "$wm_pid" "$xvfb_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb "$work" 1280x1024x24 || fail "Xvfb did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

eval "$(cd "$work" && "$designer" --headless --layout | awk '{printf "L_%s=\"%s %s %s %s\"\n", $1, $2, $3, $4, $5}')"
read -r vx vy _ _ <<<"$L_surface"
sx=$((vx + 2)); sy=$((vy + 2))

X=0 Y=0
use_window() {  # the client area's place on the screen, for the clicks that follow
  X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
}
centre() { local x y w h; read -r x y w h <<<"$1"; echo "$((x + w / 2)) $((y + h / 2))"; }
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.2; }
key() { xdotool key --delay 30 "$@"; sleep 0.15; }
answer() { key End; xdotool key --delay 1 --repeat 40 BackSpace; xdotool type --delay 10 "$1"; key Return; }
wait_file() {
  for _ in $(seq 1 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "no file $1"
}
start_designer() {  # start_designer DIR: starts it there, prints nothing, sets started_pid
  mkdir -p "$1"
  (cd "$1" && exec "$designer") >"$1/designer.log" 2>&1 &
  started_pid=$!
}
new_window() {  # new_window KNOWN_WID: the designer window that is not KNOWN_WID
  for _ in $(seq 1 100); do
    for w in $(xdotool search --onlyvisible --name 'zo-designer$' 2>/dev/null); do
      [ "$w" != "$1" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# ---- designer A: two lines, the pen field edited with Ctrl+A
start_designer "$work/a"; a_pid=$started_pid
wa=$(new_window none) || fail "no first designer window"
sleep 0.3
use_window "$wa"
click_at $((sx + 600)) $((sy + 400))
key ctrl+1
key ctrl+2   # the horizontal line is now the only one selected
click_at $(centre "$L_penwidth")
key ctrl+a
xdotool type --delay 20 "9"; key Return
key ctrl+shift+s; answer a.json; wait_file "$work/a/a.json"
pens=$(python3 -c 'import json,sys; print(" ".join(str(l["penWidth"]) for l in json.load(open(sys.argv[1]))["lines"]))' "$work/a/a.json")
[ "$pens" = "3.0 9.0" ] || [ "$pens" = "3 9" ] || fail "pen widths after Ctrl+A and 9 in the field: $pens (Ctrl+A reached the drawing?)"

# ---- copy everything, export the whole drawing
click_at $((sx + 600)) $((sy + 400))
key ctrl+a
key ctrl+c
for f in drawing.svg drawing.pdf drawing.png; do key ctrl+shift+e; answer "$f"; wait_file "$work/a/$f"; done

# ---- designer B: paste
start_designer "$work/b"; b_pid=$started_pid
wb=$(new_window "$wa") || fail "no second designer window"
sleep 0.3
xdotool windowactivate --sync "$wb" 2>/dev/null || true
use_window "$wb"
click_at $((sx + 600)) $((sy + 400))
key ctrl+v
key ctrl+shift+s; answer b.json; wait_file "$work/b/b.json"
python3 - "$work/a/a.json" "$work/b/b.json" <<'PY' || fail "the pasted lines differ from the copied ones"
import json, sys
a = json.load(open(sys.argv[1]))["lines"]
b = json.load(open(sys.argv[2]))["lines"]
assert len(a) == len(b) == 2, (len(a), len(b))
for x, y in zip(a, b):
    moved = dict(x, left=x["left"] + 16, top=x["top"] + 16)
    moved.pop("selected", None); y = dict(y); y.pop("selected", None)
    assert moved == y, (moved, y)
PY

# ---- the vector files
head -c 5 "$work/a/drawing.pdf" | grep -q '%PDF-' || fail "drawing.pdf is no PDF"
xmllint --noout "$work/a/drawing.svg" || fail "drawing.svg does not parse"
rsvg-convert "$work/a/drawing.svg" -o "$work/svg.png" || fail "rsvg-convert refused drawing.svg"
size_png=$(identify -format '%wx%h' "$work/a/drawing.png")
size_svg=$(identify -format '%wx%h' "$work/svg.png")
[ "$size_png" = "$size_svg" ] || fail "the SVG rasterises to $size_svg, the PNG is $size_png"
ink=$(convert "$work/a/drawing.png" -alpha extract -threshold 50% -format '%[fx:int(mean*w*h)]' info:)
[ "$ink" -gt 100 ] || fail "the PNG export shows almost nothing ($ink pixels)"
# Pixels that differ by more than a quarter: only anti-aliased edge pixels may.
differ=$(compare -metric AE -fuzz 25% "$work/a/drawing.png" "$work/svg.png" null: 2>&1 || true)
differ=${differ%% *}
[ "$((differ * 20))" -le "$ink" ] || fail "the SVG and the PNG differ in $differ of $ink ink pixels"
echo "ok: field, clipboard between two designers, SVG ($differ of $ink pixels off) and PDF"
