#!/usr/bin/env bash
# Typing on a slow machine: every frame of the real program takes 700 ms more
# (THALORIN_TEST_FRAME_DELAY_MS), and a double-click on a value field, "35"
# and Return reach it in one burst from xdotool, all between two frames. The
# field takes the digits in order: "r" keeps 35, "middle R H" 0.35 typed
# after a blank, which never reaches the application (Space throws the ball).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

export THALORIN_TEST_FRAME_DELAY_MS=700
start_reporting "$binary" "$out/typing.log"
wait_for "the panel was never drawn" '"r" in r["panelRows"]'
wait_frames 2

# type_fast NAME TEXT: double-click NAME's value, type TEXT and Return at once.
type_fast() {
    read -r x y < <(panel_point "$1")
    xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1 type --delay 30 "$2"
    xdotool key Return
}

type_fast r 35
wait_for "\"35\" typed fast into \"r\" did not make 35 (r is $(report 'r["values"]["r"]'))" \
    'r["values"]["r"] == 35 and not r["panelInteracting"]'
echo "r: 35"
type_fast "middle R H" " 0.35"
wait_for "\" 0.35\" typed fast into \"middle R H\" did not make 0.35 (it is $(report 'r["values"]["middle R H"]'))" \
    'abs(r["values"]["middle R H"] - 0.35) < 1e-6 and not r["panelInteracting"]'
[ "$(report 'r["ball"]["throws"]')" = 0 ] || fail "a blank typed into the field threw the ball"
echo "middle R H: 0.35"

quit_with_escape
echo "PASS"
