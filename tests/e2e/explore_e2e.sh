#!/usr/bin/env bash
# Random looks and batch settings through the real program: --random gives
# the same preset bytes for the same seed and another for another seed;
# --preset, --random and --set apply in that order, in --write-preset and in
# a session; wrong settings and seeds end with one line and exit code 2; the
# panel's "Random look" shows its seed, gives that seed's look, and is one
# undo step; with "vary colours" off the gradient stays.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"
export XDG_CONFIG_HOME="$out/config"


# value FILE LABEL: the preset FILE's value of LABEL, as JSON.
value() {
    python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))["values"][sys.argv[2]]))' "$1" "$2"
}

# 1. The same seed, the same bytes; another seed, another look.
expect_exit 0 "--random 7" "$binary" --random 7 --write-preset "$out/seven.json"
expect_exit 0 "--random 7 again" "$binary" --random 7 --write-preset "$out/seven-again.json"
cmp "$out/seven.json" "$out/seven-again.json" || fail "seed 7 gave two different presets"
env -u DISPLAY "$binary" --random 7 --write-preset - > "$out/seven-piped.json"
cmp "$out/seven.json" "$out/seven-piped.json" || fail "seed 7 to standard output differs"
expect_exit 0 "--random 8" "$binary" --random 8 --write-preset "$out/eight.json"
cmp -s "$out/seven.json" "$out/eight.json" && fail "seeds 7 and 8 gave the same preset"
expect_exit 0 "no options" "$binary" --write-preset "$out/start.json"
cmp -s "$out/seven.json" "$out/start.json" && fail "--random 7 changed nothing"

# 2. The order: the preset, then the look, then the settings.
expect_exit 0 "--preset, --random and --set" "$binary" --set r=80 --random 7 --preset bent-coral \
    --set "Distortion=0.25" --set "normal map=ridges" --write-preset "$out/combined.json"
[ "$(value "$out/combined.json" r)" = 80.0 ] || fail "--set r=80 gave r $(value "$out/combined.json" r)"
[ "$(value "$out/combined.json" Disortion)" = 0.25 ] || fail "--set Distortion gave $(value "$out/combined.json" Disortion)"
[ "$(value "$out/combined.json" "normal map")" = '"ridges"' ] || fail "--set \"normal map\" was not applied"
[ "$(value "$out/combined.json" H)" = "$(value "$out/seven.json" H)" ] || fail "H is not seed 7's"
[ "$(value "$out/combined.json" "Bend Axis")" = "[0.0, 0.0, -1.0]" ] || fail "the preset's \"Bend Axis\" did not stay"
expect_exit 0 "--export with --random" "$binary" --random 7 --set "Hair in line=10" --export "$out/look.ply"
[ -s "$out/look.ply" ] || fail "--export wrote nothing"

# 3. Settings and seeds that cannot be used.
while IFS='|' read -r what message args; do
    eval "set -- $args"
    expect_exit 2 "$what" "$binary" "$@" --write-preset "$out/refused.json"
    grep -qF -- "$message" "$out/stderr" || fail "$what: $(cat "$out/stderr")"
    [ ! -e "$out/refused.json" ] || fail "$what: a preset was written"
done << 'CASES'
an unknown label|--set "radius": no entry of the panel has this label|--set radius=70
a word for a number|--set "r": expected a number, not "big"|--set r=big
a fraction for a count|--set "num waves": expected a whole number|--set "num waves=2.5"
a colour of two numbers|--set "Diffuse": expected r,g,b, three numbers|--set Diffuse=1,0
no '='|--set "r70": expected LABEL=VALUE|--set r70
a seed below 0|is not a whole number from 0 to 2147483647|--random -1
a seed past the largest|is not a whole number from 0 to 2147483647|--random 2147483648
a seed that is no number|is not a whole number from 0 to 2147483647|--random seven
CASES
expect_exit 2 "a wrong setting for a session" "$binary" --set radius=70

# 4. A session started with --random and --set holds what --write-preset wrote.
APP_REPORT="$out/state.json"
expect_exit 0 "--random 7 --set r=80" "$binary" --random 7 --set r=80 --write-preset "$out/session-start.json"
start_program "$binary" "$out/session.log" --random 7 --set r=80
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
wx=$X
wy=$Y
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'
python3 - "$out/session-start.json" "$APP_REPORT" << 'PY' || fail "the session does not start with the values --write-preset wrote"
import json, sys
preset, report = (json.load(open(p)) for p in sys.argv[1:])
sys.exit(preset["values"] != report["values"] or preset["gradient"] != report["gradient"] or
         report["explore"]["seed"] != 7)
PY

# 5. "Random look": a new seed, shown, and exactly its look; one undo step.
xdotool mousemove $((wx + 100)) $((wy + 300))
for _ in $(seq 60); do xdotool click 5; done
wait_for "scrolling did not show the Explore group" '"Random look" in r["panelRows"] and "vary colours" in r["panelRows"]'
wait_frames 5
before=$(report 'r["values"]')
read -r x y < <(panel_point "Random look" 0.5)
xdotool mousemove "$x" "$y" click 1
wait_for "\"Random look\" changed nothing" "r['values'] != $before"
wait_frames 3
seed=$(report 'r["explore"]["seed"]')
expect_exit 0 "--random $seed" "$binary" --random "$seed" --write-preset "$out/drawn.json"
python3 - "$out/drawn.json" "$APP_REPORT" << 'PY' || fail "the panel's look is not seed $seed's"
import json, sys
preset, report = (json.load(open(p)) for p in sys.argv[1:])
sys.exit(preset["values"] != report["values"] or preset["gradient"] != report["gradient"])
PY
press_key ctrl+z
wait_for "one Ctrl+Z did not take the whole look back" "r['values'] == $before"
echo "Random look: seed $seed, undone in one step"

# 6. With "vary colours" off, a look keeps the gradient and the tint.
press_key ctrl+shift+z
wait_for "Ctrl+Shift+Z did not redo the look" "r['explore']['seed'] == $seed and r['values']['r'] != 80"
gradient=$(report 'r["gradient"]')
diffuse=$(report 'r["values"]["Diffuse"]')
shape=$(report 'r["values"]["H"]')
read -r x y < <(checkbox_point "vary colours")
xdotool mousemove "$x" "$y" click 1
wait_for "\"vary colours\" did not switch off" 'not r["explore"]["vary colours"]'
read -r x y < <(panel_point "Random look" 0.5)
xdotool mousemove "$x" "$y" click 1
wait_for "the second \"Random look\" changed nothing" "r['values']['H'] != $shape"
wait_frames 3
[ "$(report 'r["gradient"]')" = "$gradient" ] || fail "a look with \"vary colours\" off changed the gradient"
[ "$(report 'r["values"]["Diffuse"]')" = "$diffuse" ] || fail "a look with \"vary colours\" off changed \"Diffuse\""
quit_with_escape
echo "PASS"
