#!/usr/bin/env bash
# The default model exported as .glb, .gltf, .ply and .obj, read by other
# programs: the glTF validator finds no error in the glTF files (nor in glTF
# files without a mesh), the model import tool's "info" command reads every
# file and finds triangles only (no flat ones it would take for lines), and
# the strict readers find the model in each. The animated export of 10 s (the
# defaults as .glb, .gltf and in metres, a bundled preset, no tentacles) gets neither an
# error nor a warning from the validator, and the import tool reads its
# animation.
#   gltf_validation_test.sh MESH_FILE_CHECK VALIDATOR_DIR OUT_DIR PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$1"
validator="$2"
out="$3"
program="$4"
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

# Animated: every file without an error or a warning (the infos are the
# texture coordinates no material reads, as in the files above).
env -u DISPLAY "$program" --export "$out/sway.glb" --duration 10 > /dev/null
env -u DISPLAY "$program" --export "$out/sway.gltf" --duration 10 > /dev/null
env -u DISPLAY "$program" --export "$out/sway-metres.glb" --duration 10 --units m > /dev/null
env -u DISPLAY "$program" --export "$out/sway-bent.glb" --duration 10 --preset bent-coral \
    > /dev/null 2> "$out/sway-bent.stderr"
printf '{"format": "thalorin-preset", "values": {"Hair in line": 0}}' > "$out/bare.json"
env -u DISPLAY "$program" --export "$out/sway-bare.glb" --duration 10 --preset "$out/bare.json" \
    > /dev/null
animated=("$out/sway.glb" "$out/sway.gltf" "$out/sway-metres.glb" "$out/sway-bent.glb"
    "$out/sway-bare.glb")
"$here/validate-gltf.sh" --validator "$validator" "${animated[@]}" | tee "$out/validation.txt"
for file in "${animated[@]}"; do
    if ! grep -q "^$file: 0 errors, 0 warnings," "$out/validation.txt"; then
        echo "the validator warns about $file"
        exit 1
    fi
done
for file in "${animated[@]}"; do
    if ! timeout 10 assimp info "$file" > "$file.info" 2>&1; then
        echo "assimp info $file failed:"
        tail -n 5 "$file.info"
        exit 1
    fi
    animations=1
    [ "$file" = "$out/sway-bare.glb" ] && animations=0
    if ! grep -Eq "^Animations: +$animations$" "$file.info" ||
       ! grep -Eq "^Primitive Types: +triangles$" "$file.info"; then
        echo "assimp info $file: $(grep -E '^(Animations|Primitive Types):' "$file.info" | tr -s ' ')"
        exit 1
    fi
    echo "assimp info $file: read, $(grep -E '^(Animations|Bones):' "$file.info" | tr -s ' ' | paste -sd ' ')"
done
