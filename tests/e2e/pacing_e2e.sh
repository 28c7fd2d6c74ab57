#!/usr/bin/env bash
# The framework under X, with a minimal application: an 875 x 700 window
# appears showing the clear colour, the paced loop never runs above its 60
# frames a second and waits between frames, and Escape ends the process with
# exit code 0. The loop's figures come from its own report, so a slow or busy
# machine cannot fail the test: it can only make the loop wait less.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"

import -window root "$out/before.png"
APP_REPORT="$out/pacing.json"
rm -f "$APP_REPORT"
PACING_PROBE_REPORT="$APP_REPORT" start_program "$binary" "$out/launch.log"

eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
[ "$WIDTH" = 875 ] && [ "$HEIGHT" = 700 ] || fail "window is ${WIDTH}x${HEIGHT}, expected 875x700"

sleep 1
import -window root "$out/launch.png"
for point in "$((X + 10)) $((Y + 10))" "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))" "$((X + WIDTH - 10)) $((Y + HEIGHT - 10))"; do
    rgb=$(pixel_at "$out/launch.png" $point)
    [ "$rgb" = "0,0,0" ] || fail "pixel at $point is $rgb, expected the clear colour 0,0,0"
done
# The test command's X server has a white desktop (-wr): the window must have
# covered it. Under a black desktop this part proves nothing and is skipped.
desktop=$(pixel_at "$out/before.png" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))
if [ "$desktop" != "0,0,0" ]; then
    outside=$(pixel_at "$out/launch.png" $((X - 5)) $((Y - 5)))
    [ "$outside" = "$desktop" ] || fail "desktop beside the window is $outside, expected $desktop"
else
    echo "note: black desktop, cannot tell the window's clear colour from it"
fi

# Pacing, from the loop's own report: a second to settle, then three more.
wait_for "the probe reports no frames" 'r["frame"] > 0 and r["seconds"] >= r["scheduleStart"] + 1'
first=$(report 'r')
since=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["seconds"])' "$first")
wait_for "the loop's clock stood still" "r['seconds'] >= $since + 3"
last=$(report 'r')
python3 - "$first" "$last" <<'PY' || fail "the loop is not paced"
import json, sys
a, b = (json.loads(x) for x in sys.argv[1:3])
frames = b["frame"] - a["frame"]
seconds = b["seconds"] - a["seconds"]
waits = b["waits"] - a["waits"]
waited = b["secondsWaited"] - a["secondsWaited"]
print(f"{frames} frames in {seconds:.2f} s; waited {waits} times, {waited:.2f} s in all")
ok = True
# Frame n begins no earlier than (n - 1) / 60 s after the schedule's start:
# the loop may fall behind on a busy machine and catch up, but never runs
# ahead of it.
allowed = 60 * (b["seconds"] - b["scheduleStart"]) + 1e-3
if b["frame"] - 1 > allowed:
    print(f"FAIL: frame {b['frame']} began {b['seconds'] - b['scheduleStart']:.4f} s after the "
          "schedule's start, ahead of 60 frames a second")
    ok = False
# A frame that ends early waits out the rest of its period in the loop's
# wait, not in a spin: a loop that never waits shows none. How many frames end
# early depends on the machine and its load, so one wait is enough.
if waits < 1 or waited <= 0:
    print(f"FAIL: the loop never waited in {frames} frames")
    ok = False
sys.exit(0 if ok else 1)
PY

quit_with_escape
echo "exited with 0 after Escape"
echo "PASS"
