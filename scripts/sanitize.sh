#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leak checks included) and
# UndefinedBehaviorSanitizer in build/asan, benchmarks off, and runs the unit,
# GL and end-to-end tests of that tree under one Xvfb; the end-to-end tests
# drive the sanitized program. Any sanitizer report fails the run: the
# sanitizers stop the process at the first error, and the test output and the
# programs' logs are searched for reports as well. Leaks inside third-party
# libraries are suppressed by tests/sanitizer/lsan.supp; nothing in this
# repository is. Called by scripts/test.sh (SANITIZE=0 skips it there).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${root}/build/asan"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

source "${root}/scripts/sanitizer-env.sh"

cmake -S "${root}" -B "${build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHALORIN_BUILD_BENCH=OFF -DTHALORIN_ASSET_SWEEP=ON \
    -DCMAKE_C_FLAGS="${flags}" -DCMAKE_CXX_FLAGS="${flags}" \
    -DCMAKE_EXE_LINKER_FLAGS="${flags}" -DCMAKE_SHARED_LINKER_FLAGS="${flags}" > /dev/null
cmake --build "${build}" -j"$(nproc)"

# Logs older than this run must not count.
stamp="${build}/sanitize.stamp"
touch "${stamp}"
output="${build}/sanitize-ctest.log"
status=0
"${root}/scripts/headless.sh" ctest --test-dir "${build}" --output-on-failure -j"$(nproc)" 2>&1 |
    tee "${output}" || status=$?
# LeakSanitizer's own tracer now and then crashes at exit on a busy machine
# ("LeakSanitizer has encountered a fatal error"): a failure of the tool, not
# a finding. The failed tests then run once more, one at a time.
if [ "${status}" != 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "${output}"; then
    echo "sanitize: the leak checker crashed; running the failed tests again" >&2
    status=0
    "${root}/scripts/headless.sh" ctest --test-dir "${build}" --rerun-failed --output-on-failure 2>&1 |
        tee -a "${output}" || status=$?
fi

# halt_on_error already fails the process that reports; this also catches a
# report that a test swallowed, in any test's output or any program's log.
pattern="ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:"
mapfile -t logs < <(find "${build}/Testing/Temporary" "${build}/tests" -type f -name '*.log' \
    -newer "${stamp}")
if grep -E -q "${pattern}" "${output}" "${logs[@]}"; then
    echo "sanitize: sanitizer reports found:" >&2
    grep -E -m 3 "${pattern}" "${output}" "${logs[@]}" >&2 || true
    exit 1
fi
exit "${status}"
