#!/usr/bin/env bash
# Every way a session ends keeps its work. The window manager's close
# (WM_DELETE_WINDOW, as a title bar's close button sends it), with and without
# a recording, and SIGINT, SIGTERM and SIGHUP while recording each quit as
# Escape does: exit code 0, the changed values kept as "last session" and the
# recording's two files written. SIGQUIT, and SIGHUP or SIGINT during a clip
# made with --render, end at once and leave no temporary file behind.
#   exit_e2e.sh PROGRAM CLOSE_WINDOW OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
close_window="$2"
begin_e2e "${3:-}"
# SIGQUIT would leave a core file.
ulimit -c 0

export XDG_PICTURES_DIR="$out/pictures"
saved="$XDG_PICTURES_DIR/Thalorin"
session="$out/config/thalorin/presets/last session.json"

# wait_exit WHAT: sets code to the program's exit code once it has ended;
# fails when it is still running after the hang guard.
wait_exit() {
    local _
    for _ in $(seq 2400); do
        kill -0 "$APP_PID" 2> /dev/null || break
        sleep 0.05
    done
    kill -0 "$APP_PID" 2> /dev/null && fail "$1: still running 120 s later"
    code=0
    wait "$APP_PID" || code=$?
    APP_PID=""
}

# change_a_value: toggles "hair cylindrical", so that the session has
# something to keep.
change_a_value() {
    wait_for "the panel was never drawn" '"hair cylindrical" in r["panelRows"]'
    local before x y
    before=$(report 'r["values"]["hair cylindrical"]')
    read -r x y < <(checkbox_point "hair cylindrical")
    xdotool mousemove "$x" "$y" click 1
    wait_for "the click did not toggle \"hair cylindrical\"" \
        "r['values']['hair cylindrical'] != $before"
}

start_recording() {
    press_key r
    wait_for "r did not start a recording" 'r["recording"]["active"] and r["recording"]["frames"] >= 5'
}

# expect_kept WHAT RECORDED: the last session is there, and with RECORDED
# the recording's two files as the report's last record names them.
expect_kept() {
    [ -f "$session" ] || fail "$1: no last session: $(ls -A "$out/config/thalorin/presets" 2> /dev/null)"
    if [ "$2" = recorded ]; then
        [ "$(report 'len(r["recording"]["filesWritten"])')" = 2 ] ||
            fail "$1: the report's last record holds $(report 'r["recording"]')"
        local file
        for index in 0 1; do
            file=$(report "r['recording']['filesWritten'][$index]" | tr -d '"')
            [ -s "$file" ] || fail "$1: $file is missing or empty"
        done
    fi
    ! ls -A "$saved" 2> /dev/null | grep -q '^\.thalorin-' || fail "$1: left $(ls -A "$saved")"
}

# A job started with & in a script ignores SIGINT and SIGQUIT, and the
# program keeps a signal ignored as it was given: env gives them back, as a
# terminal's foreground job has them.
fresh_start() {
    rm -rf "$out/config" "$saved"
    start_reporting env "$out/$1.log" --default-signal=INT,QUIT "$binary"
}

# 1. The window manager's close: without a recording, then while recording.
for recording in none recorded; do
    fresh_start "close-$recording"
    change_a_value
    [ "$recording" = recorded ] && start_recording
    "$close_window" "$APP_WINDOW"
    wait_exit "WM_DELETE_WINDOW ($recording)"
    [ "$code" = 0 ] || fail "WM_DELETE_WINDOW ($recording): exit code $code: $(tail -n 20 "$APP_LOG")"
    expect_kept "WM_DELETE_WINDOW ($recording)" "$recording"
    echo "WM_DELETE_WINDOW ($recording): exit 0, work kept"
done

# 2. The signals that ask to quit, while recording.
for signal in INT TERM HUP; do
    fresh_start "sig$signal"
    change_a_value
    start_recording
    kill -s "$signal" "$APP_PID"
    wait_exit "SIG$signal"
    [ "$code" = 0 ] || fail "SIG$signal: exit code $code: $(tail -n 20 "$APP_LOG")"
    grep -q "^Quitting on SIG$signal$" "$APP_LOG" || fail "SIG$signal: no line says why: $(cat "$APP_LOG")"
    expect_kept "SIG$signal" recorded
    echo "SIG$signal: exit 0, work kept"
done

# 3. SIGQUIT ends at once: the recording's unfinished video goes with it.
fresh_start sigquit
start_recording
kill -s QUIT "$APP_PID"
wait_exit "SIGQUIT"
[ "$code" = $((128 + 3)) ] || fail "SIGQUIT: exit code $code, expected 131"
[ -z "$(ls -A "$saved" 2> /dev/null)" ] || fail "SIGQUIT left $(ls -A "$saved")"
echo "SIGQUIT: exit $code, nothing left"

# 4. A signal during a clip made without a window ends it, with nothing left.
for signal in HUP INT QUIT; do
    clips="$out/clip-$signal"
    mkdir -p "$clips"
    env --default-signal=INT,QUIT "$binary" --render "$clips/clip.mp4" --frames 50000 --fps 60 --size 64x48 \
        > "$out/clip-$signal.log" 2>&1 &
    APP_PID=$!
    for _ in $(seq 2400); do
        ls -A "$clips" | grep -q '^\.thalorin-' && break
        kill -0 "$APP_PID" 2> /dev/null || fail "the clip ended early: $(cat "$out/clip-$signal.log")"
        sleep 0.05
    done
    ls -A "$clips" | grep -q '^\.thalorin-' || fail "no temporary file appeared for the clip"
    kill -s "$signal" "$APP_PID"
    wait_exit "SIG$signal during a clip"
    [ "$code" != 0 ] || fail "SIG$signal during a clip: exit code 0"
    [ -z "$(ls -A "$clips")" ] || fail "SIG$signal during a clip left $(ls -A "$clips")"
    echo "SIG$signal during a clip: exit $code, nothing left"
done
echo "PASS"
