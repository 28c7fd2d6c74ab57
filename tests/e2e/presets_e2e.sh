#!/usr/bin/env bash
# Keeping work, through the real program: the command line (--help, --version,
# --write-preset without a window, usage errors and bad presets with exit code
# 2; a preset nested too deep, a FIFO, a device, a link, the standard
# streams); a preset saved through the panel's "Presets" group, whose name
# typed into the "name" field triggers no shortcut; a restart with --preset
# and the saved preset's name that finds the saved values; the values at exit
# kept as "last session" only when they changed; and a field drag taken back
# with Ctrl+Z and redone.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
begin_e2e "${2:-}"
export XDG_CONFIG_HOME="$out/config"


# 1. The command line.
expect_exit 0 "--help" "$binary" --help
grep -q -- "--preset" "$out/stdout" && grep -q -- "--write-preset" "$out/stdout" || fail "--help does not list the options"
expect_exit 0 "--version" "$binary" --version
grep -Eq "^thalorin [0-9]+\.[0-9]+\.[0-9]+$" "$out/stdout" || fail "--version printed $(cat "$out/stdout")"
expect_exit 2 "an unknown option" "$binary" --no-such-option
expect_exit 2 "a missing argument" "$binary" --preset
expect_exit 2 "a missing preset" "$binary" --preset "$out/none.json"
expect_exit 2 "a preset name nothing lists" "$binary" --preset no-such-look
grep -q "no-such-look: no such file, and no preset of that name" "$out/stderr" || fail "the unknown name: $(cat "$out/stderr")"
expect_exit 0 "a bundled preset by its name" "$binary" --preset lush-crown --write-preset "$out/by-name.json"
expect_exit 0 "a bundled preset by its path" "$binary" --preset "$here/../../assets/presets/lush-crown.json" \
    --write-preset "$out/by-path.json"
cmp -s "$out/by-name.json" "$out/by-path.json" || fail "--preset lush-crown is not the bundled lush-crown"
printf '{"format": "thalorin-preset",\n "values": {"R": }}\n' > "$out/broken.json"
expect_exit 2 "a preset that is not JSON" "$binary" --preset "$out/broken.json"
grep -q "line 2, column" "$out/stderr" || fail "no line and column for a syntax error"
expect_exit 2 "an unwritable path" "$binary" --write-preset "$out/no/such/folder/start.json"
expect_exit 0 "--write-preset" "$binary" --write-preset "$out/start.json"
python3 -c 'import json, sys; p = json.load(open(sys.argv[1])); sys.exit(p["format"] != "thalorin-preset" or "FPS" in p["values"])' \
    "$out/start.json" || fail "--write-preset wrote no preset"

# 2. Files that are not plain presets, and the standard streams.
expect_exit 2 "an empty preset path" "$binary" --preset ""
expect_exit 2 "an empty path to write" "$binary" --write-preset ""
python3 -c 'import sys; d = 70000; sys.stdout.write("{\"format\": \"thalorin-preset\", \"version\": " + "[" * d + "]" * d + "}")' \
    > "$out/deep.json"
expect_exit 2 "a preset nested 70000 deep" "$binary" --preset "$out/deep.json" --write-preset "$out/deep-out.json"
grep -q "nested more than 32 levels deep" "$out/stderr" || fail "the deep preset: $(cat "$out/stderr")"
mkfifo "$out/fifo.json"
expect_exit 2 "a FIFO as the preset" timeout 60 "$binary" --preset "$out/fifo.json" --write-preset "$out/fifo-out.json"
grep -q "fifo.json: not a regular file" "$out/stderr" || fail "the FIFO: $(cat "$out/stderr")"
ln -s /dev/null "$out/null.json"
expect_exit 2 "a device to write" "$binary" --write-preset "$out/null.json"
[ -c /dev/null ] && [ -L "$out/null.json" ] || fail "writing to a device replaced it"
mkdir "$out/kept"
cp "$out/start.json" "$out/kept/look.json"
chmod 600 "$out/kept/look.json"
ln -s kept/look.json "$out/link.json"
expect_exit 0 "a preset written through a link" "$binary" --preset "$here/../../assets/presets/bent-coral.json" \
    --write-preset "$out/link.json"
[ -L "$out/link.json" ] || fail "the link became a file"
[ "$(stat -c %a "$out/kept/look.json")" = 600 ] || fail "the preset's mode became $(stat -c %a "$out/kept/look.json")"
cmp -s "$out/start.json" "$out/kept/look.json" && fail "the preset behind the link was not replaced"
[ -z "$(ls -A "$out/kept" | grep -v '^look.json$')" ] || fail "left behind: $(ls -A "$out/kept")"
env -u DISPLAY "$binary" --preset - --write-preset - < "$out/kept/look.json" > "$out/piped.json" 2> "$out/stderr" ||
    fail "--preset - --write-preset -: $(cat "$out/stderr")"
cmp "$out/kept/look.json" "$out/piped.json" || fail "a preset piped through the program changed"
echo "standard streams: the preset passes through unchanged"

