#!/usr/bin/env bash
# Broken installations: the program is copied beside a copy of the assets with
# one fault. A missing or broken shader, or a missing image folder, stops
# setup: one message on standard error, no panel, and the window shows the
# same message on a plain background while its loop, paced at a few frames a
# second, waits between frames; Escape still quits. A broken image is left
# out: one line on standard error, a notice in the window until the first
# click, and the rest of the program as always. What the program did is read
# from its state report.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
assets="$2"
begin_e2e "${3:-}"

# The plain background behind a setup fault: 0.15 grey.
fault_background="38,38,38"

# lay_out NAME MUTATION...: lays out $out/NAME/{app/thalorin, assets}, applies
# the mutation inside the assets copy and starts the program.
lay_out() {
    local name="$1"
    shift
    root="$out/$name"
    rm -rf "$root"
    mkdir -p "$root/app"
    cp "$binary" "$root/app/thalorin"
    cp -rL "$assets" "$root/assets"
    (cd "$root/assets" && "$@")
    APP_REPORT="$root/state.json"
    start_program "$root/app/thalorin" "$root/stderr.log"
}

# run_case NAME EXPECTED_PREFIX MUTATION...: a fault that stops setup.
run_case() {
    local name="$1" expected="$2"
    shift 2
    lay_out "$name" "$@"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    wait_for "$name: the frames stopped" 'r["frame"] >= 20'
    kill -0 "$APP_PID" 2> /dev/null || fail "$name: the program died"
    [ "$(report 'r["setupFinished"] or bool(r.get("panelRows"))')" = false ] ||
        fail "$name: setup finished or the panel shows in spite of the fault"
    python3 - "$(report 'r["setupFault"]')" "$expected" <<'PY' || fail "$name: the report holds $(report 'r["setupFault"]')"
import json, re, sys
fault = json.loads(sys.argv[1])
sys.exit(not (isinstance(fault, str) and re.match(sys.argv[2], fault)))
PY
    # The loop waits between frames and keeps to its slower schedule: after a
    # stall it catches up at most a second of frames (10) at once.
    local first
    first=$(report 'r')
    wait_for "$name: the frames stopped" "r['frame'] >= $(report 'r["frame"]') + 20"
    python3 - "$first" "$(report 'r')" <<'PY' || fail "$name: the loop is not paced"
import json, sys
a, b = (json.loads(x) for x in sys.argv[1:3])
frames = b["frame"] - a["frame"]
seconds = b["time"] - a["time"]
waits = b["pacing"]["waits"] - a["pacing"]["waits"]
print(f"{frames} frames in {seconds:.2f} s, {waits} waits")
sys.exit(not (waits > 0 and frames <= 10 * seconds + 11))
PY
    import -window root "$root/frame.png"
    local corner
    corner=$(pixel_at "$root/frame.png" $((X + WIDTH - 10)) $((Y + 10)))
    [ "$corner" = "$fault_background" ] || fail "$name: the window shows $corner, not the fault's background"

    quit_with_escape "$name"

    local reports
    reports=$(grep -c "^Could not load and compile resource:" "$root/stderr.log" || true)
    [ "$reports" = 1 ] || fail "$name: expected one report, got $reports: $(cat "$root/stderr.log")"
    grep -q "^Could not load and compile resource:$expected" "$root/stderr.log" ||
        fail "$name: report does not start with '$expected': $(head -n 3 "$root/stderr.log")"
    echo "$name: $(head -n 1 "$root/stderr.log")"
}

# skip_case NAME EXPECTED_LINE MAP_NAMES MUTATION...: an image that is left
# out; MAP_NAMES is the panel's list of normal maps (as Python) afterwards.
skip_case() {
    local name="$1" expected="$2" maps="$3"
    shift 3
    lay_out "$name" "$@"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    wait_for "$name: the panel did not appear" 'r["setupFinished"] and "num waves" in r["panelRows"]'
    [ "$(report 'r["setupFault"]')" = null ] || fail "$name: setup stopped: $(report 'r["setupFault"]')"
    [ "$(report 'r["skippedImages"] == ["'"$expected"'"] and r["skippedImagesShown"]')" = true ] ||
        fail "$name: the report says $(report '[r["skippedImages"], r["skippedImagesShown"]]')"
    [ "$(report "r['normalMaps'] == $maps")" = true ] || fail "$name: the normal maps are $(report 'r["normalMaps"]')"
    [ "$(report "r['model']['bodyVertices'] == 1684")" = true ] || fail "$name: the anemone was not built"
    # A click in the scene puts the notice away.
    xdotool mousemove $((X + 600)) $((Y + 600)) click 1
    wait_for "$name: the notice stayed after a click" 'not r["skippedImagesShown"]'
    quit_with_escape "$name"
    [ "$(grep -c . "$root/stderr.log")" = 1 ] && grep -qxF "Skipped image $expected" "$root/stderr.log" ||
        fail "$name: standard error holds: $(cat "$root/stderr.log")"
    echo "$name: $(head -n 1 "$root/stderr.log")"
}

run_case missing-shader "shaders/blur_frag.glsl$" rm shaders/blur_frag.glsl
run_case missing-pair "shaders/sss_frag.glsl$" rm shaders/sss_frag.glsl shaders/sss_vert.glsl
run_case broken-fragment "FRAGMENT: " sh -c 'echo "void main() { this is not glsl }" > shaders/phong_frag.glsl'
run_case broken-vertex "VERTEX: " sh -c 'echo "void main() { gl_Position = nope; }" > shaders/ssao_vert.glsl'
run_case missing-normal-maps "texture directory not found: normalMaps/$" rm -r normalMaps
run_case missing-noise "texture directory not found: noise/$" rm -r noise

skip_case cut-noise "noise/random.png: PNG: file is truncated" '["bumps", "cells", "ridges", "scales"]' \
    sh -c 'head -c 100 noise/random.png > noise/cut.png && mv noise/cut.png noise/random.png'
skip_case empty-normal-map "normalMaps/cells.png: file is empty" '["bumps", "ridges", "scales"]' \
    sh -c ': > normalMaps/cells.png'
skip_case stray-jpeg "normalMaps/stray.jpg: JPEG: Premature end of JPEG file" \
    '["bumps", "cells", "ridges", "scales"]' sh -c 'printf "\377\330\377\340" > normalMaps/stray.jpg'
skip_case huge-normal-map \
    "normalMaps/huge.png: PNG: 60000x60000 pixels is above the limit of 8192 a side and 4096x4096 in all" \
    '["bumps", "cells", "ridges", "scales"]' python3 -c '
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
header = struct.pack(">IIBBBBB", 60000, 60000, 8, 0, 0, 0, 0)
with open("normalMaps/huge.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(100)))
            + chunk(b"IEND", b""))'
echo "PASS"
