#!/usr/bin/env bash
# The grid of variations through the real program: "v" opens it; once the
# report says every thumbnail is ready, a click on the top-left cell adopts
# exactly that cell's values and gradient, and the grid gathers round them;
# one Ctrl+Z brings the look before back; Escape closes the grid and the
# program runs on; a second Escape quits.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

start_reporting "$binary" "$out/program.log"
wait_for "the panel was never drawn" '"r" in r["panelRows"]'
wait_frames 3
before=$(report 'r["values"]')
before_gradient=$(report 'r["gradient"]')

# 1. "v" opens the grid: nine cells, the centre holding the look as it is.
press_key v
wait_for "v did not open the grid" 'r["gallery"]["open"] and len(r["gallery"]["cells"]) == 9'
wait_for "the centre does not hold the current look" \
    "r['gallery']['cells'][4]['values'] == $before and r['gallery']['cells'][4]['gradient'] == $before_gradient"
wait_for "the thumbnails were not all ready" 'all(c["ready"] for c in r["gallery"]["cells"])'

# 2. A click on the top-left cell adopts its values and gradient.
cell=$(report 'r["gallery"]["cells"][0]["values"]')
cell_gradient=$(report 'r["gallery"]["cells"][0]["gradient"]')
[ "$cell" != "$before" ] || fail "the top-left cell holds the current look"
read -r x y < <(report 'r["gallery"]["cells"][0]["rect"]' | python3 -c '
import json, sys
x, y, w, h = json.load(sys.stdin)
print(int(x + w / 2 + int(sys.argv[1])), int(y + h / 2 + int(sys.argv[2])))' "$wx" "$wy")
xdotool mousemove "$x" "$y" click 1
wait_for "the click did not adopt the top-left cell's values" \
    "r['values'] == $cell and r['gradient'] == $cell_gradient"
wait_for "the grid did not gather round the adopted look" \
    "r['gallery']['open'] and r['gallery']['cells'][4]['values'] == $cell"
echo "adopted the top-left cell"

# 3. One Ctrl+Z takes the whole look back.
press_key ctrl+z
wait_for "Ctrl+Z did not bring the look before back" \
    "r['values'] == $before and r['gradient'] == $before_gradient"
echo "Ctrl+Z restored the look before"

# 4. Escape closes the grid; the program keeps running.
press_key Escape
wait_for "Escape did not close the grid" 'not r["gallery"]["open"]'
wait_frames 5
kill -0 "$APP_PID" 2> /dev/null || fail "Escape with the grid open ended the program"
[ "$(report 'r["values"]')" = "$before" ] || fail "closing the grid changed the values"
quit_with_escape "after the grid was closed"
echo "PASS"
