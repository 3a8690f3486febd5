#!/usr/bin/env bash
# The start-up benchmark's hook in the built program, on the offscreen
# platform: with ORVANE_EXIT_AFTER_FIRST_PAINT=1 the program opens FILE, paints
# its sheet and exits 0 by itself; without it, the sheet stays open. Up to
# the first paint no image-format plugin is loaded: the logo and the icon are
# formats built into Qt.
#   first-paint-exit.sh PROGRAM FILE
set -u
program=$1
file=$2
export QT_QPA_PLATFORM=offscreen
failed=0

log=$(QT_DEBUG_PLUGINS=1 ORVANE_EXIT_AFTER_FIRST_PAINT=1 timeout 30 "$program" "$file" 2>&1 >/dev/null)
rc=$?
if [ $rc -ne 0 ]; then
    echo "with ORVANE_EXIT_AFTER_FIRST_PAINT=1: exit status $rc, expected 0 (124: still open after 30 s)"
    failed=1
fi
if grep 'imageformats/.*loaded library' <<<"$log" | grep -v unloaded; then
    echo "image-format plugins loaded at start (above)"
    failed=1
fi

env -u ORVANE_EXIT_AFTER_FIRST_PAINT timeout 1 "$program" "$file" >/dev/null 2>&1
rc=$?
if [ $rc -ne 124 ]; then
    echo "without ORVANE_EXIT_AFTER_FIRST_PAINT: ended by itself within 1 s (status $rc)"
    failed=1
fi
exit $failed
