#!/usr/bin/env bash
# Link launcher of a test folder's program: every test file's object defines main, so each is linked from a copy
# whose main is renamed after the test (kairu_test_main_<test>), which the program's own main calls by name.
# Usage: link-test-runner.sh OBJCOPY LINK COMMAND...
set -euo pipefail
objcopy=$1
shift
command=()
for arg in "$@"; do
    if [[ $arg =~ CMakeFiles/([A-Za-z0-9_]+)\.dir/(.*/)?test_[^/]*\.cpp\.o$ ]]; then
        renamed="${arg%.o}.entry.o"
        if [[ ! -e $renamed || $arg -nt $renamed ]]; then
            "$objcopy" --redefine-sym "main=kairu_test_main_${BASH_REMATCH[1]}" "$arg" "$renamed.tmp"
            mv -f "$renamed.tmp" "$renamed"
        fi
        arg=$renamed
    fi
    command+=("$arg")
done
exec "${command[@]}"
