#!/usr/bin/env bash
# Times `make test`'s three steps (configure, build, test) as wall and CPU time, then names the slowest build
# steps and tests, so the next slowdown is seen where it starts.
# Usage: time-test.sh [jobs [test jobs]]   (FRESH=1 removes build/ci first, for a cold build; the ccache stays)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
test_jobs=${2:-$((jobs * 2))}
build=build/ci
[[ "${FRESH:-0}" == 1 ]] && rm -rf "$build"

report=$(mktemp)
trap 'rm -f "$report"' EXIT
step() {
    local name=$1
    shift
    local times
    times=$(mktemp)
    local status=0
    /usr/bin/time -f "%e %U %S" -o "$times" "$@" || status=$?
    read -r wall user sys < <(tail -n 1 "$times")
    rm -f "$times"
    printf '%-10s %8.1f s wall %9.1f s CPU\n' "$name" "$wall" "$(echo "$user + $sys" | bc)" >>"$report"
    return $status
}

status=0
logged=0
[[ -f "$build/.ninja_log" ]] && logged=$(wc -l <"$build/.ninja_log")
step configure cmake --preset ci >/dev/null || status=$?
((status == 0)) && { step build cmake --build --preset ci -j "$jobs" >/dev/null || status=$?; }
((status == 0)) && { step test ctest --preset ci -j "$test_jobs" >"$build/time-test-ctest.log" 2>&1 || status=$?; }

echo "== make test, $jobs build jobs, $test_jobs test jobs"
cat "$report"
if [[ -f "$build/.ninja_log" ]]; then
    echo "== slowest build steps (s)"
    # Only this run's lines count; a build edge with several outputs is logged once per output.
    awk -v from="$logged" 'NR > from && !/^#/ && !seen[$1 " " $2]++ { printf "%8.1f %s\n", ($2 - $1) / 1000, $4 }' "$build/.ninja_log" |
        sort -rn | sed -n 1,15p
    echo "== summed step time by kind"
    bash scripts/ninja-steps.sh "$build/.ninja_log" "$logged"
fi
if [[ -f "$build/time-test-ctest.log" ]]; then
    echo "== slowest tests (s)"
    grep -E 'Test +#[0-9]+:' "$build/time-test-ctest.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
        sort -rn | sed -n 1,10p # reads to the end: head would leave sort to die of SIGPIPE under pipefail
    tail -n 3 "$build/time-test-ctest.log"
fi
exit $status
