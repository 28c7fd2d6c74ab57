#!/usr/bin/env bash
# The camera by wheel and Home, judged on the camera the program reports: each
# wheel notch over the scene dollies as a 50 px right drag does (the distance
# to the centre of interest e^-0.1 times as far per notch up, e^0.1 per notch
# down, from the start view's 600), within the drag's 15 to 900; notches over
# the panel leave the camera alone; Home returns to the start view after a
# wheel turn and after an orbiting drag.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

start_reporting "$binary" "$out/camera.log"
wait_for "setup did not finish" 'r["setupFinished"] and r["frame"] >= 3'

coi() {
    report 'r["camera"]["centerOfInterest"]'
}
# near EXPECTED: the distance is EXPECTED within rounding.
near() {
    echo "abs(r['camera']['centerOfInterest'] - $1) < 0.01"
}
start_view="r['camera']['eye'] == [0, 100, 600] and $(near 600)"
wait_for "the start view is not eye (0, 100, 600) at 600" "$start_view"

# Over the scene, right of the model and clear of the panel.
xdotool mousemove $((wx + 700)) $((wy + 300))
xdotool click --repeat 3 --delay 30 4
wait_for "three notches up did not dolly in to 600 e^-0.3 (now $(coi))" "$(near 444.4909)"
xdotool click --repeat 5 --delay 30 5
wait_for "five notches down did not dolly out to 600 e^0.2 (now $(coi))" "$(near 732.8418)"
xdotool click --repeat 40 --delay 10 5
wait_for "forty notches down did not stop at 900 (now $(coi))" "$(near 900)"
xdotool click --repeat 60 --delay 10 4
wait_for "sixty notches up did not stop at 15 (now $(coi))" "$(near 15)"
eye=$(report 'r["camera"]["eye"]')
echo "wheel: 444.49, 732.84, held at 900 and at 15"

# Over the panel the notches are the panel's.
read -r px py <<< "$(panel_point r 0.3)"
xdotool mousemove "$px" "$py"
xdotool click --repeat 5 --delay 30 5
wait_frames 5
[ "$(report 'r["camera"]["eye"]')" = "$eye" ] || fail "a wheel over the panel moved the camera to $(report 'r["camera"]')"

press_key Home
wait_for "Home did not return to the start view" "$start_view"

# An orbit, then Home.
xdotool mousemove $((wx + 600)) $((wy + 200)) mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((wx + 600 + step * 20)) $((wy + 200 + step * 5))
    sleep 0.05
done
xdotool mouseup 1
wait_for "the drag did not turn the view" "r['camera']['eye'] != [0, 100, 600]"
press_key Home
wait_for "Home after an orbit did not return to the start view" \
    "$start_view and r['camera']['viewDirection'] == [0, 0, -1]"
echo "Home: back to eye (0, 100, 600) looking along -z"

quit_with_escape
echo "PASS"
