# Sourced by the scripts that need a real window: start_xvfb WORK_DIR [SCREEN] starts Xvfb on a
# display it picks itself (so parallel runs never meet), waits until it answers, and sets
# xvfb_pid and DISPLAY. The caller kills xvfb_pid when it is done.
start_xvfb() {
  local work=$1 screen=${2:-1280x1024x24}
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 1 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# find_window TITLE_PATTERN [SECONDS]: prints the first visible window whose title matches, waiting
# up to SECONDS (default 30). It asks again and again rather than once with --sync: a search
# that meets a window being destroyed fails at once.
find_window() {
  local deadline=$((SECONDS + ${2:-30})) wid
  while [ "$SECONDS" -lt "$deadline" ]; do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}

# start_openbox_session: for a script that drives programs under a window manager. Makes the work
# folder $work, stops xvfb_pid, wm_pid and app_pid on exit (and removes $work unless KEEP_WORK is
# set), defines fail MESSAGE (which copies the shots and documents to KEEP_SHOTS when that is
# set), and starts Xvfb (its screen WxHxDEPTH, 1280x1024x24 unless given) with openbox, waiting
# until openbox manages the screen.
start_openbox_session() {
  work=$(mktemp -d)
  xvfb_pid="" wm_pid="" app_pid=""
  trap session_cleanup EXIT
  start_xvfb "$work" "${1:-1280x1024x24}" || fail "Xvfb did not start"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
}
session_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
fail() { echo "FAIL: $*" >&2; [ -n "${KEEP_SHOTS:-}" ] && cp "$work"/*.png "$work"/*.json "$KEEP_SHOTS"/ 2>/dev/null; exit 1; }
