#!/usr/bin/env bash
# The panel collapses to its title bar and opens again by a click anywhere on
# the title bar and by the key p, judged on what the program reports; a double
# click leaves it open, as two clicks do; the arrow at the bar's left end
# toggles it once a click; a drag of the title bar moves the
# panel and leaves it open; the key c frames the
# model in what the panel leaves free: the camera keeps its view direction.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

start_reporting "$binary" "$out/panel_collapse.log"
wait_for "setup did not finish" 'r["setupFinished"] and r["frame"] >= 3 and r["panel"]["rect"][3] > 100'
open_height=$(report 'r["panel"]["rect"][3]')

# title_point FRACTION: "x y" on the title bar, FRACTION across it.
title_point() {
    report 'r["panel"]["rect"]' | python3 -c '
import json, sys
x, y, w, h = json.load(sys.stdin)
print(int(x + w * float(sys.argv[3]) + int(sys.argv[1])), int(y + 9 + int(sys.argv[2])))' \
        "$wx" "$wy" "$1"
}

# Away from the arrow at the bar's left end, on its right half.
read -r tx ty <<< "$(title_point 0.7)"
xdotool mousemove "$tx" "$ty" click 1
wait_for "a click on the title bar did not collapse the panel" \
    'r["panel"]["collapsed"] and r["panel"]["rect"][3] < 40'
read -r tx ty <<< "$(title_point 0.4)"
xdotool mousemove "$tx" "$ty" click 1
wait_for "a second click on the title bar did not open the panel" \
    "not r['panel']['collapsed'] and r['panel']['rect'][3] == $open_height"
echo "title bar click: collapsed, then open at height $open_height"

# Quick enough, the second press is a double click, which toggles the panel
# itself; slower, it is a second click: open either way.
xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 60 1
wait_frames 6
wait_for "a double click on the title bar left the panel collapsed" \
    "not r['panel']['collapsed'] and r['panel']['rect'][3] == $open_height"
echo "title bar double click: open"

# The arrow, 12 pixels in from the bar's left end.
read -r ax ay <<< "$(report 'r["panel"]["rect"]' | python3 -c '
import json, sys
x, y, w, h = json.load(sys.stdin)
print(int(x + 12 + int(sys.argv[1])), int(y + 9 + int(sys.argv[2])))' "$wx" "$wy")"
xdotool mousemove "$ax" "$ay" click 1
wait_for "a click on the arrow did not collapse the panel" 'r["panel"]["collapsed"]'
wait_frames 4
[ "$(report 'r["panel"]["collapsed"]')" = true ] || fail "a click on the arrow toggled the panel twice"
xdotool mousemove "$ax" "$ay" click 1
wait_for "a second click on the arrow did not open the panel" "not r['panel']['collapsed']"
echo "arrow: collapsed, then open"

press_key p
wait_for "p did not collapse the panel" 'r["panel"]["collapsed"] and r["panel"]["rect"][3] < 40'
press_key p
wait_for "p again did not open the panel" "not r['panel']['collapsed'] and 'r' in r['panelRows']"
echo "p: collapsed, then open"

# A drag of the title bar moves the panel; it stays open.
read -r tx ty <<< "$(title_point 0.5)"
x0=$(report 'r["panel"]["rect"][0]')
xdotool mousemove "$tx" "$ty" mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove $((tx + step * 8)) "$ty"
    sleep 0.05
done
xdotool mouseup 1
wait_for "the drag did not move the panel" "r['panel']['rect'][0] >= $x0 + 30"
wait_frames 3
[ "$(report 'r["panel"]["collapsed"]')" = false ] || fail "a drag of the title bar collapsed the panel"
echo "title bar drag: moved, still open"

direction=$(report 'r["camera"]["viewDirection"]')
press_key c
wait_for "c did not move the camera" "r['camera']['eye'] != [0, 100, 600]"
[ "$(report 'r["camera"]["viewDirection"]')" = "$direction" ] || fail "c turned the camera: $(report 'r["camera"]')"
echo "c: the camera moved to $(report 'r["camera"]["eye"]'), looking the same way"

quit_with_escape
echo "PASS"
