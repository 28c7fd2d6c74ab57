#!/usr/bin/env bash
# Makes the desktop icons packaging/icons/hicolor/<N>x<N>/apps/thalorin.png
# (committed) from a render of the program's default view at 8 s, when the
# ball has dropped out of view, the tentacles sway and no light marker is in
# front of the anemone. Builds the program and the asset tool in BUILD_DIR
# (build/icons by default: Release, no tests) and renders under an X server of
# its own. JOBS sets the build's parallel jobs (default: all cores).
# Usage: scripts/make-icons.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/icons}"

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTHALORIN_BUILD_TESTS=OFF -DTHALORIN_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --target thalorin thalorin_make_assets -j"${JOBS:-$(nproc)}"

render="$build/icon-render.png"
scripts/headless.sh "$build/app/thalorin" --render "$render" --size 1024x1024 --time 8
"$build/tools/thalorin_make_assets" --icons "$render" packaging/icons/hicolor
