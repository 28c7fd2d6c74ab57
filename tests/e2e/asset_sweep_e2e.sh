#!/usr/bin/env bash
# Every asset file under four faults: missing, empty, cut to half its size,
# and eight of its bytes inverted (offsets from a fixed-seed generator, so
# every run breaks the same bytes). Each case runs the program beside a copy
# of the assets holding that one fault, for about a second.
#
# A broken shader stops setup: exactly one line, no panel, and the window
# shows the fault on a plain background. A broken image is left out: one
# "Skipped image" line, and the panel appears. Some faults it cannot see: a
# missing image is simply not listed in its directory, inverted bytes may
# still compile or decode (in a comment, say), and a bundled preset is read
# only when the user loads it. Then there is no line and the panel appears.
# Either way the frames keep coming, Escape quits with exit code 0 and no
# sanitizer report reaches standard error. Prints one line per case and fails
# at the end if any case failed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e_lib.sh"
binary="$1"
assets="$2"
begin_e2e "${3:-}"

report_prefix="Could not load and compile resource:"
skip_prefix="Skipped image "
# The plain background behind a setup fault: 0.15 grey.
fault_background="38,38,38"
sanitizer_reports="ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer"

# One layout for all cases: the program in app/ finds ../assets, and each case
# breaks one file of that copy and restores it afterwards.
rm -rf "$out"
mkdir -p "$out/app" "$out/cases"
cp "$binary" "$out/app/thalorin"
cp -rL "$assets" "$out/assets"

# invert_bytes FILE: inverts 8 distinct bytes (all of them in a shorter file)
# at offsets drawn by a Park-Miller generator seeded from the file's name.
invert_bytes() {
    local file="$1" size seed offsets=() offset byte
    size=$(stat -c %s "$file")
    seed=$(printf '%s' "$file" | cksum | cut -d ' ' -f 1)
    seed=$((seed % 2147483646 + 1))
    while [ "${#offsets[@]}" -lt 8 ] && [ "${#offsets[@]}" -lt "$size" ]; do
        seed=$((seed * 16807 % 2147483647))
        offset=$((seed % size))
        [[ " ${offsets[*]} " == *" $offset "* ]] || offsets+=("$offset")
    done
    for offset in "${offsets[@]}"; do
        byte=$(od -An -tu1 -j "$offset" -N 1 "$file" | tr -d ' ')
        printf '%b' "\\0$(printf '%03o' $((byte ^ 255)))" |
            dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
    done
}

apply_fault() {  # FAULT FILE, inside the assets copy
    case "$1" in
        missing) rm "$2" ;;
        empty) : > "$2" ;;
        truncated) truncate -s $(($(stat -c %s "$2") / 2)) "$2" ;;
        inverted) invert_bytes "$2" ;;
    esac
}

