#!/usr/bin/env bash
# Runs every benchmark executable and prints its figures.
set -euo pipefail
dir=$1
export QT_QPA_PLATFORM=offscreen
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
for b in "$dir"/bench_*; do
    [[ -x "$b" ]] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_counters_tabular=true
done
