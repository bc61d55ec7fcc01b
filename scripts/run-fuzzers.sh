#!/usr/bin/env bash
# Runs every libFuzzer target of a build folder for a bounded time, on a scratch corpus seeded from fuzz/corpus.
# The targets run side by side (one per core, each is single-threaded). Afterwards one line per target and a
# verdict ("== fuzzers: ..."); a target's own log is printed only when it found a failing input, so a passing run
# does not push the tests' results out of a CI log's tail.
# Usage: run-fuzzers.sh <folder of fuzz targets> [seconds per target]
set -euo pipefail
targets=$1
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_one() {
    local target=$1 name
    name=$(basename "$target")
    local scratch
    scratch=$(mktemp -d)
    echo "== $name: $seconds s"
    if ! "$target" "$scratch" "$root/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$targets/$name-" 2>&1; then
        echo "!! $name found a failing input (saved under $targets)"
        rm -rf "$scratch"
        return 1
    fi
    rm -rf "$scratch"
}

names=()
pids=()
for target in "$targets"/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue # skips CMake's autogen folders
    [[ $target == *_replay ]] && continue          # the test build's seed replays beside them
    while (($(jobs -rp | wc -l) >= $(nproc))); do
        wait -n || true
    done
    name=$(basename "$target")
    run_one "$target" >"$logs/$name.log" &
    names+=("$name")
    pids+=($!)
done
failed=()
for i in "${!names[@]}"; do
    if ! wait "${pids[$i]}"; then
        failed+=("${names[$i]}")
        tail -n 80 "$logs/${names[$i]}.log"
    fi
done
# Coverage after the seeds and at the end, per target: a fuzzer whose figures do not grow is not exploring.
for name in "${names[@]}"; do
    seeds=$(grep -m 1 INITED "$logs/$name.log" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    end=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$logs/$name.log" | tail -n 1 || true)
    printf '%-28s seeds %s, end %s\n' "$name" "${seeds:-?}" "${end:-?}"
done
if ((${#names[@]} == 0)); then
    echo "== fuzzers: none found in $targets"
    exit 1
fi
if ((${#failed[@]} > 0)); then
    echo "== fuzzers: ${#failed[@]} of ${#names[@]} found a failing input: ${failed[*]}"
    exit 1
fi
echo "== fuzzers: ${#names[@]} passed, $seconds s each"
