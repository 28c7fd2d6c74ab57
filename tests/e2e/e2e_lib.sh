# Helpers for end-to-end tests that drive the real program under an X server
# (Xvfb in the test command) with xdotool and read the screen with ImageMagick.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

require_display() {
    [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run the end-to-end tests under xvfb-run"
    for tool in xdotool import convert; do
        command -v "$tool" > /dev/null || fail "$tool is not installed"
    done
}

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# begin_e2e [OUT_DIR]: what every end-to-end test starts with: $out a fresh
# folder for its files (a new temporary one without OUT_DIR), the program
# started by start_program stopped when the script ends, and a display with
# the tools.
begin_e2e() {
    out="${1:-$(mktemp -d)}"
    rm -rf "$out"
    mkdir -p "$out"
    trap stop_program EXIT
    require_display
}

# expect_exit CODE WHAT COMMAND...: runs COMMAND without a display, checks its
# exit code and that a failure says why in one line.
expect_exit() {
    local code="$1" what="$2" got=0
    shift 2
    env -u DISPLAY "$@" > "$out/stdout" 2> "$out/stderr" || got=$?
    [ "$got" = "$code" ] || fail "$what: exit code $got, expected $code: $(cat "$out/stderr")"
    if [ "$code" != 0 ]; then
        [ "$(wc -l < "$out/stderr")" = 1 ] || fail "$what: expected one line, got: $(cat "$out/stderr")"
    fi
    echo "$what: exit $got $(head -c 120 "$out/stderr")"
}

# expect_clean_exit CODE WHAT COMMAND...: checks the exit code, that a failure
# says why in one line, and that a failure leaves nothing behind in the folder
# $files, hidden files included. The command's output goes to $out/stdout and
# $out/stderr.
expect_clean_exit() {
    local code="$1" what="$2" got=0 before
    shift 2
    before=$(ls -AR "$files")
    "$@" > "$out/stdout" 2> "$out/stderr" || got=$?
    [ "$got" = "$code" ] || fail "$what: exit code $got, expected $code: $(cat "$out/stderr")"
    if [ "$code" != 0 ]; then
        [ "$(wc -l < "$out/stderr")" = 1 ] || fail "$what: expected one line, got: $(cat "$out/stderr")"
        [ "$(ls -AR "$files")" = "$before" ] || fail "$what: left files behind: $(ls -AR "$files")"
    fi
    echo "$what: exit $got $(head -c 140 "$out/stderr")"
}

# start_program BINARY LOGFILE [ARGS...]: starts it in the background, sets APP_PID,
# APP_LOG and APP_WINDOW (waits up to 30 s for its window to be mapped: a
# loaded machine compiles the shaders slowly). With APP_REPORT set, the
# program writes its state report there before every frame and at exit.
# The program's configuration (the user's presets, the last session it keeps
# at exit) goes to a "config" folder beside LOGFILE, never the user's own.
start_program() {
    XDG_CONFIG_HOME="$(cd "$(dirname "$2")" && pwd)/config"
    export XDG_CONFIG_HOME
    if [ -n "${APP_REPORT:-}" ]; then
        rm -f "$APP_REPORT"
        export THALORIN_TEST_REPORT="$APP_REPORT"
    fi
    "$1" "${@:3}" > "$2" 2>&1 &
    APP_PID=$!
    APP_LOG="$2"
    APP_WINDOW=""
    for _ in $(seq 300); do
        APP_WINDOW=$(xdotool search --onlyvisible --pid "$APP_PID" 2> /dev/null | head -n 1 || true)
        [ -n "$APP_WINDOW" ] && return 0
        kill -0 "$APP_PID" 2> /dev/null || fail "the program exited before its window appeared: $(cat "$2")"
        sleep 0.1
    done
    fail "no window appeared within 30 s"
}

# start_reporting BINARY LOG [ARGS...]: start_program with the state report
# in LOG's folder (state.json); sets wx, wy to the window's top-left corner
# (and X, Y, WIDTH, HEIGHT to its geometry).
start_reporting() {
    APP_REPORT="$(dirname "$2")/state.json"
    start_program "$@"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    wx=$X
    wy=$Y
}

# report EXPR: prints EXPR (Python, over the report `r`) as JSON.
report() {
    python3 "$e2e_dir/report.py" "$APP_REPORT" "$1"
}

# wait_for WHAT EXPR [SECONDS]: waits until the report makes EXPR true, or
# fails saying WHAT did not happen. Waiting on state rather than sleeping keeps
# a slow frame (a sanitized build on a busy machine) from failing the test.
wait_for() {
    python3 "$e2e_dir/report.py" --wait "${3:-${E2E_WAIT_SECONDS:-60}}" "$APP_REPORT" "$2" ||
        fail "$1 (frame $(report 'r.get("frame")'), waited for: $2)"
}

# wait_for_file PATH WHAT [SECONDS]: waits until PATH exists, or fails saying
# WHAT did not happen.
wait_for_file() {
    local _
    for _ in $(seq $((${3:-${E2E_WAIT_SECONDS:-60}} * 10))); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: no $1"
}

# wait_frames N: returns once the program has begun N more frames, so that
# input sent before the call has been handled.
wait_frames() {
    local now
    now=$(report 'r["frame"]')
    wait_for "$1 more frames did not come" "r['frame'] >= $now + $1"
}

# panel_point NAME [FRACTION]: screen coordinates "X Y" of the point FRACTION
# (default 0.75: the value column) across the panel row NAME, as last drawn.
panel_point() {
    report "r['panelRows']['$1']" | python3 -c '
import json, sys
x, y, w, h = json.load(sys.stdin)
print(int(x + w * float(sys.argv[3]) + int(sys.argv[1])), int(y + h / 2 + int(sys.argv[2])))' \
        "$wx" "$wy" "${2:-0.75}"
}

# checkbox_point NAME: "x y" inside the check box of the drawn row NAME, which
# sits at the left end of the row's value cell.
checkbox_point() {
    report "[r['panelValueCells']['$1'], r['panelRows']['$1']]" | python3 -c '
import json, sys
(x, _), (_, y, _, h) = json.load(sys.stdin)
print(int(x + h / 2 + int(sys.argv[1])), int(y + h / 2 + int(sys.argv[2])))' "$wx" "$wy"
}

# scroll_up_to NAME: with the pointer over the panel, scrolls up a step at a
# time until the row NAME is drawn, then a step more so that it is drawn whole.
scroll_up_to() {
    local _
    for _ in $(seq 60); do
        [ "$(report "'$1' in r['panelRows']")" = true ] && break
        xdotool click 4
        wait_frames 2
    done
    xdotool click 4
    # The rows as drawn once the last step has moved them.
    wait_frames 3
    wait_for "scrolling up did not show \"$1\"" "'$1' in r['panelRows']"
}

stop_program() {
    if [ -n "${APP_PID:-}" ] && kill -0 "$APP_PID" 2> /dev/null; then
        kill "$APP_PID" 2> /dev/null || true
        wait "$APP_PID" 2> /dev/null || true
    fi
}

# pixel_at PNG X Y -> "r,g,b" in 0..255
pixel_at() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

# press_key KEY: moves the pointer into the window (focus follows the pointer
# without a window manager) and types the key.
press_key() {
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool key "$1"
}

# quit_with_escape [WHAT]: presses Escape and checks the program ends with
# exit code 0. The wait is only a guard against a hang (E2E_QUIT_SECONDS, 30 s
# by default): how fast a busy machine gets there is not the question.
quit_with_escape() {
    local what="${1:-the program}" limit="${E2E_QUIT_SECONDS:-30}"
    press_key Escape
    local _
    for _ in $(seq $((limit * 20))); do
        kill -0 "$APP_PID" 2> /dev/null || break
        sleep 0.05
    done
    if kill -0 "$APP_PID" 2> /dev/null; then
        fail "$what: still running $limit s after Escape"
    fi
    local code=0
    wait "$APP_PID" || code=$?
    APP_PID=""
    # A sanitized build reports leaks at exit through the exit code: show why.
    [ "$code" = 0 ] || fail "$what: exit code $code after Escape: $(tail -n 40 "${APP_LOG:-/dev/null}")"
}
