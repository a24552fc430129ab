#!/usr/bin/env bash
# The demo's command line: each row is the arguments, the exit code and a text the output must
# hold. Usage: demo_arguments.sh PATH_TO_ZO_DEMO VERSION
set -uo pipefail
demo=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # check CODE TEXT ARGS...
  local code=$1 text=$2 got
  shift 2
  (cd "$work" && "$demo" "$@") >"$work/out" 2>&1
  got=$?
  if [ "$got" != "$code" ] || { [ -n "$text" ] && ! grep -qF -- "$text" "$work/out"; }; then
    echo "FAIL: zo-demo $*: exit $got (expected $code), output: $(cat "$work/out")"
    failed=1
  fi
}
check 0 "zo-demo $version" --version
check 0 "Usage: zo-demo" --help
check 2 "unknown argument '--bogus'" --bogus
check 2 "Usage: zo-demo" --headless extra
check 2 "--screenshot needs a FILE" --headless --screenshot
check 2 "--screenshot needs --headless" --screenshot out.png
check 0 "" --headless --screenshot shot.png
[ -s "$work/shot.png" ] || { echo "FAIL: --headless --screenshot wrote no file"; failed=1; }
exit $failed
