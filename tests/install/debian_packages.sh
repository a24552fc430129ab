#!/usr/bin/env bash
# Builds zo as a Debian package would be built (shared libraries, prefix /usr, the multiarch
# library folder), makes the .deb packages with CPack, installs them into a scratch root with
# dpkg, builds and runs a host program against them through find_package and pkg-config, starts
# the installed designer, and removes the packages again, leaving no file behind.
# Usage: debian_packages.sh SOURCE_DIR GENERATOR
set -euo pipefail
source=$(realpath "$1")
generator=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb not found"; exit 77; }

multiarch=$(gcc -print-multiarch)
libdir=lib/$multiarch
cmake -S "$source" -B "$work/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="$libdir" \
  -DZO_BUILD_TESTS=OFF -DZO_BUILD_BENCH=OFF -DZO_BUILD_DEMO=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring the package build"; }
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; fail "building"; }
(cd "$work/build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }

version=$(sed -n 's/^project(zo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
runtime=libzo${version%.*}
for package in libzo-dev "$runtime" zo-designer; do
  ls "$work/build/${package}_${version}_"*.deb >/dev/null 2>&1 || fail "no package $package: $(ls "$work/build"/*.deb)"
done
contents() { dpkg-deb -c "$work/build/${1}_${version}_"*.deb >"$work/$1.contents"; echo "$work/$1.contents"; }
grep -q "usr/include/zo/Version.h" "$(contents libzo-dev)" || fail "libzo-dev has no headers"
grep -q "usr/$libdir/libzo_components.so.$version" "$(contents "$runtime")" ||
  fail "$runtime has no shared libraries in usr/$libdir"
grep -q "usr/bin/zo-designer" "$(contents zo-designer)" || fail "zo-designer has no program"
for f in usr/share/mime/packages/zo-designer.xml usr/share/applications/zo-designer.desktop \
         usr/share/icons/hicolor/16x16/apps/zo-designer.png usr/share/icons/hicolor/256x256/apps/zo-designer.png; do
  grep -q "$f" "$work/zo-designer.contents" || fail "zo-designer has no $f"
done
dpkg-deb -f "$work/build/zo-designer_${version}_"*.deb Depends >"$work/depends.txt"
grep -q "$runtime" "$work/depends.txt" || fail "zo-designer does not depend on $runtime"

# A scratch root with an empty package database; the system's own libraries stand in for the
# dependencies, which the scratch database does not know.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
scratch_dpkg() {
  dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
    --log="$work/dpkg.log" "$@" >>"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; fail "dpkg $*"; }
}
scratch_dpkg -i "$work/build"/*.deb

# The installed designer starts, finding its libraries beside itself.
"$root/usr/bin/zo-designer" --version >"$work/version.txt" 2>&1 || { cat "$work/version.txt"; fail "zo-designer --version"; }
(cd "$work" && "$root/usr/bin/zo-designer" --headless --screenshot "$work/designer.png" >/dev/null 2>&1) ||
  fail "the installed zo-designer does not start headless"
[ -s "$work/designer.png" ] || fail "the installed zo-designer painted nothing"

# A host program through find_package and through pkg-config, at a language level of its own.
export LD_LIBRARY_PATH=$root/usr/$libdir
cmake -S "$source/examples" -B "$work/host" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON \
  >"$work/host.log" 2>&1 || { cat "$work/host.log"; fail "configuring a host against the packages"; }
cmake --build "$work/host" --target headless_scene >>"$work/host.log" 2>&1 || { cat "$work/host.log"; fail "building a host"; }
"$work/host/headless_scene" "$work/find_package.png" >/dev/null || fail "the find_package host"
export PKG_CONFIG_PATH=$root/usr/$libdir/pkgconfig
[ "$(pkg-config --variable=includedir zo)" -ef "$root/usr/include" ] ||
  fail "zo.pc's includedir $(pkg-config --variable=includedir zo) is not the package's $root/usr/include"
# shellcheck disable=SC2046
c++ -std=c++23 "$source/examples/headless/main.cpp" -o "$work/pc_host" $(pkg-config --cflags --libs zo) ||
  fail "building a C++23 host through pkg-config"
"$work/pc_host" "$work/pkg_config.png" >/dev/null || fail "the pkg-config host"

scratch_dpkg --purge zo-designer libzo-dev "$runtime"
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removing the packages: $left"
echo "PASS: libzo-dev, $runtime and zo-designer build, install, serve a host and remove cleanly"
