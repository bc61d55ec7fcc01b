#!/usr/bin/env bash
# The moc cache: a second clone is served what the first one's moc wrote, with its own paths in the dependency
# file; a change to the input or to a header moc follows is a miss; a failed moc stores nothing; KAIRU_MOC_CACHE=0
# always runs moc. Usage: test_moc_cache.sh FOLDER (where CMake put moc-clone-a, moc-clone-b and counting-moc).
set -euo pipefail
here=$1
work=$(mktemp -d)
trap 'rm -rf "$work" "$here/clone-a" "$here/clone-b"' EXIT
export CCACHE_DIR=$work/ccache KAIRU_MOC_RUNS=$work/runs
: >"$KAIRU_MOC_RUNS"
failures=0

check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "PASS: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
runs() { wc -l <"$KAIRU_MOC_RUNS"; }
variants() { find "$CCACHE_DIR/kairu-moc" -name '*.deps' 2>/dev/null | wc -l; }

# A header with a Q_OBJECT class whose enum comes from a header beside it: moc follows that include.
write_clone() { # write_clone CLONE SIGNAL
    rm -rf "${here:?}/$1"
    mkdir -p "$here/$1/src" "$here/$1/build"
    printf '#pragma once\n#define KAIRU_SPEED_VALUES Slow, Fast\n' >"$here/$1/src/speeds.h"
    cat >"$here/$1/src/widget.h" <<EOF
#pragma once
#include <QObject>
#include "speeds.h"
class Widget : public QObject {
    Q_OBJECT
public:
    enum Speed { KAIRU_SPEED_VALUES };
    Q_ENUM(Speed)
Q_SIGNALS:
    void $2();
};
EOF
}
moc() { # moc CLONE [INPUT]: the wrapper as automoc calls it
    "$here/moc-$1" -I"$here/$1/src" -I/usr/include -DQT_CORE_LIB --output-dep-file \
        -o "$here/$1/build/moc_widget.cpp" "$here/$1/${2:-src/widget.h}"
}

write_clone clone-a changed
write_clone clone-b changed
moc clone-a
check "the first call runs moc" test "$(runs)" -eq 1
check "its output is stored" test "$(variants)" -eq 1
check "the dependency file names the header moc followed" grep -q "$here/clone-a/src/speeds.h" \
    "$here/clone-a/build/moc_widget.cpp.d"
first=$(<"$here/clone-a/build/moc_widget.cpp")

rm "$here/clone-a/build/moc_widget.cpp" "$here/clone-a/build/moc_widget.cpp.d"
moc clone-a
check "the same call again is served" test "$(runs)" -eq 1
check "with the same output" test "$(<"$here/clone-a/build/moc_widget.cpp")" == "$first"

moc clone-b
check "another clone is served" test "$(runs)" -eq 1
check "with the same output" test "$(<"$here/clone-b/build/moc_widget.cpp")" == "$first"
check "its dependency file names its own files" grep -q "$here/clone-b/src/speeds.h" \
    "$here/clone-b/build/moc_widget.cpp.d"
check "and none of the first clone's" bash -c '! grep -q "clone-a" "$1"' _ "$here/clone-b/build/moc_widget.cpp.d"
check "nor the cache's placeholder" bash -c '! grep -q "kairu-source" "$1"' _ "$here/clone-b/build/moc_widget.cpp.d"
check "the output's first line is the output's path" grep -q "^$here/clone-b/build/moc_widget.cpp:" \
    "$here/clone-b/build/moc_widget.cpp.d"

printf '#pragma once\n#define KAIRU_SPEED_VALUES Slow, Fast, Faster\n' >"$here/clone-b/src/speeds.h"
moc clone-b
check "a changed header that moc follows is a miss" test "$(runs)" -eq 2
check "and moc's output has the change" grep -q "Faster" "$here/clone-b/build/moc_widget.cpp"
moc clone-a
check "the first clone is still served its own variant" test "$(runs)" -eq 2
check "without the change" bash -c '! grep -q "Faster" "$1"' _ "$here/clone-a/build/moc_widget.cpp"

sed -i 's/void changed()/void moved()/' "$here/clone-a/src/widget.h"
moc clone-a
check "a changed input is a miss" test "$(runs)" -eq 3
check "and moc's output has the change" grep -q "moved" "$here/clone-a/build/moc_widget.cpp"

stored=$(variants)
printf '#pragma once\nclass Broken : public QObject {\nQ_SIGNALS:\n    void f();\n};\n' >"$here/clone-a/src/broken.h" # no Q_OBJECT
status=0
moc clone-a src/broken.h 2>/dev/null || status=$?
check "moc's failure is the wrapper's" test "$status" -ne 0
check "and nothing is stored for it" test "$(variants)" -eq "$stored"

KAIRU_MOC_CACHE=0 moc clone-a
check "KAIRU_MOC_CACHE=0 runs moc" test "$(runs)" -eq 5

((failures == 0)) || { echo "$failures failed"; exit 1; }
echo "all passed"
