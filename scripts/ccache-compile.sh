#!/usr/bin/env bash
# Compiler launcher: ccache with the paths below the source folder hashed relative to it, so a clone or worktree
# in another folder is served from the same cache, precompiled headers included.
# Usage: ccache-compile.sh SOURCE_DIR COMPILER ARGS...
#
# A precompiled header holds the paths of the files it was made from, and the compiler reads the files behind them
# when it loads one. So it is made relocatable: those paths are kept relative to a root given as -isysroot (the
# source folder; the system headers lie outside it and keep their own paths), and every compile that makes or reads
# one names its own source folder as that root. ccache would make that path relative like the others, and a
# relative root relocates nothing, so it is added by pch-root.sh as ccache runs the compiler, outside the hash.
# Users of a header name it by a checksum of what went into it (the .sum file beside it, which ccache reads in
# place of the header's bytes), and that checksum is the same in every clone.
set -euo pipefail
source_dir=$1
shift
export CCACHE_BASEDIR="$source_dir" CCACHE_NOHASHDIR=true CCACHE_PCH_EXTSUM=true
# A miss compiles once and takes the included files from the dependency file, instead of preprocessing first.
export CCACHE_DEPEND=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# ccache leaves what follows -Xclang as it is: the precompiled header's paths are made relative here.
emits_pch=0 uses_pch=0 output="" depfile=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
    -emit-pch) emits_pch=1 ;;
    -include-pch) uses_pch=1 ;;
    -o) output=${args[i + 1]} ;;
    -MF) depfile=${args[i + 1]} ;;
    "$source_dir"/*)
        if [[ ${args[i - 1]:-} == -Xclang ]]; then
            # Relative to the build folder the compiler runs in; realpath only for a path outside it (a fork per
            # path was a fifth of a cache hit's time).
            if [[ ${args[i]} == "$PWD"/* ]]; then
                args[i]=${args[i]#"$PWD"/}
            else
                args[i]=$(realpath -s --relative-to=. "${args[i]}")
            fi
        fi
        ;;
    esac
done
set -- "${args[@]}"
if ((emits_pch || uses_pch)); then
    export CCACHE_PREFIX="$source_dir/scripts/pch-root.sh" KAIRU_PCH_ROOT="$source_dir"
fi
if ((emits_pch == 0)); then
    exec ccache "$@"
fi

rm -f "$output.sum"
ccache "$@" -Xclang -relocatable-pch
[[ -n "$depfile" && -f "$depfile" ]] || { echo "ccache-compile.sh: no dependency file for $output" >&2; exit 1; }
# Debian's own interpreter (scripts/install-deps.sh installs it): a version manager's shim first in PATH takes half a
# second to start one.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
exec "$python" "$source_dir/scripts/pch-checksum.py" "$source_dir" "$depfile" "$output.sum" "$@"
