#!/usr/bin/env bash
# Makes the Debian package: installs what is missing, configures a Release
# build without tests or benchmarks in BUILD_DIR (build/package by default)
# with Debian's hardening flags, builds, runs `cpack -G DEB`, then lintian
# (fails on any error) and desktop-file-validate. Everything goes to standard
# error except the package's path, which is the only line on standard output:
#   deb=$(scripts/package.sh)
# JOBS sets the build's parallel jobs (default: all cores).
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2
build="${1:-build/package}"

scripts/install-deps.sh
# Stack protector, fortified libc calls, read-only relocations bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTHALORIN_BUILD_TESTS=OFF -DTHALORIN_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"

rm -f "$build"/thalorin_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/thalorin_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb" >&2; exit 1; }
deb="$(realpath "${debs[0]}")"
echo "package: $deb"

echo "lintian:"
lintian --display-info --fail-on error "$deb"
echo "desktop-file-validate:"
desktop-file-validate packaging/thalorin.desktop
echo "$deb" >&3
