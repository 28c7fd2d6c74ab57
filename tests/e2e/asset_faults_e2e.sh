#!/usr/bin/env bash
# Broken installations: the program is copied beside a copy of the assets with
# one fault. Setup reports the fault in one message on standard error and
# stops early (no panel), the frames keep running, and Escape still quits.
# What the program did is read from its state report.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
assets="$2"
out="${3:-$(mktemp -d)}"
mkdir -p "$out"
trap stop_program EXIT
require_display

# run_case NAME EXPECTED_PREFIX MUTATION...: lays out $out/NAME/{app/thalorin,
# assets}, applies the mutation inside the assets copy, runs the program.
run_case() {
    local name="$1" expected="$2"
    shift 2
    local root="$out/$name"
    rm -rf "$root"
    mkdir -p "$root/app"
    cp "$binary" "$root/app/thalorin"
    cp -rL "$assets" "$root/assets"
    (cd "$root/assets" && "$@")

    APP_REPORT="$root/state.json"
    start_program "$root/app/thalorin" "$root/stderr.log"
    wait_for "$name: the frames stopped" 'r["frame"] >= 20'
    kill -0 "$APP_PID" 2> /dev/null || fail "$name: the program died"
    [ "$(report 'r["setupFinished"] or bool(r.get("panelRows"))')" = false ] ||
        fail "$name: setup finished or the panel shows in spite of the fault"

    quit_with_escape "$name"

    local reports
    reports=$(grep -c "^Could not load and compile resource:" "$root/stderr.log" || true)
    [ "$reports" = 1 ] || fail "$name: expected one report, got $reports: $(cat "$root/stderr.log")"
    grep -q "^Could not load and compile resource:$expected" "$root/stderr.log" ||
        fail "$name: report does not start with '$expected': $(head -n 3 "$root/stderr.log")"
    echo "$name: $(head -n 1 "$root/stderr.log")"
}

run_case missing-shader "shaders/blur_frag.glsl$" rm shaders/blur_frag.glsl
run_case missing-pair "shaders/sss_frag.glsl$" rm shaders/sss_frag.glsl shaders/sss_vert.glsl
run_case broken-fragment "FRAGMENT: " sh -c 'echo "void main() { this is not glsl }" > shaders/phong_frag.glsl'
run_case broken-vertex "VERTEX: " sh -c 'echo "void main() { gl_Position = nope; }" > shaders/ssao_vert.glsl'
run_case missing-normal-maps "texture directory not found: normalMaps/" rm -r normalMaps
run_case broken-image "" sh -c 'head -c 100 noise/random.png > noise/cut.png && mv noise/cut.png noise/random.png'
echo "PASS"
