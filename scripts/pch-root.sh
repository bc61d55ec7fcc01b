#!/usr/bin/env bash
# ccache's prefix command for compiles that make or read a precompiled header: runs the compiler with the source
# folder as the header's root (-isysroot), which ccache must neither hash nor make relative (ccache-compile.sh).
exec "$@" -Xclang -isysroot -Xclang "${KAIRU_PCH_ROOT:?}"
