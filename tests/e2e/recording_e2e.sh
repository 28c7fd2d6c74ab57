#!/usr/bin/env bash
# Recording the real program's window with the key r. A recording with a
# ball thrown: the two files share a new name in the pictures folder, the
# video is H.264 with as many frames as the state report counted, the
# animation passes the glTF validator and holds one animation, and a line
# names both files. A second recording ended by Escape: both files are there
# when the program has ended, the video again with the report's frame count.
# The frame counts are compared with the report's, never with a figure a
# slow machine changes.
#   recording_e2e.sh PROGRAM VALIDATOR_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
validator="$2"
begin_e2e "${3:-}"
for tool in ffprobe assimp; do
    command -v "$tool" > /dev/null || fail "$tool is not installed"
done

export XDG_PICTURES_DIR="$out/pictures"
saved="$XDG_PICTURES_DIR/Thalorin"

# video_frames FILE: the codec and the number of frames a decoder reads.
video_frames() {
    ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=codec_name,nb_read_frames -of csv=p=0 "$1"
}

# check_recording MP4 GLB: both there, sharing a name; the video's frames are
# the report's; the animation is valid and holds one animation.
check_recording() {
    local mp4="$1" glb="$2" frames
    [ -f "$mp4" ] && [ -f "$glb" ] || fail "missing files: $(ls -A "$saved")"
    [ "${mp4%.mp4}" = "${glb%.glb}" ] || fail "the files' names differ: $mp4 $glb"
    frames=$(report 'r["recording"]["frames"]')
    [ "$frames" -gt 0 ] || fail "the report counted no frames"
    [ "$(video_frames "$mp4")" = "h264,$frames" ] ||
        fail "the video holds $(video_frames "$mp4"), the report $frames frames"
    "$here/../io/validate-gltf.sh" --validator "$validator" "$glb"
    timeout 10 assimp info "$glb" > "$out/assimp.txt" 2>&1 ||
        fail "assimp info could not read the animation: $(tail -n 3 "$out/assimp.txt")"
    grep -Eq "^Animations: +1$" "$out/assimp.txt" ||
        fail "assimp info: $(grep -i 'animations' "$out/assimp.txt")"
    echo "$(basename "$mp4"): h264, $frames frames as reported; $(basename "$glb"): valid, 1 animation"
}

# 1. r, frames, the ball, r again.
start_reporting "$binary" "$out/recording.log"
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'
press_key r
wait_for "r did not start a recording" 'r["recording"]["active"] and r["recording"]["frames"] >= 10'
press_key space
wait_for "the ball was not thrown" 'r["ball"]["throws"] == 1'
frames=$(report 'r["recording"]["frames"]')
wait_for "the recording stopped taking frames" "r['recording']['frames'] >= $frames + 10"
press_key r
wait_for "r did not end the recording and write its files" \
    'not r["recording"]["active"] and len(r["recording"]["filesWritten"]) == 2'
mp4=$(report 'r["recording"]["filesWritten"][0]' | tr -d '"')
glb=$(report 'r["recording"]["filesWritten"][1]' | tr -d '"')
[ "$(dirname "$mp4")" = "$saved" ] || fail "the video went to $mp4"
check_recording "$mp4" "$glb"
grep -q "^Saved recording $mp4 and $glb (" "$APP_LOG" || fail "no line names both files: $(cat "$APP_LOG")"

# 2. r, then Escape while recording: the program writes both before it ends.
press_key r
wait_for "r did not start the second recording" 'r["recording"]["active"] and r["recording"]["frames"] >= 5'
quit_with_escape "Escape while recording"
# The report's last record comes once the files are written.
[ "$(report 'len(r["recording"]["filesWritten"])')" = 4 ] ||
    fail "after Escape the report holds: $(report 'r["recording"]')"
check_recording "$(report 'r["recording"]["filesWritten"][2]' | tr -d '"')" \
    "$(report 'r["recording"]["filesWritten"][3]' | tr -d '"')"
[ "$(ls -A "$saved" | wc -l)" = 4 ] || fail "the folder holds: $(ls -A "$saved")"
echo "PASS"
