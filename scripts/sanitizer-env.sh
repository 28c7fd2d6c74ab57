# Sourced by the scripts that run the sanitized tree: how the sanitizers
# report. Exported before the build, since test discovery runs the test
# binaries already; absolute suppression path, since the tests run in their
# own build folders.
sanitizer_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=${sanitizer_root}/tests/sanitizer/lsan.supp:print_suppressions=0"
