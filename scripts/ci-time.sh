#!/usr/bin/env bash
# Times CI as a small machine runs it: .ci/run on a fresh clone of HEAD pinned to CORES cores, first with an empty
# ccache (a new machine), then on a second clone in another folder with the first one's cache (the usual CI run
# after a developer's build). Prints each stage's wall time for both. Uncommitted changes are not in the clones.
# Usage: ci-time.sh CORES     (CI_TIME_CPUS=2,3 picks the cores; the default is the first CORES of this process's)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:?usage: ci-time.sh CORES}
if [[ -n "${CI_TIME_CPUS:-}" ]]; then
    cpus=$CI_TIME_CPUS
else
    cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
        awk -F- '{ if (NF == 2) for (c = $1; c <= $2; c++) print c; else print $1 }' | head -n "$cores" | paste -sd,)
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kairu-ci-time.XXXXXX")
echo "== ci-time: $(git -C "$root" rev-parse --short HEAD) on cpus $cpus; clones, cache and logs in $work"
export CCACHE_DIR="$work/ccache"

summary() {
    local log=$1
    grep -E '^== (configure|build|test stage|fuzz-run|fuzz stage):' "$log" | sed 's/^== //'
    grep -E '^Total Test time' "$log" | sed 's/^/tests: /'
    grep -E 'tests passed|tests failed out of' "$log" | tail -n 1
}
# What the build's time went to; in the warm clone, what the cache did not serve.
steps() {
    [[ -f $1/build/ci/.ninja_log ]] || return 0
    echo "build step time by kind:"
    bash "$root/scripts/ninja-steps.sh" "$1/build/ci/.ninja_log"
}

status=0
for run in cold warm; do
    git clone -q "$root" "$work/$run"
    start=$SECONDS
    (cd "$work/$run" && taskset -c "$cpus" bash .ci/run >"$work/$run.log" 2>&1) || status=$?
    total=$((SECONDS - start))
    [[ $run == cold ]] && cold_total=$total || warm_total=$total
    [[ $run == warm ]] && { echo "== warm ccache:"; CCACHE_DIR="$work/ccache" ccache -s | sed -n '/Hits/,/Misses/p'; }
    echo "== $run clone: $total s wall (exit $status)"
    summary "$work/$run.log"
    steps "$work/$run"
    # A clone's build tree is about 11 GB: only its log and the cache are needed after this.
    rm -rf "$work/$run/build"
    ((status == 0)) || break
    [[ $run == cold ]] && CCACHE_DIR="$work/ccache" ccache -z >/dev/null
done
echo "== totals: cold ${cold_total:-?} s, warm ${warm_total:-?} s on $cores cores"
exit $status
