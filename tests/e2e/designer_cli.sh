#!/usr/bin/env bash
# The designer's command line and what `cmake --install` puts in place.
# Usage: designer_cli.sh PATH_TO_ZO_DESIGNER BUILD_DIR
set -euo pipefail
designer=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$designer" --help | grep -q '^Usage: zo-designer' || fail "--help"
"$designer" --version | grep -Eq '^zo-designer [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version: $("$designer" --version)"
set +e
"$designer" --frobnicate >/dev/null 2>"$work/err"; code=$?
set -e
[ "$code" = 2 ] && grep -q "unknown option '--frobnicate'" "$work/err" || fail "an unknown option gives $code"

# A bad drawing named on the command line: a clear message, exit code 1, no window needed.
printf '{"format": "zo-designer", "version": 1, "zoom": 100' >"$work/cut.json"
set +e
(cd "$work" && "$designer" --headless cut.json) >/dev/null 2>"$work/err"; code=$?
set -e
[ "$code" = 1 ] && grep -q "cut short" "$work/err" || fail "a truncated file gives $code: $(cat "$work/err")"

# Files the reader refuses: one clear line and exit code 1, never an abort.
export XDG_STATE_HOME="$work/state"
good='{"format": "zo-designer", "version": 1, "zoom": 100, "backgroundTexture": false, "lines": []}'
printf '%s' "${good/\"zoom\": 100/\"zoom\": 1e400}" >"$work/huge.json"
printf '%s' "${good/\"version\": 1/\"version\": 9223372036854775808}" >"$work/newer.json"
mkfifo "$work/fifo.json"
mkdir "$work/folder.json"
while IFS='|' read -r file message; do
  set +e
  (cd "$work" && timeout 20 "$designer" --headless "$file") >/dev/null 2>"$work/err"; code=$?
  set -e
  [ "$code" = 1 ] && grep -qF "$message" "$work/err" || fail "$file gives $code: $(head -c 400 "$work/err")"
done <<'ROWS'
huge.json|"zoom" is 1e400, a number out of range
newer.json|newer zo-designer (document version 9223372036854775808;
fifo.json|it is not a regular file
folder.json|Is a directory
missing.json|No such file or directory
ROWS

# The copy a designer that is gone left behind is offered at the start.
mkdir -p "$work/state/zo-designer"
sh -c 'exit 0' & gone=$!; wait "$gone"
printf '%s' "${good%\}}, \"autosaveOf\": \"/home/u/plan.json\"}" >"$work/state/zo-designer/autosave-$gone.json"
"$designer" --headless 2>"$work/err" >/dev/null || true
grep -qF "unsaved changes to '/home/u/plan.json'" "$work/err" || fail "no recovery offered: $(head -c 400 "$work/err")"

# Installed: the program, its texture, the desktop file and the icon.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr --component zo_designer >/dev/null
for f in usr/bin/zo-designer usr/share/zo-designer/backTexture_01.bmp usr/share/applications/zo-designer.desktop \
         usr/share/icons/hicolor/scalable/apps/zo-designer.svg usr/share/mime/packages/zo-designer.xml; do
  [ -e "$work/root/$f" ] || fail "cmake --install left out $f"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/zo-designer.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  if command -v identify >/dev/null; then
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
  fi
done
desktop=$work/root/usr/share/applications/zo-designer.desktop
grep -q '^Exec=zo-designer' "$desktop" || fail "desktop file"
grep -q '^MimeType=application/x-zo-drawing;$' "$desktop" || fail "the desktop file claims $(grep MimeType "$desktop")"
# The drawing type: a glob of its own, and the saved format's first key for files named otherwise.
mime=$work/root/usr/share/mime
if command -v xmllint >/dev/null; then xmllint --noout "$mime/packages/zo-designer.xml" || fail "the MIME entry is not XML"; fi
if command -v update-mime-database >/dev/null; then
  update-mime-database "$mime" || fail "update-mime-database refused the entry"
  grep -q 'application/x-zo-drawing:\*\.zo\.json' "$mime/globs2" || fail "no glob for drawings: $(grep zo "$mime/globs2")"
  grep -q 'application/json' "$mime/globs2" && fail "drawings claim every JSON file"
fi
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$work/root/usr/share/applications/zo-designer.desktop"; fi
echo "PASS: designer command line and install"
