#!/usr/bin/env bash
# Wake-ups of the optimised program as a user runs it: on its own Xvfb display and private session bus, with
# fresh folders and so no sound server. For each state (see bench/wakeup_driver.cpp) the voluntary context
# switches of every thread of the process are read from /proc over $KAIRU_WAKEUP_SECONDS (30) seconds, after
# 3 seconds to settle; printed per second in all and per thread name, with the state's target and the paints
# per second the program counted itself. Memory: the proportional set size (PSS) of the process with the
# window closed and no session 10 seconds after its start (target: at most 40 MB), and after a focus
# session and the window shown and closed again (at most 45 MB); start-up time is bench_startup's.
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

# PSS in MB, and beside it the private part alone: the shared libraries' part of PSS is divided among every
# process that maps them, so it moves with whatever else runs on the machine.
pss() {
    awk '/^Pss:/ {pss = $2} /^Private_(Clean|Dirty):/ {own += $2}
         END {printf "%.1f (private %.1f)", pss / 1024, own / 1024}' "/proc/$1/smaps_rollup"
}

# Starts the program in state $1 in folders of its own; sets `pid`, `runner` and `root`, or fails.
launch() {
    local scenario=$1
    root=$(mktemp -d)
    for folder in home config data cache state runtime; do mkdir -p "$root/$folder"; done
    chmod 700 "$root/runtime"
    local output="$root/output"
    : >"$output"
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" \
        XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=xcb \
        PULSE_SERVER="unix:$root/runtime/no-sound-server" \
        dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" "$driver" "$scenario" \
        >"$output" 2>"$root/errors" &
    runner=$!
    pid=""
    for _ in $(seq 1200); do
        pid=$(awk '/^ready / {print $2}' "$output")
        [[ -n "$pid" ]] && break
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$pid" ]] && return 0
    echo "the program did not get ready in $scenario" >&2
    tail -20 "$root/errors" >&2
    kill "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    rm -rf "$root"
    return 1
}

finish() {
    kill -TERM "$pid"
    wait "$runner" || true
    grep -A8 '^paints/s' "$root/output" || true
    rm -rf "$root"
}

run() {
    local scenario=$1 target=$2 started=$SECONDS
    echo "== wakeups $scenario (target: $target)"
    launch "$scenario" || return 1
    sleep 3
    snapshot "$pid" >"$root/before"
    local from=$EPOCHREALTIME
    if [[ $scenario == closed ]]; then
        # The start-up memory figure falls inside the count.
        sleepUntil $((started + 10))
        echo "PSS 10 s after start, window closed, no session: $(pss "$pid") MB (target: at most 40 MB)"
        sleepUntil $((started + 10 + seconds - 7))
    else
        sleep "$seconds"
    fi
    snapshot "$pid" >"$root/after"
    rates "$root/before" "$root/after" "$(awk -v a="$from" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}')"
    finish
}

memoryAfterSession() {
    echo "== memory after a session"
    launch after || return 1
    sleep 5
    echo "PSS after a focus session, the window shown and closed: $(pss "$pid") MB (target: at most 45 MB)"
    finish
}

failed=0
run closed "0/s" || failed=1
run idle "at most 1 a minute beyond painting the minute" || failed=1
run tray "at most 1.05/s" || failed=1
run dial "at most 2/s, one dial paint a second" || failed=1
run mini "the mini player's clock and bar: one paint a second each" || failed=1
memoryAfterSession || failed=1
exit $failed
