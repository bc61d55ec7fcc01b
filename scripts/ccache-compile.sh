#!/usr/bin/env bash
# Compiler launcher: ccache with the paths below the source folder hashed relative to it, so a clone or worktree
# in another folder is served from the same cache, precompiled headers included.
# Usage: ccache-compile.sh SOURCE_DIR COMPILER ARGS...
#
# A precompiled header holds the absolute paths of the folder it was made in, and the compiler reads the files
# behind those paths when it loads one. So a header is never taken from another folder's cache entry: it is cached
# with its build folder in the key. Its users name it only by a checksum of what went into it (the .sum file beside
# it, which ccache reads in place of the header's bytes), and that checksum is the same in every clone.
set -euo pipefail
source_dir=$1
shift
export CCACHE_BASEDIR="$source_dir" CCACHE_NOHASHDIR=true CCACHE_PCH_EXTSUM=true
# A miss compiles once and takes the included files from the dependency file, instead of preprocessing first.
export CCACHE_DEPEND=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# ccache leaves what follows -Xclang as it is: the precompiled header's paths are made relative here.
emits_pch=0 output="" depfile=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
    -emit-pch) emits_pch=1 ;;
    -o) output=${args[i + 1]} ;;
    -MF) depfile=${args[i + 1]} ;;
    "$source_dir"/*) [[ ${args[i - 1]:-} == -Xclang ]] && args[i]=$(realpath -s --relative-to=. "${args[i]}") ;;
    esac
done
set -- "${args[@]}"
if ((emits_pch == 0)); then
    exec ccache "$@"
fi

unset CCACHE_NOHASHDIR
rm -f "$output.sum"
ccache "$@"
[[ -n "$depfile" && -f "$depfile" ]] || { echo "ccache-compile.sh: no dependency file for $output" >&2; exit 1; }
exec python3 "$source_dir/scripts/pch-checksum.py" "$source_dir" "$depfile" "$output.sum" "$@"
