#!/usr/bin/env bash
# Clips from the command line. An MP4, a WebM and a GIF of N frames at F
# frames a second, read back by ffprobe: the codec, the size (H.264's odd sides
# padded to even, said in one line), exactly N frames and N / F seconds; the
# MP4's index ahead of its data. Frame k of the MP4, decoded, matches the PNG
# still rendered for the same time and size. Bad requests are refused with one
# line, exit code 2 and no file; a clip ended by SIGTERM leaves no file behind
# and an older file of its name as it was.
#   clips_e2e.sh PROGRAM NO_ENCODERS_LIBRARY OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
no_encoders="$2"
begin_e2e "${3:-}"
mkdir -p "$out/files"
files="$out/files"
for tool in ffprobe ffmpeg compare; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done

# 1. The three containers. At 30 frames a second from 1 s, every frame falls
# on a tick of the program's 1/60 s clock, as a still at the same time does.
frames=9
fps=30
for clip in "mp4 h264 322x242" "webm vp9 321x241" "gif gif 321x241"; do
    read -r ext codec size <<< "$clip"
    expect_clean_exit 0 "--render clip.$ext" "$binary" --render "$files/clip.$ext" \
        --frames "$frames" --fps "$fps" --time 1 --size 321x241
    grep -q "^frame $frames of $frames, " "$out/stderr" || fail "clip.$ext: no progress: $(cat "$out/stderr")"
    if [ "$ext" = mp4 ]; then
        grep -qx "thalorin: $files/clip.mp4 is 322x242: H.264 needs even sides, so the last column and row are drawn twice" \
            "$out/stderr" || fail "clip.mp4: no word of the padding: $(cat "$out/stderr")"
    else
        grep -q "even sides" "$out/stderr" && fail "clip.$ext: padded: $(cat "$out/stderr")"
    fi
    ffprobe -v error -count_frames -select_streams v:0 -of json \
        -show_entries stream=codec_name,width,height,pix_fmt,nb_read_frames:format=duration \
        "$files/clip.$ext" > "$out/probe-$ext.json"
    # GIF delays are whole hundredths of a second and WebM times whole
    # milliseconds: 9 frames at 1/30 s still end at 0.3 s, each rounded time
    # being the tick's own.
    python3 - "$out/probe-$ext.json" "$codec" "$size" "$frames" "$fps" << 'PY' || fail "clip.$ext: $(cat "$out/probe-$ext.json")"
import json, sys
probe = json.load(open(sys.argv[1]))
codec, size, frames, fps = sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
stream = probe["streams"][0]
got = (stream["codec_name"], "%dx%d" % (stream["width"], stream["height"]), int(stream["nb_read_frames"]))
print("ffprobe:", got, stream.get("pix_fmt"), probe["format"]["duration"], "s")
assert got == (codec, size, frames), got
assert abs(float(probe["format"]["duration"]) - frames / fps) < 1e-6, probe["format"]["duration"]
assert codec == "gif" or stream["pix_fmt"] == "yuv420p", stream["pix_fmt"]
PY
done

# The MP4's boxes: the index (moov) before the frames (mdat).
python3 - "$files/clip.mp4" << 'PY' || fail "clip.mp4 does not start with its index"
import struct, sys
data = open(sys.argv[1], "rb").read()
boxes, at = [], 0
while at + 8 <= len(data):
    size, kind = struct.unpack(">I4s", data[at:at + 8])
    boxes.append(kind.decode())
    at += size if size >= 8 else len(data)
print("MP4 boxes:", boxes)
assert boxes.index("moov") < boxes.index("mdat"), boxes
PY

# 2. Frame 6 of the MP4 is the still at 1 + 6/30 s, to within what H.264 at
# yuv420p loses (at least 35 dB; most of the loss is the halved colour
# resolution on tentacles a few pixels wide). Frame 0 of the same clip, 0.2 s
# earlier, matches it less well: the frames are in their order.
expect_clean_exit 0 "--render the still at 1.2 s" "$binary" --render "$files/still.png" --time 1.2 --size 321x241
for k in 0 6; do
    ffmpeg -v error -y -i "$files/clip.mp4" -vf "select=eq(n\\,$k),crop=321:241:0:0" -frames:v 1 \
        "$out/frame-$k.png"
done
psnr() { compare -metric PSNR "$files/still.png" "$1" null: 2>&1 || true; }
psnr6=$(psnr "$out/frame-6.png")
psnr0=$(psnr "$out/frame-0.png")
echo "PSNR of MP4 frame 6: $psnr6 dB; of frame 0: $psnr0 dB"
python3 -c 'import sys; sys.exit(not (float(sys.argv[1]) >= 35 and float(sys.argv[2]) < float(sys.argv[1])))' \
    "$psnr6" "$psnr0" || fail "MP4 frame 6 against the still: $psnr6 dB (frame 0: $psnr0 dB)"
rm "$files"/clip.* "$files/still.png"

# 3. Bad requests.
expect_clean_exit 2 "an unknown extension" "$binary" --render "$files/clip.avi" --frames 3
expect_clean_exit 2 "a clip without --frames" "$binary" --render "$files/clip.mp4"
expect_clean_exit 2 "a clip of no frames" "$binary" --render "$files/clip.webm" --frames 0
expect_clean_exit 2 "a rate that is no number" "$binary" --render "$files/clip.mp4" --frames 3 --fps fast
expect_clean_exit 2 "a GIF faster than its hundredths" "$binary" --render "$files/clip.gif" --frames 3 --fps 60
grep -q "a GIF keeps at most 50 frames a second" "$out/stderr" || fail "the GIF's rate: $(cat "$out/stderr")"
expect_clean_exit 2 "a size of no pixels" "$binary" --render "$files/clip.mp4" --frames 3 --size 0x10
expect_clean_exit 2 "a missing folder" "$binary" --render "$files/no/such/clip.mp4" --frames 3
# Preloading into a sanitized program needs the sanitizer's leave.
for ext in mp4 webm gif; do
    expect_clean_exit 2 "a libavcodec without encoders (.$ext)" env LD_PRELOAD="$no_encoders" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$binary" --render "$files/clip.$ext" --frames 3
    grep -q "has no .* encoder" "$out/stderr" || fail "a missing encoder: $(cat "$out/stderr")"
done

# 4. Ended half way: the clip's temporary file goes, the older clip stays.
echo "an older clip" > "$files/long.webm"
"$binary" --render "$files/long.webm" --frames 3000 --size 64x48 > "$out/long.log" 2>&1 &
pid=$!
for _ in $(seq 600); do
    grep -q "^frame [0-9]* of 3000" "$out/long.log" && break
    kill -0 "$pid" 2> /dev/null || fail "the long clip ended early: $(cat "$out/long.log")"
    sleep 0.1
done
ls -A "$files" | grep -q "^\.thalorin-$pid-" || fail "no temporary file while the clip is made: $(ls -A "$files")"
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
[ "$code" = 143 ] || fail "SIGTERM: exit code $code: $(cat "$out/long.log")"
[ "$(ls -A "$files")" = long.webm ] || fail "SIGTERM left: $(ls -A "$files")"
[ "$(cat "$files/long.webm")" = "an older clip" ] || fail "SIGTERM changed the older clip"
echo "SIGTERM half way: no file left behind, the older one as it was"
echo "clips: all checks passed"
