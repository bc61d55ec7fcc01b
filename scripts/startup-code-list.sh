#!/usr/bin/env bash
# Writes cmake/StartupCode.txt: the functions of the optimised program that run from its start to idle, with the
# window closed and with it shown on the idle screen, by linker name, so the build lays them out together (see
# cmake/StartupCode.cmake). Runs the wake-up driver of bench-wakeups.sh under callgrind in each state, in
# folders of its own on its own display and bus, and lists the functions of the program that ran.
# Usage: startup-code-list.sh <release build folder>   (needs valgrind, xvfb-run, dbus-run-session)
set -euo pipefail
build=$1
driver=$(realpath "$build/bench/kairu-wakeup-driver")
list="$(dirname "$0")/../cmake/StartupCode.txt"
[[ -x "$driver" ]] || { echo "No $driver" >&2; exit 1; }
for tool in valgrind callgrind_control xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "startup-code-list: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the driver in state $1 until $2 seconds after it is ready, then writes the names of the program's
# functions that ran to $work/$1.
profile() {
    local state=$1 after=$2 root="$work/$1-run"
    for folder in home config data cache state runtime; do mkdir -p "$root/$folder"; done
    chmod 700 "$root/runtime"
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" \
        XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" QT_QPA_PLATFORM=xcb \
        PULSE_SERVER="unix:$root/runtime/no-sound-server" \
        dbus-run-session -- xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
        valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
        --callgrind-out-file="$root/profile" "$driver" "$state" >"$root/output" 2>"$root/errors" &
    local runner=$! pid=""
    for _ in $(seq 3000); do
        pid=$(awk '/^ready / {print $2}' "$root/output")
        [[ -n "$pid" ]] && break
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z "$pid" ]]; then
        echo "The driver did not get ready in state $state" >&2
        tail -20 "$root/errors" >&2
        kill "$runner" 2>/dev/null || true
        return 1
    fi
    sleep "$after"
    # Dumped while running: what runs when the program quits is not start-up code.
    callgrind_control --dump "$pid" >/dev/null
    sleep 3
    kill -KILL "$pid"
    wait "$runner" || true
    # "ob=" names the binary of the "fn=" lines that follow; a name repeated in a cycle ends in 'N.
    awk -v program="$driver" '
        /^ob=/ { object = substr($0, 4); next }
        /^fn=/ && object == program { name = substr($0, 4); sub(/'"'"'[0-9]+$/, "", name); if (name ~ /^_Z/) print name }
    ' "$root"/profile.* >"$work/$state"
}

profile idle 15
profile closed 10
{
    cat <<'EOF'
# The functions the optimised program runs from its start to idle, with the window shown and closed, by linker
# name: laid out first in its code (see StartupCode.cmake). Written by scripts/startup-code-list.sh; edit by
# running it again.
EOF
    cat "$work/idle" "$work/closed" | awk '!seen[$0]++'
} >"$list"
echo "$(grep -vc '^#' "$list") functions in $list"
