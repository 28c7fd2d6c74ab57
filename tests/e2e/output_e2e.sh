#!/usr/bin/env bash
# Taking work out of the real program. The command line: --export in every
# format without a display (the glTF files pass the validator, the PLY and OBJ
# files hold exactly the default model, the model import tool reads them all),
# and with --duration as an animation;
# --render of a 1920x1080 still that two runs write byte for byte the same; a
# numbered sequence with its progress lines; and bad input refused with exit
# code 2, one line and no file left behind; a killed writer's temporary file
# removed by the next export. The panel: "Screenshot" clicked five times
# quickly writes five pictures and "Export mesh" a mesh, into the pictures
# folder.
#   output_e2e.sh PROGRAM MESH_FILE_CHECK VALIDATOR_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
check="$2"
validator="$3"
begin_e2e "${4:-}"
mkdir -p "$out/files"
files="$out/files"

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
    python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

# 1. Meshes without a display.
for format in glb gltf ply obj; do
    expect_clean_exit 0 "--export .$format" env -u DISPLAY "$binary" --export "$files/anemone.$format"
    grep -q "body 1684 vertices, tentacles 34944 vertices" "$out/stdout" ||
        fail "--export .$format: $(cat "$out/stdout")"
done
"$check" "$files/anemone.ply" "$files/anemone.obj"
"$here/../io/validate-gltf.sh" --validator "$validator" "$files/anemone.glb" "$files/anemone.gltf"
for format in glb gltf ply obj; do
    timeout 10 assimp info "$files/anemone.$format" > "$out/assimp.txt" 2>&1 ||
        fail "assimp info could not read .$format: $(tail -n 3 "$out/assimp.txt")"
    # Flat triangles would show as lines or points.
    grep -Eq "^Primitive Types: +triangles$" "$out/assimp.txt" ||
        fail "assimp info .$format: $(grep -i 'primitive types' "$out/assimp.txt")"
done
expect_clean_exit 0 "--export at 1.5 s with a preset" env -u DISPLAY "$binary" --export "$files/swayed.glb" \
    --time 1.5 --preset "$here/../../assets/presets/$(ls "$here/../../assets/presets" | head -n 1)"
"$here/../io/validate-gltf.sh" --validator "$validator" "$files/swayed.glb"
cmp -s "$files/anemone.glb" "$files/swayed.glb" && fail "the swayed mesh is the rest pose"

# Below four radial segments the tentacles make no triangle: the message
# counts only what the file holds.
printf '{"format": "thalorin-preset", "values": {"Radial segments": 3}}' > "$out/thin.json"
expect_clean_exit 0 "--export of tentacles without triangles" env -u DISPLAY "$binary" --export "$files/thin.ply" \
    --preset "$out/thin.json"
grep -q "body 133 vertices, tentacles 0 vertices" "$out/stdout" || fail "--export said: $(cat "$out/stdout")"
grep -aq "^element vertex 133$" "$files/thin.ply" || fail "the file holds other than 133 vertices"

# The sway of 2 s as an animation: 2 s at 30 samples a second, and the first.
expect_clean_exit 0 "--export --duration 2" env -u DISPLAY "$binary" --export "$files/sway.glb" --duration 2
grep -q "body 1684 vertices, 52 tentacles of 672 vertices, 61 samples over 2 s" "$out/stdout" ||
    fail "--export --duration said: $(cat "$out/stdout")"

# A writer killed outright leaves its temporary file; the next export into
# the folder removes it (and no other file that only looks alike).
true &
dead=$!
wait "$dead"
touch "$files/.thalorin-$dead-a1B2c3" "$files/.thalorin-$dead-keep"
expect_clean_exit 0 "--export beside a killed writer's file" env -u DISPLAY "$binary" --export "$files/anemone.glb"
[ ! -e "$files/.thalorin-$dead-a1B2c3" ] || fail "the killed writer's temporary file is still there"
[ -e "$files/.thalorin-$dead-keep" ] || fail "a file not of ours was removed"
rm "$files/.thalorin-$dead-keep"

