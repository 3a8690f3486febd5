#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the 1 GiB files of the search benchmarks into DIR, each holding no
start code after its first few:
  random.m1v      a sequence header, then random bytes with every 00 00 01
                  broken up;
  zeros.m1v       a sequence header, then zero bytes;
  system-gap.mpg  a pack header, a system header and a video packet holding
                  a sequence header, then random bytes as above (the system
                  analysis searches the gap for an audio packet, the video
                  analysis for the code after the sequence header).
Existing files of the right size are kept.
  big_files.py DIR"""
import os
import sys

SIZE = 1 << 30
CHUNK = 1 << 24
SEQUENCE = bytes.fromhex("000001B3160120C302D020A4")  # 352x288, 25 fps
SYSTEM = (bytes.fromhex("000001BA2100010001800001")  # pack header
          + bytes.fromhex("000001BB000C80177105E1FFE0E0E8C0C020")  # system header
          + bytes.fromhex("000001E0") + (len(SEQUENCE) + 1).to_bytes(2, "big") + b"\x0F" + SEQUENCE)


def write(path, head, zeros):
    if os.path.exists(path) and os.path.getsize(path) == len(head) + SIZE:
        return
    with open(path + ".part", "wb") as f:
        f.write(head)
        for _ in range(SIZE // CHUNK):
            if zeros:
                f.write(bytes(CHUNK))
            else:
                b = bytearray(os.urandom(CHUNK).replace(b"\x00\x00\x01", b"\x00\x02\x01"))
                b[0] = b[-1] = 0xFF  # no code across chunk borders
                f.write(b)
    os.replace(path + ".part", path)


def main():
    out = sys.argv[1]
    write(os.path.join(out, "random.m1v"), SEQUENCE, False)
    write(os.path.join(out, "zeros.m1v"), SEQUENCE, True)
    write(os.path.join(out, "system-gap.mpg"), SYSTEM, False)


main()
