#!/usr/bin/env bash
# The parameter panel under X, driven through the real window with xdotool and
# judged on what the program reports it holds: the panel sits top-left down to
# 16 pixels above the window's bottom, 684 pixels; dragging "num waves" and "wave size" stores new shape values and
# rebuilds the body; a drag of "R" moves it a step (5) for every 8 pixels, ten
# times as far with Shift held and a tenth with Alt or Ctrl; a drag that starts on the panel never moves the camera
# while one outside it does; "Add color" adds a stop and its two entries.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

start_reporting "$binary" "$out/panel.log"
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'

# A drag as a user makes it, with pauses between press, moves and release,
# and with KEY, if given, held from before the press until after the release.
drag() {  # drag X1 Y1 X2 Y2 [KEY] (screen coordinates), left button
    [ -z "${5:-}" ] || xdotool keydown "$5"
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.3
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
        sleep 0.1
    done
    sleep 0.3
    xdotool mouseup 1
    [ -z "${5:-}" ] || xdotool keyup "$5"
}

# 1. The panel: its first row at the top left, rows shown down to its bottom
# edge at 684 px (the last may be cut by it, half a row past).
read -r fx fy < <(panel_point FPS 0)
[ $((fx - wx)) -lt 30 ] && [ $((fy - wy)) -lt 60 ] || fail "the panel's first row is at $((fx - wx)),$((fy - wy))"
lowest=$(report 'max(y + h for x, y, w, h in r["panelRows"].values())')
echo "panel rows from $((fy - wy)) to ${lowest%.*} px"
[ "${lowest%.*}" -gt 650 ] && [ "${lowest%.*}" -le 694 ] || fail "the panel's rows end at $lowest px"

# 2. Shape entries: "num waves" dragged right to its maximum with Shift held
# (40 pixels, 32 waves at ten times the pace), "wave size" up.
rebuilds=$(report 'r["model"]["rebuilds"]')
wave_size=$(report 'r["values"]["wave size"]')
read -r x y < <(panel_point "num waves")
drag "$x" "$y" $((x + 40)) "$y" shift
wait_for "dragging \"num waves\" did not take it to 20" 'r["values"]["num waves"] == 20'
read -r x y < <(panel_point "wave size")
drag "$x" "$y" $((x + 50)) "$y"
wait_for "dragging \"wave size\" did not raise it from $wave_size" "r['values']['wave size'] > $wave_size + 0.05"
wait_for "the body was not rebuilt" "r['model']['rebuilds'] > $rebuilds"
echo "num waves 20, wave size $wave_size -> $(report 'r["values"]["wave size"]'), rebuilds $rebuilds -> $(report 'r["model"]["rebuilds"]')"

# "R" dragged 100 pixels, alone and with each modifier key: 62.5, 625 and
# 6.25 (shown to a tenth, as its step of 5 asks).
read -r x y < <(panel_point "R")
for pace in ":62.5" "shift:625" "alt:6.25" "ctrl:6.25"; do
    key="${pace%%:*}" change="${pace#*:}"
    wait_for "the panel still holds a widget" 'not r["panelInteracting"]'
    before=$(report 'r["values"]["R"]')
    drag "$x" "$y" $((x + 100)) "$y" "$key"
    wait_for "the drag of \"R\"${key:+ with $key} did not end with a change" \
        "not r['panelInteracting'] and r['values']['R'] != $before"
    after=$(report 'r["values"]["R"]')
    python3 -c "import sys; sys.exit(abs($after - $before - $change) > 0.1)" ||
        fail "100 pixels${key:+ with $key} took \"R\" from $before to $after, not $change further"
    echo "R dragged 100 px${key:+ with $key}: $before -> $after"
done

# 3. A drag that starts on the panel leaves the camera alone...
wait_for "the panel still holds a widget" 'not r["panelInteracting"]'
eye=$(report 'r["camera"]["eye"]')
drag $((wx + 60)) $((wy + 470)) $((wx + 700)) $((wy + 250))
wait_frames 10
[ "$(report 'r["camera"]["eye"]')" = "$eye" ] || fail "a drag starting on the panel moved the camera to $(report 'r["camera"]["eye"]')"
# ...and one outside it tumbles the view.
drag $((wx + 700)) $((wy + 600)) $((wx + 700)) $((wy + 450))
wait_for "a drag outside the panel did not move the camera" "r['camera']['eye'] != $eye"
echo "camera eye $eye, after a scene drag $(report 'r["camera"]["eye"]')"

# 4. "Add color": scroll to the bottom of the panel and press it; the new
# stop's two entries appear above the buttons.
scroll_to_bottom() {
    xdotool mousemove $((wx + 100)) $((wy + 300))
    for _ in $(seq 30); do xdotool click 5; done
    wait_frames 5
}
stops=$(report 'len(r["gradient"])')
scroll_to_bottom
scroll_up_to "Add color"
read -r x y < <(panel_point "Add color" 0.5)
xdotool mousemove "$x" "$y" click 1
wait_for "\"Add color\" did not add a stop to the $stops" "len(r['gradient']) == $stops + 1"
scroll_to_bottom
scroll_up_to "Color$stops"
wait_for "no entries for the new stop" "'Color$stops' in r['panelRows'] and 'Color$stops starts at' in r['panelRows']"
echo "gradient stops: $stops -> $(report 'len(r["gradient"])'), the new one $(report 'r["gradient"][-1]')"

quit_with_escape
echo "PASS"
