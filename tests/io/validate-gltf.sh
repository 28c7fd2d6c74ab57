#!/usr/bin/env bash
# Runs the glTF validator on each file (see validate-gltf.js for what it prints).
#   tests/io/validate-gltf.sh [--validator DIR] FILE...
# DIR is where scripts/install-gltf-validator.sh BUILD_DIR put it,
# BUILD_DIR/gltf-validator; $THALORIN_GLTF_VALIDATOR_DIR by default.
# Exits 1 when any file has an error, or when the validator is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
validator="${THALORIN_GLTF_VALIDATOR_DIR:-}"
if [ "${1:-}" = "--validator" ]; then
    validator="$2"
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--validator DIR] FILE..." >&2
    exit 2
fi
if [ -z "$validator" ] || [ ! -f "$validator/node_modules/gltf-validator/package.json" ]; then
    echo "$0: the glTF validator is not installed in '${validator}':" \
         "run scripts/install-gltf-validator.sh BUILD_DIR and pass --validator BUILD_DIR/gltf-validator" >&2
    exit 1
fi
exec node "$here/validate-gltf.js" "$validator" "$@"
