#!/bin/bash
# Runs one test program offscreen inside a throw-away HOME and XDG tree.
# It runs before each of some 590 tests: it starts as few programs as it can (bash itself by its own path, not
# through env; no command substitution), each one costing more than the rest of the script.
set -euo pipefail
# The tree lives in memory where the machine has it: the stores sync every transaction, and on a busy disk those
# syncs take most of a store test's time. Only with room to spare (a container's /dev/shm is often 64 MB, and a
# full one would fail tests for want of space). KAIRU_TEST_TMPDIR puts it elsewhere (on a real disk, to test there).
base=${KAIRU_TEST_TMPDIR:-}
if [[ -z $base ]]; then
    base=${TMPDIR:-/tmp}
    if [[ -d /dev/shm && -w /dev/shm ]] &&
        read -r free_blocks block_size < <(stat -f -c '%a %S' /dev/shm 2>/dev/null) &&
        ((free_blocks * block_size >= 2 * 1024 * 1024 * 1024)); then
        base=/dev/shm
    fi
fi
# mktemp's work in one mkdir: a name nobody has, as long as mktemp's (a local socket's path has room for 107
# bytes), the tree made private in the same call.
letters=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789
for ((try = 0; ; try++)); do
    name=
    for ((i = 0; i < 6; i++)); do name+=${letters:SRANDOM % 62:1}; done
    root=$base/kairu-test.$name
    mkdir -m 700 "$root" "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" "$root/runtime" \
        "$root/tmp" 2>/dev/null && break
    if ((try == 20)) || [[ ! -d $base || ! -w $base ]]; then
        echo "run-test.sh: cannot make a folder in $base" >&2
        exit 1
    fi
done
trap 'rm -rf "$root"' EXIT
# The tests' temporary folders too, and whatever a test leaves there goes with the tree.
export TMPDIR="$root/tmp"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime"
export QT_QPA_PLATFORM=offscreen TZ="${TZ:-UTC}" LANG=C.UTF-8 LC_ALL=C.UTF-8
here=${BASH_SOURCE[0]%/*}
[[ ${BASH_SOURCE[0]} == */* ]] || here=.
[[ $here == /* ]] || here=$PWD/$here # the sanitizer reads the file at exit, after a test may have changed folder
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
# A folder's test program serves forks (tests/forkserver/ForkServer.h): through the launcher, the test runs in a
# child of a copy that has loaded its libraries already, instead of loading them again. KAIRU_TEST_FORK=0 starts
# each test afresh.
if [[ -n ${KAIRU_TEST_FORK_LAUNCHER:-} && ${KAIRU_TEST_FORK:-1} != 0 && -x $KAIRU_TEST_FORK_LAUNCHER ]]; then
    "$KAIRU_TEST_FORK_LAUNCHER" "$@"
else
    "$@"
fi
