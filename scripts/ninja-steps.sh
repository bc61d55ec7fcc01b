#!/usr/bin/env bash
# Sums a build's ninja log by kind of step, so a warm build shows what ccache could not serve: precompiled
# headers (built again in every folder), links, moc, and the compilations (mostly cache hits when warm).
# Usage: ninja-steps.sh NINJA_LOG [FIRST_LINE]   (only the lines after FIRST_LINE count: one run's steps)
set -euo pipefail
awk -v from="${2:-0}" 'NR > from && !/^#/ && !seen[$1 " " $2]++ {
        d = ($2 - $1) / 1000
        if ($4 ~ /cmake_pch\.hxx\.pch$/) kind = "precompiled headers"
        else if ($4 ~ /\.o$/) kind = "compile"
        else if ($4 ~ /_moc\/[^\/]+\.moc$/) kind = "tests own moc"
        else if ($4 ~ /autogen/) kind = "automoc"
        else if ($4 ~ /\.so$/) kind = "link libraries"
        else if ($4 ~ /^tests\/|^fuzz\//) kind = "link tests"
        else kind = "other"
        time[kind] += d; steps[kind]++
    }
    END { for (kind in time) printf "%8.0f s %6d steps  %s\n", time[kind], steps[kind], kind }' "$1" | sort -rn