# 3. The running program starts with exactly those values.
start_reporting "$binary" "$out/first.log"
wait_for "the panel was never drawn" '"num waves" in r["panelRows"]'
python3 - "$out/start.json" "$APP_REPORT" << 'PY' || fail "the program does not start with the values --write-preset wrote"
import json, sys
preset, report = (json.load(open(p)) for p in sys.argv[1:])
sys.exit(preset["values"] != report["values"] or preset["gradient"] != report["gradient"])
PY

# 4. A drag, undone with Ctrl+Z and redone with Ctrl+Shift+Z and Ctrl+Y.
waves=$(report 'r["values"]["num waves"]')
read -r x y < <(panel_point "num waves")
xdotool mousemove "$x" "$y" mousedown 1
sleep 0.3
# 260 pixels: a drag crosses no range in less than 250.
for dx in 65 130 195 260; do xdotool mousemove $((x + dx)) "$y"; sleep 0.1; done
xdotool mouseup 1
wait_for "the drag did not take \"num waves\" to 20" 'r["values"]["num waves"] == 20 and not r["panelInteracting"]'
rebuilds=$(report 'r["model"]["rebuilds"]')
press_key ctrl+z
wait_for "Ctrl+Z did not take the drag back" "r['values']['num waves'] == $waves"
wait_for "undoing a shape edit did not rebuild the model" "r['model']['rebuilds'] > $rebuilds"
press_key ctrl+shift+z
wait_for "Ctrl+Shift+Z did not redo the drag" 'r["values"]["num waves"] == 20'
press_key ctrl+z
wait_for "Ctrl+Z did not undo again" "r['values']['num waves'] == $waves"
press_key ctrl+y
wait_for "Ctrl+Y did not redo the drag" 'r["values"]["num waves"] == 20'
echo "num waves: $waves, dragged to 20, undone, redone"

# 5. Save through the panel under a name holding shortcut keys.
xdotool mousemove $((wx + 100)) $((wy + 300))
for _ in $(seq 40); do xdotool click 5; done
# The groups below may have scrolled it past the bottom: up, once the turns are taken.
wait_frames 5
scroll_up_to "Save preset"
wait_for "scrolling did not show \"Save preset\"" '"Save preset" in r["panelRows"] and "name" in r["panelRows"]'
wait_frames 5
read -r x y < <(panel_point name)
xdotool mousemove "$x" "$y" click 1
wait_for "the name field did not take the focus" 'r["panelInteracting"]'
# Ctrl+Z there undoes typing in the field, not the drag above.
xdotool type --delay 50 "x"
xdotool key ctrl+z
xdotool type --delay 50 "fu z"
xdotool key Return
wait_for "the name field kept the focus" 'not r["panelInteracting"]'
[ "$(report 'r["window"]["fullScreen"] or r["ball"]["throws"] > 0')" = false ] ||
    fail "keys typed into the name field acted as shortcuts"
[ "$(report 'r["values"]["num waves"]')" = 20 ] || fail "Ctrl+Z in the name field undid an edit"
read -r x y < <(panel_point "Save preset" 0.5)
xdotool mousemove "$x" "$y" click 1
saved="$XDG_CONFIG_HOME/thalorin/presets/fu z.json"
wait_for_file "$saved" "\"Save preset\" saved nothing"
grep -q "^Saved preset $saved$" "$APP_LOG" || fail "no message names the saved file: $(cat "$APP_LOG")"
quit_with_escape

# 6. The session's values were kept as "last session", which --preset finds by
# its name.
session="$XDG_CONFIG_HOME/thalorin/presets/last session.json"
[ -f "$session" ] || fail "no last session kept at exit: $(ls -A "$XDG_CONFIG_HOME/thalorin/presets")"
expect_exit 0 "the last session by its name" "$binary" --preset "last session" --write-preset "$out/last.json"
[ "$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["values"]["num waves"])' "$out/last.json")" = 20 ] ||
    fail "the last session does not hold \"num waves\" 20"
cp "$session" "$out/session-before.json"

# 7. A restart with that preset, by the name the panel lists, finds what was saved.
APP_REPORT="$out/restart.json"
start_program "$binary" "$out/second.log" --preset "fu z (yours)"
wait_for "the restarted program never drew its panel" '"num waves" in r["panelRows"]'
python3 - "$saved" "$APP_REPORT" << 'PY' || fail "the restarted program does not hold the saved values"
import json, sys
preset, report = (json.load(open(p)) for p in sys.argv[1:])
sys.exit(preset["values"] != report["values"] or preset["gradient"] != report["gradient"])
PY
[ "$(report 'r["values"]["num waves"]')" = 20 ] || fail "the restart lost \"num waves\" 20"
grep -q "^Loaded preset $saved$" "$APP_LOG" || fail "no message names the loaded file: $(cat "$APP_LOG")"
quit_with_escape
# Nothing changed since the start: the last session stays as it was.
cmp -s "$session" "$out/session-before.json" || fail "a session without changes replaced the last session"
echo "PASS"
