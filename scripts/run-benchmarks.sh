#!/usr/bin/env bash
# Runs every benchmark executable and prints its figures. The build folder also holds CMake's autogen
# folders (bench_*_autogen) and object folders: only regular executable files are benchmarks. Every
# benchmark runs even when one fails; the script then fails and names them.
set -euo pipefail
dir=$1
export QT_QPA_PLATFORM=offscreen
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
ran=0
failed=()
for b in "$dir"/bench_*; do
    [[ -f "$b" && -x "$b" ]] || continue
    echo "== $(basename "$b")"
    ran=$((ran + 1))
    "$b" --benchmark_counters_tabular=true || failed+=("$(basename "$b")")
done
# The program's wake-ups, counted from outside on a display and session bus of its own.
if [[ -x "$dir/kairu-wakeup-driver" ]]; then
    ran=$((ran + 1))
    bash "$(dirname "$0")/bench-wakeups.sh" "$dir/.." || failed+=(bench-wakeups.sh)
fi
if ((ran == 0)); then
    echo "No benchmark executables in $dir" >&2
    exit 1
fi
if ((${#failed[@]} > 0)); then
    echo "Failed benchmarks: ${failed[*]}" >&2
    exit 1
fi
