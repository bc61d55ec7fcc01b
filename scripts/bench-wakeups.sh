#!/usr/bin/env bash
# Wake-ups and memory of the optimised program as a user runs it: on its own Xvfb display and private session
# bus, with fresh folders and so no sound server. For each state (see bench/wakeup_driver.cpp) the voluntary
# context switches of every thread of the process are read from /proc over $KAIRU_WAKEUP_SECONDS (30) seconds,
# after 3 seconds to settle; printed per second in all and per thread name, with the state's target and the
# paints per second the program counted itself. Memory: the proportional set size (PSS) with its anonymous
# and file-backed parts, 12 seconds after its start with the window shown on the idle screen, 10 seconds after
# its start with the window closed, 10 seconds after a walk through every page of the rail back to the idle
# screen, and after a whole focus session and its reflection, back at idle with the window shown and then
# closed; each with its largest parts by mapping and beside it the same figures for the Debian package kteatime
# (a Qt tray timer) when it is installed. The goal is on the anonymous part after the walk: what the process
# owns, where the file-backed part is shared and given back by the system under pressure. Start-up time is
# bench_startup's.
# Usage: bench-wakeups.sh <release build folder>
set -euo pipefail
build=$1
driver="$build/bench/kairu-wakeup-driver"
seconds=${KAIRU_WAKEUP_SECONDS:-30}
[[ -x "$driver" ]] || { echo "No $driver" >&2; exit 1; }
for tool in xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "bench-wakeups: $tool is missing" >&2; exit 1; }
done

# "<tid> <thread name> <voluntary switches>" for every thread of $1.
snapshot() {
    local task
    for task in /proc/"$1"/task/*; do
        local tid=${task##*/} name switches
        name=$(cat "$task/comm" 2>/dev/null) || continue
        switches=$(awk '/^voluntary_ctxt_switches:/ {print $2}' "$task/status" 2>/dev/null) || continue
        [[ -n "$switches" ]] && printf '%s\t%s\t%s\n' "$tid" "${name// /_}" "$switches"
    done
}

# Wake-ups per second between two snapshots $3 seconds apart: in all, then per thread name. A thread that ended meanwhile
# counts for nothing; one that began counts from zero.
rates() {
    awk -F'\t' -v seconds="$3" '
        NR == FNR { before[$1] = $3; next }
        { delta = $3 - ($1 in before ? before[$1] : 0); total += delta; byName[$2] += delta; threads[$2]++ }
        END {
            printf "wakeups/s %.3f\n", total / seconds
            for (name in byName)
                if (byName[name] > 0)
                    printf "  %-24s %8.3f/s (%d thread%s)\n", name, byName[name] / seconds, threads[name],
                           (threads[name] > 1 ? "s" : "")
        }' "$1" "$2"
}

# Sleeps until the shell's clock ($SECONDS) reads $1.
sleepUntil() {
    (($1 > SECONDS)) && sleep $(($1 - SECONDS))
    return 0
}

# PSS in MB and its two parts: anonymous (the heap, stacks and pictures: what the process itself owns) and
# file-backed (code, constants and fonts mapped from files, shared with every process that maps them and
# dropped by the system under pressure, so it moves with whatever else runs). Shared memory (X images) is named
# too when there is any.
pss() {
    awk '/^Pss:/ {pss = $2} /^Pss_Anon:/ {anon = $2} /^Pss_File:/ {file = $2} /^Pss_Shmem:/ {shmem = $2}
         END {
             printf "%.1f (anonymous %.1f, file %.1f", pss / 1024, anon / 1024, file / 1024
             if (shmem >= 52) printf ", shared memory %.1f", shmem / 1024
             printf ")"
         }' "/proc/$1/smaps_rollup"
}

# The anonymous part of PSS in kB.
anonymousPss() {
    awk '/^Pss_Anon:/ {print $2}' "/proc/$1/smaps_rollup"
}

