#!/usr/bin/env bash
# Installs the glTF validator the export tests run (an npm package run with
# node) into BUILD_DIR/gltf-validator. Pinned, so that a new release cannot
# change what the tests accept; does nothing when that version is there.
#   scripts/install-gltf-validator.sh BUILD_DIR
set -euo pipefail
version="2.0.0-dev.3.10"

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
prefix="$1/gltf-validator"
package="$prefix/node_modules/gltf-validator/package.json"

installed_version() {
    node -e 'const fs = require("fs");
               process.stdout.write(JSON.parse(fs.readFileSync(process.argv[1], "utf8")).version)' \
        "$package" 2>/dev/null || true
}

for tool in node npm; do
    command -v "$tool" > /dev/null || { echo "$0: $tool is missing (apt-get install nodejs npm)" >&2; exit 1; }
done
if [ "$(installed_version)" = "$version" ]; then
    exit 0
fi
mkdir -p "$prefix"
npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error \
    "gltf-validator@$version" > /dev/null
if [ "$(installed_version)" != "$version" ]; then
    echo "$0: gltf-validator $version did not install into $prefix" >&2
    exit 1
fi
