#!/usr/bin/env bash
# Runs the built test suite as a small, busy CI machine would: pinned to a few cores with stress-ng loading the
# same cores, each test repeated until it fails. A test that counts on one thread running before another, or
# on work ending within a fixed time, fails here instead of at random in CI.
# Usage: stress-test.sh [build dir [ctest options]]   (default build/ci; e.g. -R '^sync_' for some tests)
#   STRESS_CPUS   the cores, as taskset takes them (default 0,1)
#   STRESS_REPEAT runs of each test that must pass (default 3)
#   STRESS_LOAD   percent of each core stress-ng takes (default 60; 0 for none)
#   STRESS_LOG    where ctest's output goes (default stress-test.log in the build dir)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/ci}")
shift $(($# > 0 ? 1 : 0))
cpus=${STRESS_CPUS:-0,1}
repeat=${STRESS_REPEAT:-3}
load=${STRESS_LOAD:-60}
[[ -f "$build/CTestTestfile.cmake" ]] || { echo "No tests built in $build: make test builds them" >&2; exit 2; }
cores=$(taskset -c "$cpus" nproc)
log=${STRESS_LOG:-$build/stress-test.log}

loader=
stop_load() {
    [[ -n "$loader" ]] && kill "$loader" 2>/dev/null && wait "$loader" 2>/dev/null
    loader=
}
trap stop_load EXIT
if ((load > 0)); then
    # A day is longer than any run; the load ends with the tests.
    taskset -c "$cpus" stress-ng --cpu "$cores" --cpu-load "$load" --timeout 1d --quiet &
    loader=$!
fi

echo "== tests on cores $cpus ($cores) with stress-ng at $load% beside them, each run until it fails, up to $repeat times"
start=$SECONDS
status=0
# The timeout is the ci preset's, which this build tree's own test file does not carry.
taskset -c "$cpus" ctest --test-dir "$build" -j "$cores" --timeout 600 --repeat "until-fail:$repeat" \
    --output-on-failure "$@" >"$log" 2>&1 || status=$?
stop_load
echo "== $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s; the whole log is $log"
sed -n '/tests passed/,$p' "$log"
exit $status
