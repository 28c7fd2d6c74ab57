#!/usr/bin/env bash
# Flakiness gate: runs each end-to-end test N times in a row while a CPU hog
# keeps every core busy, and prints "<test>: N passed, M failed" per test.
#   scripts/stress-e2e.sh N [BUILD_DIR] [REGEX]
# BUILD_DIR defaults to build/test (build it first, e.g. with scripts/test.sh);
# build/asan runs the sanitized programs. REGEX picks tests by name. Exits 1
# when any run failed; the logs of failed runs are kept in BUILD_DIR/stress/.
# Bounded: each run has its CTest time-out, and the hog ends with the script
# (or after STRESS_HOG_SECONDS, 4 hours by default, whichever comes first).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:?usage: scripts/stress-e2e.sh N [BUILD_DIR] [REGEX]}"
build="$(cd "${2:-${root}/build/test}" && pwd)"
filter="${3:-.}"
[[ "${runs}" =~ ^[1-9][0-9]*$ ]] || { echo "stress-e2e: N must be a positive whole number" >&2; exit 2; }
if [ "$(basename "${build}")" = asan ]; then
    source "${root}/scripts/sanitizer-env.sh"
fi

mapfile -t tests < <(ctest --test-dir "${build}" -N -L e2e | awk '/Test +#[0-9]+:/ { print $3 }' |
    grep -E "${filter}")
[ "${#tests[@]}" -gt 0 ] || { echo "stress-e2e: no end-to-end tests in ${build}" >&2; exit 2; }

hogs=()
stop_hogs() {
    [ "${#hogs[@]}" -eq 0 ] || kill "${hogs[@]}" 2> /dev/null || true
    wait 2> /dev/null || true
}
trap stop_hogs EXIT
for _ in $(seq "$(nproc)"); do
    timeout "${STRESS_HOG_SECONDS:-14400}" sh -c 'while :; do :; done' &
    hogs+=($!)
done

logs="${build}/stress"
mkdir -p "${logs}"
failed_any=0
for t in "${tests[@]}"; do
    passed=0
    failed=0
    for i in $(seq "${runs}"); do
        log="${logs}/${t}-${i}.log"
        if "${root}/scripts/headless.sh" ctest --test-dir "${build}" -R "^${t}\$" --output-on-failure \
            > "${log}" 2>&1; then
            passed=$((passed + 1))
            rm -f "${log}"
        else
            failed=$((failed + 1))
            echo "${t}: run ${i} failed: $(grep -m 1 'FAIL' "${log}" || tail -n 1 "${log}")" >&2
        fi
    done
    echo "${t}: ${passed} passed, ${failed} failed"
    [ "${failed}" -eq 0 ] || failed_any=1
done
exit "${failed_any}"
