#!/usr/bin/env bash
# Input on a slow machine: every frame of the real program takes half a second
# more (THALORIN_TEST_FRAME_DELAY_MS), and each gesture reaches it in one burst
# from xdotool, so that its press, moves and release all land between two
# frames. The panel still sees them in order: a drag drags the field, a click
# toggles a checkbox or presses a button, and a drag outside the panel turns
# the camera.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

export THALORIN_TEST_FRAME_DELAY_MS=500
start_reporting "$binary" "$out/slow.log"
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'
wait_frames 2

# A drag of "num waves" to the right, all of it at once: 260 pixels, as a
# drag crosses no range in less than 250.
read -r x y < <(panel_point "num waves")
xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x + 90)) "$y" mousemove $((x + 180)) "$y" \
    mousemove $((x + 260)) "$y" mouseup 1
wait_for "a drag between two frames was lost" 'r["values"]["num waves"] == 20'
wait_for "the panel still holds the field" 'not r["panelInteracting"]'
echo "num waves: 20"

# A click on a checkbox, which sits at the left end of its value cell.
cylindrical=$(report 'r["values"]["hair cylindrical"]')
read -r x y < <(checkbox_point "hair cylindrical")
xdotool mousemove "$x" "$y" click 1
wait_for "a click between two frames did not toggle \"hair cylindrical\"" \
    "r['values']['hair cylindrical'] != $cylindrical"
echo "hair cylindrical: $cylindrical -> $(report 'r["values"]["hair cylindrical"]')"

# A click on a button.
stops=$(report 'len(r["gradient"])')
xdotool mousemove $((wx + 100)) $((wy + 300))
xdotool click --repeat 30 --delay 1 5
wait_for "scrolling between two frames did not reach the groups at the bottom" \
    '"Screenshot" in r["panelRows"]'
scroll_up_to "Add color"
wait_frames 2
read -r x y < <(panel_point "Add color" 0.5)
xdotool mousemove "$x" "$y" click 1
wait_for "a click between two frames did not press \"Add color\"" "len(r['gradient']) == $stops + 1"
echo "gradient stops: $stops -> $((stops + 1))"

# A drag of the scene.
eye=$(report 'r["camera"]["eye"]')
xdotool mousemove $((wx + 700)) $((wy + 600)) mousedown 1 mousemove $((wx + 700)) $((wy + 550)) \
    mousemove $((wx + 700)) $((wy + 450)) mouseup 1
wait_for "a scene drag between two frames did not move the camera" "r['camera']['eye'] != $eye"

quit_with_escape
echo "PASS"
