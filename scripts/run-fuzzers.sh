#!/usr/bin/env bash
# Runs every libFuzzer target of a build folder for a bounded time, on a scratch corpus seeded from fuzz/corpus.
# Usage: run-fuzzers.sh <folder of fuzz targets> [seconds per target]
set -euo pipefail
targets=$1
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
status=0
for target in "$targets"/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue # skips CMake's autogen folders
    name=$(basename "$target")
    scratch=$(mktemp -d)
    echo "== $name: $seconds s"
    if ! "$target" "$scratch" "$root/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$targets/$name-"; then
        echo "!! $name found a failing input (saved under $targets)"
        status=1
    fi
    rm -rf "$scratch"
done
exit $status
