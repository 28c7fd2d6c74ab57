#!/usr/bin/env bash
# The real program under X: the first frames show the background gradient, the
# floor and the shaded anemone from the start view (pixels only where nothing
# moves); then, judged on what the program reports it holds: the tentacles
# sway, Space throws the ball into them, a drag turns the view, f toggles full
# screen and back to 875 x 700; Escape quits with exit code 0 within a second.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

start_reporting "$binary" "$out/scene.log"
[ "$WIDTH" = 875 ] && [ "$HEIGHT" = 700 ] || fail "window is ${WIDTH}x${HEIGHT}, expected 875x700"

# Let setup finish and a few frames pass (shaders compile on the CPU here).
wait_for "setup did not finish" 'r["setupFinished"] and r["frame"] >= 10'
import -window root "$out/first.png"
brightness() {
    local rgb
    rgb=$(pixel_at "$1" "$2" "$3")
    IFS=, read -r r g b <<< "$rgb"
    echo $((r + g + b))
}
# Right of the model, clear of the panel: the backdrop darkens towards the top.
top=$(brightness "$out/first.png" $((wx + 800)) $((wy + 20)))
lower=$(brightness "$out/first.png" $((wx + 800)) $((wy + 330)))
[ "$top" -lt "$lower" ] || fail "backdrop not darker at the top ($top vs $lower)"
[ "$top" -gt 0 ] || fail "backdrop is black at the top"
# The floor slab: bronze, red over green over blue.
IFS=, read -r fr fg fb <<< "$(pixel_at "$out/first.png" $((wx + 800)) $((wy + 650)))"
[ "$fr" -gt "$fg" ] && [ "$fg" -gt "$fb" ] || fail "floor is $fr,$fg,$fb, expected bronze"
# The body in the middle: shaded, so not one flat colour.
convert "$out/first.png" -crop "120x160+$((wx + 380))+$((wy + 260))" "$out/body.png"
spread=$(convert "$out/body.png" -colorspace Gray -format '%[fx:int(255*standard_deviation)]' info:)
[ "$spread" -ge 4 ] || fail "body region is flat (standard deviation $spread)"

# The tentacles sway in the current: some tip leaves its resting place.
wait_for "the tentacles did not move" 'r["model"]["largestTipTravel"] > 5'
echo "tentacle tips moved up to $(report 'r["model"]["largestTipTravel"]') from rest"

# Space throws the ball into the tentacles.
press_key space
wait_for "Space did not throw the ball" 'r["ball"]["throws"] == 1'
wait_for "the thrown ball never touched the tentacles" 'r["ball"]["framesTouchingTentaclesSinceThrow"] > 0'
echo "the thrown ball touched the tentacles in $(report 'r["ball"]["framesTouchingTentaclesSinceThrow"]') frames"

# A left drag outside the panel turns the view.
eye=$(report 'r["camera"]["eye"]')
xdotool mousemove $((wx + 600)) $((wy + 200)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((wx + 600 + step * 15)) $((wy + 200))
    sleep 0.05
done
xdotool mouseup 1
wait_for "the drag did not turn the view" "r['camera']['eye'] != $eye"

# f: full screen, then back to the windowed size.
screen=$(xdpyinfo | awk '/dimensions:/ { sub("x", ", ", $2); print "[" $2 "]" }')
press_key f
wait_for "f did not enter full screen" "r['window']['fullScreen'] and r['window']['size'] == $screen"
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
[ "[$WIDTH, $HEIGHT]" = "$screen" ] || fail "the full-screen window is ${WIDTH}x${HEIGHT}, the screen $screen"
press_key f
wait_for "f again did not leave full screen" 'not r["window"]["fullScreen"] and r["window"]["size"] == [875, 700]'
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
[ "$WIDTH" = 875 ] && [ "$HEIGHT" = 700 ] || fail "after f twice the window is ${WIDTH}x${HEIGHT}"

quit_with_escape
echo "PASS"
