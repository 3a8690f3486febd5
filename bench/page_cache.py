#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Puts files into the page cache in a known state. How a file's pages sit in
# the cache changes what reading it costs: a file read in order comes back in
# large folios (up to 2 MiB each, where the file system and kernel allow them),
# which the kernel copies and maps in few steps; a file read a page at a time
# without read-ahead sits in 4 KiB folios, one step each. A file just written
# sits in large folios too, until memory reclaim breaks them up, so the same
# benchmark can give different figures on the same machine a few minutes apart.
#   bench/page_cache.py large|small FILE...
import os
import sys

PAGE = os.sysconf("SC_PAGE_SIZE")


def evict(fd):
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("large", "small"):
        sys.exit("usage: page_cache.py large|small FILE...")
    for name in sys.argv[2:]:
        fd = os.open(name, os.O_RDONLY)
        try:
            evict(fd)
            if sys.argv[1] == "large":
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_SEQUENTIAL)
                while os.read(fd, 8 << 20):
                    pass
            else:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_RANDOM)
                offset = 0
                while os.pread(fd, PAGE, offset):
                    offset += PAGE
        finally:
            os.close(fd)


if __name__ == "__main__":
    main()