# What setup must do with the fault: "report" exactly one line and stop,
# "skip" the image with one line, "none", or "either" where what is left may
# still compile or decode.
expected_outcome() {  # FAULT FILE
    case "$1,$2" in
        *,presets/*) echo none ;;  # read only when the user loads one
        missing,shaders/*) echo report ;;
        missing,*) echo none ;;
        inverted,shaders/*) echo either-report ;;
        inverted,*) echo either-skip ;;
        *,shaders/*) echo report ;;
        *) echo skip ;;
    esac
}

# is_backdrop PNG X Y: the dark blue of the background gradient's top rows,
# not the grey of the translucent panel over it.
is_backdrop() {
    local r b
    IFS=, read -r r _ b <<< "$(pixel_at "$1" "$2" "$3")"
    [ "$b" -ge $((r + 6)) ] && [ "$b" -lt 60 ]
}

# run_case FILE FAULT DIR: runs in a subshell (fail ends only the case) and
# prints what setup did.
run_case() {
    local file="$1" fault="$2" dir="$3"
    local log="$dir/stderr.log" shot="$dir/frame.png"
    trap stop_program EXIT
    (cd "$out/assets" && apply_fault "$fault" "$file")

    APP_REPORT="$dir/state.json"
    start_program "$out/app/thalorin" "$log"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    # The frames keep coming after setup, whatever it did; then the top right
    # corner, where nothing moves and no notice reaches, shows the backdrop
    # they draw, or the plain background of a setup fault.
    wait_for "the frames stopped" 'r["frame"] >= 20'
    kill -0 "$APP_PID" 2> /dev/null || fail "the program died: $(tail -n 40 "$log")"
    import -window root "$shot"
    local panel=absent stopped
    [ "$(report 'r["setupFinished"] and bool(r.get("panelRows"))')" = true ] && panel=shown
    stopped=$(report 'r["setupFault"] is not None')

    quit_with_escape "the program"

    ! grep -Eq "$sanitizer_reports" "$log" ||
        fail "sanitizer report: $(grep -E -m 5 "$sanitizer_reports" "$log")"
    local reports skips
    reports=$(grep -c "^$report_prefix" "$log" || true)
    skips=$(grep -c "^$skip_prefix" "$log" || true)
    case "$(expected_outcome "$fault" "$file"),$reports,$skips" in
        report,1,0 | either-report,1,0 | either-report,0,0 | skip,0,1 | either-skip,0,1 | \
            either-skip,0,0 | none,0,0) ;;
        *) fail "expected $(expected_outcome "$fault" "$file"), got $reports reports and $skips skips: $(head -n 5 "$log")" ;;
    esac
    if [ "$reports" = 1 ]; then
        [ "$panel" = absent ] || fail "the panel is shown although setup stopped"
        [ "$stopped" = true ] || fail "the report holds no setup fault"
        local corner
        corner=$(pixel_at "$shot" $((X + 870)) $((Y + 5)))
        [ "$corner" = "$fault_background" ] || fail "the window shows $corner, not the fault's background"
        # A missing file is named by its path, relative to the asset folder.
        if [ "$fault" = missing ]; then
            grep -qx "$report_prefix$file" "$log" || fail "report does not name $file: $(head -n 1 "$log")"
        fi
        local text
        text=$(grep -m 1 "^$report_prefix" "$log" | cut -c $((${#report_prefix} + 1))-)
        echo "report: ${text//$out\/assets\//}" | cut -c -100
    else
        [ "$panel" = shown ] || fail "setup reported nothing but shows no panel"
        is_backdrop "$shot" $((X + 870)) $((Y + 5)) ||
            fail "the frame does not show the backdrop: $(pixel_at "$shot" $((X + 870)) $((Y + 5)))"
        if [ "$skips" = 1 ]; then
            grep -q "^$skip_prefix$file: " "$log" || fail "the line does not name $file: $(grep "^$skip_prefix" "$log")"
            echo "skipped: $(grep -m 1 "^$skip_prefix" "$log" | cut -c $((${#skip_prefix} + 1))-)" | cut -c -100
        else
            echo "loaded, panel shown"
        fi
    fi
}

mapfile -t files < <(cd "$assets" && find . -type f ! -name CMakeLists.txt -printf '%P\n' | sort)
[ "${#files[@]}" -gt 0 ] || fail "no asset files under $assets"
echo "${#files[@]} asset files, 4 faults each"

failures=0
for file in "${files[@]}"; do
    for fault in missing empty truncated inverted; do
        dir="$out/cases/${file//\//_}.$fault"
        mkdir -p "$dir"
        # A plain statement, not a condition, so that errexit holds inside.
        set +e
        (
            set -e
            run_case "$file" "$fault" "$dir"
        ) > "$dir/result" 2>&1
        code=$?
        set -e
        result=$(tr '\n' ' ' < "$dir/result")
        if [ "$code" = 0 ]; then
            printf 'ok    %-32s %-10s %s\n' "$file" "$fault" "$result"
        else
            printf 'FAIL  %-32s %-10s %s\n' "$file" "$fault" "${result#FAIL: }"
            failures=$((failures + 1))
        fi
        cp "$assets/$file" "$out/assets/$file"
    done
done
[ "$failures" = 0 ] || fail "$failures of $((${#files[@]} * 4)) cases failed"
echo "PASS"
