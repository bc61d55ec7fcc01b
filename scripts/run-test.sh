#!/usr/bin/env bash
# Runs one test program offscreen inside a throw-away HOME and XDG tree.
set -euo pipefail
# The tree lives in memory where the machine has it: the stores sync every transaction, and on a busy disk those
# syncs take most of a store test's time. Only with room to spare (a container's /dev/shm is often 64 MB, and a
# full one would fail tests for want of space). KAIRU_TEST_TMPDIR puts it elsewhere (on a real disk, to test there).
base=${KAIRU_TEST_TMPDIR:-}
if [[ -z $base ]]; then
    base=${TMPDIR:-/tmp}
    if [[ -d /dev/shm && -w /dev/shm ]] &&
        (($(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1 || echo 0) >= 2 * 1024 * 1024)); then
        base=/dev/shm
    fi
fi
root=$(mktemp -d "$base/kairu-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"
# The tests' temporary folders too, and whatever a test leaves there goes with the tree.
export TMPDIR="$root/tmp"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime"
export QT_QPA_PLATFORM=offscreen TZ="${TZ:-UTC}" LANG=C.UTF-8 LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A freed block waits in a 16 MB quarantine instead of 256 MB before it is reused, and an allocation records 10
# frames instead of 30: a use after free is still caught while the block waits, and a report still names the
# caller, but a test no longer touches hundreds of megabytes of fresh pages (the suite's CPU time falls by about a
# tenth).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:malloc_context_size=10${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# ctest's time-out per test is the limit; QtTest's own five minutes per test function would cut a long function
# short on a busy machine before it.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-900000}"
"$@"
