#!/usr/bin/env bash
# The default model exported as .glb, .gltf, .ply and .obj, read by other
# programs: the glTF validator finds no error in the glTF files (nor in glTF
# files without a mesh), the model import tool's "info" command reads every
# file and finds triangles only (no flat ones it would take for lines), and
# the strict readers find the model in each.
#   gltf_validation_test.sh MESH_FILE_CHECK VALIDATOR_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$1"
validator="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out"
files=("$out/anemone.glb" "$out/anemone.gltf" "$out/anemone.ply" "$out/anemone.obj")

"$check" --export "${files[@]}"
"$check" --export-empty "$out/empty.glb" "$out/empty.gltf"
"$check" "${files[@]}"
"$here/validate-gltf.sh" --validator "$validator" \
    "$out/anemone.glb" "$out/anemone.gltf" "$out/empty.glb" "$out/empty.gltf"
for file in "${files[@]}"; do
    if ! timeout 10 assimp info "$file" > "$file.info" 2>&1; then
        echo "assimp info $file failed:"
        tail -n 5 "$file.info"
        exit 1
    fi
    # Flat triangles would show as lines or points.
    if ! grep -Eq "^Primitive Types: +triangles$" "$file.info"; then
        echo "assimp info $file: $(grep -i 'primitive types' "$file.info")"
        exit 1
    fi
    echo "assimp info $file: read, $(grep -m1 -i 'vertices' "$file.info" | tr -s ' '), triangles only"
done
