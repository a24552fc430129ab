#!/usr/bin/env bash
# Installs the Debian packages the project needs (when missing), then configures and builds.
# Usage: [ZO_TARGET=target] scripts/setup.sh BUILD_DIR BUILD_TYPE [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config
          libcairo2-dev libpixman-1-dev libpango1.0-dev libsdl2-dev libx11-dev libstb-dev fonts-ipafont-gothic
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev doxygen
          xvfb xdotool imagemagick x11-apps x11-utils openbox librsvg2-bin libxml2-utils
          clang libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

build_dir=${1:-build}
build_type=${2:-Release}
shift 2 || true
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@"
# ZO_TARGET builds one target (and what it needs) instead of everything configured.
cmake --build "$build_dir" ${ZO_TARGET:+--target "$ZO_TARGET"}
