#!/usr/bin/env python3
"""Packs a project folder into the input form of fuzz/project_folder_fuzz.cpp, for its corpus.

Each entry of the folder becomes: kind (1 byte: 0 file, 1 FIFO, 2 directory, 3 symbolic link), name length
(1 byte), name, data length (4 bytes, little-endian), data (a file's bytes or a link's target).

    fuzz/pack_project_folder.py FOLDER OUT [--max-file-bytes N]

Files larger than N bytes (default 16384) are left out: the fuzzer works best on small inputs, and the
layer list and state files that matter are far smaller than the pictures.
"""
import argparse
import os
import stat
import struct
import sys


def entry(kind, name, data):
    raw = name.encode("utf-8", "surrogateescape")
    if len(raw) > 255:
        raise ValueError(f"name too long: {name!r}")
    return bytes([kind, len(raw)]) + raw + struct.pack("<I", len(data)) + data


def pack(folder, max_file_bytes):
    out = bytearray()
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        st = os.lstat(path)
        if stat.S_ISLNK(st.st_mode):
            out += entry(3, name, os.readlink(path).encode("utf-8", "surrogateescape"))
        elif stat.S_ISFIFO(st.st_mode):
            out += entry(1, name, b"")
        elif stat.S_ISDIR(st.st_mode):
            out += entry(2, name, b"")
        elif stat.S_ISREG(st.st_mode) and st.st_size <= max_file_bytes:
            with open(path, "rb") as f:
                out += entry(0, name, f.read())
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("out")
    parser.add_argument("--max-file-bytes", type=int, default=16384)
    args = parser.parse_args()
    data = pack(args.folder, args.max_file_bytes)
    with open(args.out, "wb") as f:
        f.write(data)
    print(f"{args.out}: {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
