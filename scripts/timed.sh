#!/usr/bin/env bash
# Runs one step of a build and prints its wall and CPU time after it, so every log shows where the time went.
# Usage: timed.sh NAME COMMAND [ARGS...]
set -uo pipefail
name=$1
shift
times=$(mktemp)
trap 'rm -f "$times"' EXIT
/usr/bin/time -f "%e %U %S" -o "$times" "$@"
status=$?
read -r wall user sys < <(tail -n 1 "$times")
awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v c="$(nproc)" 'BEGIN { printf "== %s: %.0f s wall, %.0f s CPU, %d cores\n", n, w, u + s, c }'
exit $status
