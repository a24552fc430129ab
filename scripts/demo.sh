#!/usr/bin/env bash
# Sets everything up and starts the demo. Without a display it runs the demo headless and
# writes its window's picture to zo-demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
ZO_TARGET=zo-demo scripts/setup.sh build-release Release -DZO_BUILD_TESTS=OFF -DZO_BUILD_BENCH=OFF
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build-release/app/zo-demo
fi
echo "No display found: running the demo headless; its picture goes to zo-demo.png"
exec build-release/app/zo-demo --headless --screenshot zo-demo.png
