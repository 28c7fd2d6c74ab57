#!/usr/bin/env bash
# The panel tells its limits, judged on what the program reports and says.
# With tentacle contacts off, hovering "Hair in line" shows its help line and,
# as its max, the
# most tentacles a line the model builds on four lines, 389 (389 + 260 + 195
# + 156 = 1000 tentacles); 160 typed into it makes 160 + 107 + 80 + 64 = 411
# tentacles, past 400, and the notice says frames get slow; "2000" typed into
# "num waves" is held to its max, 20, and the notice says so; so is
# 4294967303, past the int32 range, which the notice quotes as typed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

printf '{"format": "thalorin-preset", "values": {"tentacle contacts": false}}' > "$out/apart.json"
start_reporting "$binary" "$out/limits.log" --preset "$out/apart.json"
wait_for "the panel was never drawn" '"Hair in line" in r["panelRows"] and not r["values"]["tentacle contacts"]'

read -r x y < <(panel_point "Hair in line" 0.3)
xdotool mousemove "$x" "$y"
wait_for "hovering \"Hair in line\" did not show 0 ... 389 and its help" \
    "r['panelHover'].split('\n') == ['Hair in line', '0 ... 389, step 1', 'Tentacles on the outer line of the dome; each line further in holds fewer.']"

# type_into NAME TEXT: a click opens the field for typing; Return takes it.
type_into() {
    read -r x y < <(panel_point "$1")
    xdotool mousemove "$x" "$y" click 1
    wait_for "a click did not open \"$1\" for typing" 'r["panelInteracting"]'
    xdotool key ctrl+a
    xdotool type --delay 50 "$2"
    xdotool key Return
}
# said LINE: waits for LINE on standard error, where every notice goes too.
said() {
    for _ in $(seq 300); do
        grep -qF "$1" "$out/limits.log" && return 0
        sleep 0.2
    done
    fail "no \"$1\" in: $(cat "$out/limits.log")"
}

type_into "Hair in line" 160
wait_for "\"Hair in line\" did not take 160" 'r["values"]["Hair in line"] == 160 and r["model"]["tentacles"] == 411'
said "Slow frames: 411 tentacles; past 400 each frame takes several times as long"

type_into "num waves" 2000
wait_for "\"num waves\" was not held to 20" 'r["values"]["num waves"] == 20'
said "Held within the panel's limits: num waves 2000 to 20"
# Past the int32 range: held, not wrapped to 7, and quoted as typed.
type_into "num waves" 4294967303
said "Held within the panel's limits: num waves 4294967303 to 20"
wait_for "\"num waves\" was not held to 20" 'r["values"]["num waves"] == 20'
grep -E "^(Held within the panel|Slow frames)" "$out/limits.log"

quit_with_escape
echo "PASS"
