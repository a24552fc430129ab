#!/usr/bin/env bash
# Sets everything up and starts the designer (arguments go to it, e.g. a drawing to open).
# Without a display it paints the designer's window headless to zo-designer.png.
set -euo pipefail
cd "$(dirname "$0")/.."
ZO_TARGET=zo-designer scripts/setup.sh build-release Release -DZO_BUILD_TESTS=OFF -DZO_BUILD_BENCH=OFF
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build-release/app/designer/zo-designer "$@"
fi
echo "No display found: painting the designer headless; its picture goes to zo-designer.png"
exec build-release/app/designer/zo-designer --headless --screenshot zo-designer.png "$@"
