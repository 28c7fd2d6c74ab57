#!/usr/bin/env bash
# An animated export in metres imported by Blender, as a user imports it
# (tests/io/blender_import_check.py says what is checked). Skipped, exit 77,
# where Blender is not installed.
#   blender_import_test.sh PROGRAM OUT_DIR
set -euo pipefail
if ! command -v blender > /dev/null; then
    echo "blender is not installed: skipped"
    exit 77
fi
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
env -u DISPLAY "$program" --export "$out/rig.glb" --duration 1 --units m > /dev/null
# Blender starts slowly; the guard only stops a hang.
status=0
timeout 280 blender -b --factory-startup --python-exit-code 1 \
    --python "$here/blender_import_check.py" -- "$out/rig.glb" > "$out/blender.log" 2>&1 ||
    status=$?
grep -E "^(imported|armature|body|tentacles|height|frames|blender import):" "$out/blender.log" || true
if [ "$status" -ne 0 ]; then
    echo "blender exited with $status:"
    tail -n 30 "$out/blender.log"
    exit 1
fi
