#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The start-up benchmark's hook in the built program, on the offscreen
# platform: with ORVANE_EXIT_AFTER_FIRST_PAINT=1 the program opens FILE, paints
# its sheet and exits 0 by itself; without it, the sheet stays open.
#   first-paint-exit.sh PROGRAM FILE
set -u
program=$1
file=$2
export QT_QPA_PLATFORM=offscreen
failed=0

ORVANE_EXIT_AFTER_FIRST_PAINT=1 timeout 30 "$program" "$file" >/dev/null 2>&1
rc=$?
if [ $rc -ne 0 ]; then
    echo "with ORVANE_EXIT_AFTER_FIRST_PAINT=1: exit status $rc, expected 0 (124: still open after 30 s)"
    failed=1
fi

env -u ORVANE_EXIT_AFTER_FIRST_PAINT timeout 1 "$program" "$file" >/dev/null 2>&1
rc=$?
if [ $rc -ne 124 ]; then
    echo "without ORVANE_EXIT_AFTER_FIRST_PAINT: ended by itself within 1 s (status $rc)"
    failed=1
fi
exit $failed
