#!/usr/bin/env bash
# Seamless loops of clips. A sequence of 1 s at 10 frames a second from 1 s,
# at 160x128, with --loop 0.5, against the plain sequence with one frame more:
# from 0.5 s on the looped frames are the plain ones byte for byte (the second
# run of the simulation steps as the first), and the looped first frame is the
# plain eleventh, the one after the looped last. So the last frame leads into
# the first as one frame into the next, where the plain sequence jumps back.
# A looped GIF holds its frames.
#   loop_e2e.sh PROGRAM OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"
files="$out/files"
mkdir -p "$files"
for tool in compare ffprobe; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done

frames=10
"$binary" --render "$files/plain-%02d.png" --frames $((frames + 1)) --fps 10 --time 1 \
    --size 160x128 > "$out/plain.out" 2> "$out/plain.err" || fail "plain: $(cat "$out/plain.err")"
"$binary" --render "$files/loop-%02d.png" --frames "$frames" --fps 10 --time 1 \
    --size 160x128 --loop 0.5 > "$out/loop.out" 2> "$out/loop.err" || fail "loop: $(cat "$out/loop.err")"
[ -e "$files/loop-11.png" ] && fail "the loop wrote more frames than asked for"

# 1. 0.5 s at 10 a second blend frames 1 to 5; 6 to 10 are the simulation's.
for k in 06 07 08 09 10; do
    cmp -s "$files/plain-$k.png" "$files/loop-$k.png" || fail "looped frame $k is not the plain one"
done
cmp -s "$files/plain-11.png" "$files/loop-01.png" ||
    fail "the looped first frame is not the one after the last"
cmp -s "$files/plain-01.png" "$files/loop-01.png" && fail "the looped first frame is the plain one"

# 2. The mean difference of two frames, 0 to 1 (ImageMagick's MAE, normalised).
mae() {
    compare -metric MAE "$1" "$2" null: 2>&1 | sed -E 's/.*\(([0-9.e+-]+)\).*/\1/' || true
}
# The seam against the steps between neighbours, as a viewer sees it.
steps=()
for k in $(seq 1 $((frames - 1))); do
    steps+=("$(mae "$files/plain-$(printf %02d "$k").png" "$files/plain-$(printf %02d $((k + 1))).png")")
done
loop_seam=$(mae "$files/loop-$frames.png" "$files/loop-01.png")
plain_seam=$(mae "$files/plain-$frames.png" "$files/plain-01.png")
echo "steps between plain frames: ${steps[*]}; seam looped $loop_seam, plain $plain_seam"
# Bound: the step from the last frame round to the first at most twice the
# largest step between neighbours; the plain sequence's seam is past it.
python3 - "$loop_seam" "$plain_seam" "${steps[@]}" << 'PY' || fail "the loop's seam is no ordinary step"
import sys
loop_seam, plain_seam, steps = float(sys.argv[1]), float(sys.argv[2]), [float(s) for s in sys.argv[3:]]
bound = 2 * max(steps)
print("bound", bound)
assert max(steps) > 0, steps
assert loop_seam <= bound, (loop_seam, bound)
assert plain_seam > bound, (plain_seam, bound)
PY

# 3. A looped GIF: every frame, each at its time.
"$binary" --render "$files/loop.gif" --frames "$frames" --fps 10 --time 1 --size 160x128 \
    --loop 0.5 > "$out/gif.out" 2> "$out/gif.err" || fail "loop.gif: $(cat "$out/gif.err")"
got=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
    -of csv=p=0 "$files/loop.gif")
[ "$got" = "$frames" ] || fail "loop.gif holds $got frames"
echo "PASS"
