#!/usr/bin/env bash
# Escape over the panel's lists and pickers, through the real window: with the
# "preset" chooser or a colour stop's picker open, Escape closes it and the
# program keeps running; the next Escape, with nothing open, quits.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"
export XDG_CONFIG_HOME="$out/config"

start_reporting "$binary" "$out/popups.log"
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'
xdotool mousemove $((wx + 100)) $((wy + 300))
for _ in $(seq 40); do xdotool click 5; done
# The groups below may have scrolled it past the bottom: up, once the turns are taken.
wait_frames 5
scroll_up_to "preset"
wait_for "scrolling did not show \"preset\"" '"preset" in r["panelRows"]'
wait_frames 5
# The last colour stop's row (stops count from Color0), which the groups below
# it may have scrolled away.
stop="Color$(report 'len(r["gradient"]) - 1')"

for row in preset "$stop"; do
    if [ "$(report "'$row' in r['panelRows']")" != true ]; then
        xdotool mousemove $((wx + 100)) $((wy + 300))
        scroll_up_to "$row"
    fi
    read -r x y < <(panel_point "$row")
    xdotool mousemove "$x" "$y" click 1
    wait_for "clicking \"$row\" opened nothing" 'r["panelPopupOpen"]'
    press_key Escape
    wait_for "Escape did not close what \"$row\" opened" 'not r["panelPopupOpen"]'
    wait_frames 5
    kill -0 "$APP_PID" 2> /dev/null || fail "Escape on the open \"$row\" ended the program"
    echo "$row: opened, closed by Escape, still running"
done

quit_with_escape "Escape with nothing open"
echo "PASS"