# 2. Bad input.
expect_clean_exit 2 "a time that is not a plain decimal" env -u DISPLAY "$binary" --export "$files/a.glb" --time 0x10
expect_clean_exit 2 "an empty path" env -u DISPLAY "$binary" --export ""
expect_clean_exit 2 "an unknown mesh extension" env -u DISPLAY "$binary" --export "$files/anemone.stl"
expect_clean_exit 2 "a missing folder" env -u DISPLAY "$binary" --export "$files/no/such/anemone.glb"
expect_clean_exit 2 "a folder as the file" env -u DISPLAY "$binary" --export "$files"
expect_clean_exit 2 "a negative time" env -u DISPLAY "$binary" --export "$files/a.glb" --time -1
expect_clean_exit 2 "a time that is not a number" env -u DISPLAY "$binary" --export "$files/a.glb" --time nan
expect_clean_exit 2 "--size without --render" env -u DISPLAY "$binary" --export "$files/a.glb" --size 10x10
expect_clean_exit 2 "an animation as PLY" env -u DISPLAY "$binary" --export "$files/a.ply" --duration 2
expect_clean_exit 2 "an animation of no time" env -u DISPLAY "$binary" --export "$files/a.glb" --duration 0
expect_clean_exit 2 "an animation past 600 s" env -u DISPLAY "$binary" --export "$files/a.glb" --duration 601
expect_clean_exit 2 "--duration without --export" env -u DISPLAY "$binary" --duration 2
expect_clean_exit 2 "an unknown unit" env -u DISPLAY "$binary" --export "$files/a.obj" --units km
expect_clean_exit 2 "--units without --export" env -u DISPLAY "$binary" --units m
expect_clean_exit 2 "a size of 0" "$binary" --render "$files/a.png" --size 0x700
expect_clean_exit 2 "a size that is no size" "$binary" --render "$files/a.png" --size big
expect_clean_exit 2 "a still that is not PNG" "$binary" --render "$files/a.jpg"
expect_clean_exit 2 "a sequence without a counter" "$binary" --render "$files/f.png" --frames 3
expect_clean_exit 2 "--frames without --render" "$binary" --frames 3
expect_clean_exit 2 "no frames" "$binary" --render "$files/f-%d.png" --frames 0
expect_clean_exit 2 "an unwritable still" "$binary" --render "$files/no/such/a.png"

expect_clean_exit 2 "a size above the driver's" "$binary" --render "$files/a.png" --size 100000x100

# 3. Stills: the size asked for, the same bytes for the same inputs.
expect_clean_exit 0 "--render 1920x1080" "$binary" --render "$files/still-1.png" --size 1920x1080 --time 0.5
expect_clean_exit 0 "--render 1920x1080 again" "$binary" --render "$files/still-2.png" --size 1920x1080 --time 0.5
[ "$(png_size "$files/still-1.png")" = 1920x1080 ] || fail "the still is $(png_size "$files/still-1.png")"
cmp "$files/still-1.png" "$files/still-2.png" || fail "two renders of the same inputs differ"
[ "$(convert "$files/still-1.png" -format '%[fx:standard_deviation > 0.01]' info:)" = 1 ] ||
    fail "the still is a plain colour"
expect_clean_exit 0 "--render at the window's size" "$binary" --render "$files/window.png"
[ "$(png_size "$files/window.png")" = 875x700 ] || fail "the default still is $(png_size "$files/window.png")"

# 4. A sequence: numbered from 1, progress on standard error, moving on in time.
mkdir "$files/frames"
expect_clean_exit 0 "--frames 4" "$binary" --render "$files/frames/f-%03d.png" --frames 4 --fps 10 --size 160x120
[ "$(ls "$files/frames" | tr '\n' ' ')" = "f-001.png f-002.png f-003.png f-004.png " ] ||
    fail "the sequence wrote: $(ls "$files/frames")"
grep -q "^frame 4 of 4, .* frames/s, .* s left" "$out/stderr" || fail "no progress: $(cat "$out/stderr")"
cmp -s "$files/frames/f-001.png" "$files/frames/f-004.png" && fail "the sequence does not move"

# 5. The panel's "Output" group.
export XDG_PICTURES_DIR="$out/pictures"
saved="$XDG_PICTURES_DIR/Thalorin"
start_reporting "$binary" "$out/panel.log"
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'
xdotool mousemove $((wx + 100)) $((wy + 300))
for _ in $(seq 50); do xdotool click 5; done
# The groups below may have scrolled it past the bottom: up, once the turns are taken.
wait_frames 5
scroll_up_to "Screenshot"
wait_for "scrolling did not show the Output group" '"Screenshot" in r["panelRows"] and "Export mesh" in r["panelRows"]'
wait_frames 5
# Screenshot clicked five times in quick succession, then Export mesh.
for button in Screenshot Screenshot Screenshot Screenshot Screenshot "Export mesh"; do
    read -r x y < <(panel_point "$button" 0.5)
    xdotool mousemove "$x" "$y" click 1
    wait_frames 2
done
for _ in $(seq $((${E2E_WAIT_SECONDS:-60} * 10))); do
    [ "$(ls "$saved" 2> /dev/null | grep -c -E '\.(png|glb)$')" = 6 ] && break
    sleep 0.1
done
[ "$(ls "$saved" | grep -c '\.png$')" = 5 ] || fail "five clicks saved: $(ls "$saved") $(cat "$APP_LOG")"
picture=$(ls "$saved"/*.png 2> /dev/null | head -n 1)
mesh=$(ls "$saved"/*.glb 2> /dev/null | head -n 1)
[ -n "$picture" ] && [ -n "$mesh" ] || fail "the panel saved: $(ls -R "$out/pictures" 2>&1) $(cat "$APP_LOG")"
[ "$(png_size "$picture")" = 875x700 ] || fail "the screenshot is $(png_size "$picture")"
grep -q "^Saved screenshot $picture$" "$APP_LOG" || fail "no message names the screenshot: $(cat "$APP_LOG")"
grep -q "^Exported mesh $mesh$" "$APP_LOG" || fail "no message names the mesh: $(cat "$APP_LOG")"
"$here/../io/validate-gltf.sh" --validator "$validator" "$mesh"
quit_with_escape
echo "PASS"