# The largest parts of process $1's PSS, by what is mapped: a library by its name, the heap, other anonymous
# memory, and the program itself by code, relocated tables (written once at load, so private) and data.
pssParts() {
    local program
    program=$(basename "$(readlink "/proc/$1/exe")")
    awk -v program="$program" '
        /^[0-9a-f]+-[0-9a-f]+ / {
            name = $6 == "" ? "[anonymous]" : $6
            if (name !~ /^\[/) {
                count = split(name, parts, "/")
                name = parts[count]
                sub(/\.so[.0-9]*$/, "", name)
                if (name == program)
                    name = name ($2 ~ /x/ ? " code" : $2 ~ /w/ ? " data" : " tables and constants")
            }
            next
        }
        /^Pss:/ { part[name] += $2 }
        END { for (name in part) if (part[name] >= 512) printf "%.1f\t%s\n", part[name] / 1024, name }
    ' "/proc/$1/smaps" | sort -rn | head -12 | awk -F'\t' '{printf "    %6.1f MB  %s\n", $1, $2}'
}

# Prints "PSS <what>: <PSS> MB (anonymous ..., file ...) (<the goal>; <the peer's>)" and the largest parts. With
# a goal of $2 MB on the anonymous part, a figure above it fails the script at its end.
memory() {
    local what=$1 goal=${2:-} target="no goal of its own"
    [[ -n $goal ]] && target="goal: anonymous at most $goal MB"
    echo "PSS $what: $(pss "$pid") MB ($target; $peer)"
    pssParts "$pid"
    if [[ -n $goal ]] && (($(anonymousPss "$pid") > goal * 1024)); then
        echo "  above the goal" >&2
        aboveGoal=1
    fi
}

# Starts `$@` in folders of its own on its own display and bus; it prints "ready <pid>" once in the state to
# measure. Sets `pid`, `runner` and `root`, or fails.
launchCommand() {
    root=$(mktemp -d)
    for folder in home config data cache state runtime; do mkdir -p "$root/$folder"; done
    chmod 700 "$root/runtime"
    local output="$root/output"
    : >"$output"
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" \
        XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=xcb \
        PULSE_SERVER="unix:$root/runtime/no-sound-server" \
        dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" "$@" \
        >"$output" 2>"$root/errors" &
    runner=$!
    pid=""
    waitForLine ready && pid=$(awk '/^ready / {print $2}' "$output")
    [[ -n "$pid" ]] && return 0
    echo "$* did not get ready" >&2
    tail -20 "$root/errors" >&2
    kill "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    rm -rf "$root"
    return 1
}

# Waits up to 2 minutes for the launched program to print a line starting with word $1.
waitForLine() {
    for _ in $(seq 1200); do
        grep -q "^$1\b" "$root/output" && return 0
        kill -0 "$runner" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts the program in state $1.
launch() {
    launchCommand "$driver" "$1"
}

finish() {
    kill -TERM "$pid"
    wait "$runner" || true
    grep -A8 '^paints/s' "$root/output" || true
    rm -rf "$root"
}

# The same figure for a Qt tray timer from Debian, measured the same way: 12 s after its start.
peerFigure() {
    if ! command -v kteatime >/dev/null; then
        peer="kteatime: not installed"
        return
    fi
    local started=$SECONDS
    # shellcheck disable=SC2016 # $$ is the shell's own, which becomes kteatime
    if ! launchCommand sh -c 'echo "ready $$"; exec kteatime'; then
        peer="kteatime: did not start"
        return
    fi
    sleepUntil $((started + 12))
    peer="kteatime $(pss "$pid") MB"
    echo "== kteatime, 12 s after start: $peer"
    pssParts "$pid"
    finish
}

run() {
    local scenario=$1 target=$2 started=$SECONDS
    echo "== wakeups $scenario (target: $target)"
    launch "$scenario" || return 1
    sleep 3
    snapshot "$pid" >"$root/before"
    local from=$EPOCHREALTIME
    # The start-up memory figures fall inside the count.
    if [[ $scenario == closed ]]; then
        sleepUntil $((started + 10))
        memory "10 s after start, window closed, no session"
        sleepUntil $((started + 10 + seconds - 7))
    elif [[ $scenario == idle ]]; then
        sleepUntil $((started + 12))
        memory "12 s after start, window shown on the idle screen"
        sleepUntil $((started + 12 + seconds - 9))
    else
        sleep "$seconds"
    fi
    snapshot "$pid" >"$root/after"
    rates "$root/before" "$root/after" "$(awk -v a="$from" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}')"
    finish
}

memoryAfterWalk() {
    echo "== memory after a walk through the rail's pages, back on the idle screen"
    launch walk || return 1
    sleep 10
    memory "10 s after a walk through the rail, window shown" 16
    finish
}

memoryAfterSession() {
    echo "== memory after a focus session and its reflection, back at idle"
    launch after || return 1
    sleep 5
    memory "after a session, window shown"
    if ! waitForLine closed; then
        echo "the window was not closed" >&2
        finish
        return 1
    fi
    sleep 5
    memory "after a session, window closed"
    finish
}

failed=0
aboveGoal=0
peerFigure
run closed "0/s" || failed=1
run idle "at most 1 a minute beyond painting the minute" || failed=1
run tray "at most 1.05/s" || failed=1
run dial "at most 2/s, one dial paint a second" || failed=1
run mini "the mini player's clock and bar: one paint a second each" || failed=1
run sync "at most 1/s beyond the closed window's" || failed=1
run unsync "as the closed window: 0/s" || failed=1
memoryAfterWalk || failed=1
memoryAfterSession || failed=1
((aboveGoal == 0)) || failed=1
exit $failed
