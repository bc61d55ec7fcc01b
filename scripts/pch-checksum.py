#!/usr/bin/env python3
"""Writes the checksum that stands for a precompiled header in ccache's keys.

It covers the compiler, the command line and the bytes of every file the header was made from, with this folder's
own path taken out of both, so two clones that would make the same header give the same checksum.
Usage: pch-checksum.py SOURCE_DIR DEPFILE OUTPUT COMPILER ARGS...
"""
import hashlib
import os
import sys


def dependencies(depfile):
    """The prerequisites of a Make-style dependency file, in order."""
    with open(depfile, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    names, current, escaped = [], "", False
    for ch in rest:
        if escaped:
            current += ch
            escaped = False
        elif ch == "\\":
            escaped = True
        elif ch.isspace():
            if current:
                names.append(current)
            current = ""
        else:
            current += ch
    if current:
        names.append(current)
    return names


def main():
    source_dir, depfile, output, compiler, *args = sys.argv[1:]
    root = os.path.realpath(source_dir) + os.sep

    def portable(text):
        return text.replace(root, "").replace(os.path.realpath(source_dir), ".")

    digest = hashlib.sha256()
    compiler_path = os.path.realpath(compiler if os.sep in compiler else
                                     next((os.path.join(d, compiler) for d in os.environ["PATH"].split(os.pathsep)
                                           if os.path.isfile(os.path.join(d, compiler))), compiler))
    stat = os.stat(compiler_path)
    digest.update(f"{compiler_path}\0{stat.st_size}\0{stat.st_mtime_ns}\0".encode())
    for arg in args:
        digest.update(portable(arg).encode() + b"\0")
    for name in dependencies(depfile):
        path = os.path.realpath(name)
        digest.update(portable(path).encode() + b"\0")
        with open(path, "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(output + ".tmp", "w", encoding="ascii") as f:
        f.write(digest.hexdigest() + "\n")
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
