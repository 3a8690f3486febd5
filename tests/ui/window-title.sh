#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program on a file under a private X server and checks that
# its window's title becomes the file's absolute path and that it carries
# the program's icon, and that no image-format plugin was loaded on the way
# (the logo and the icon are formats built into Qt). Exit 77 (skipped)
# when Xvfb or xdotool is missing.
set -u
program=$1
file=$(realpath "$2")
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "Xvfb or xdotool missing"
    exit 77
fi

# A free display number of our own.
display=
for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
log=$(mktemp)
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$log"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_DEBUG_PLUGINS=1 "$program" "$file" >/dev/null 2>"$log" &
app=$!
for _ in $(seq 100); do
    for id in $(xdotool search --pid "$app" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$file" ]; then
            echo "window $id is titled $file"
            # The program's icon came through from its resources.
            if command -v xprop >/dev/null 2>&1 && ! xprop -id "$id" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '; then
                echo "window $id has no icon"
                exit 1
            fi
            if grep 'imageformats/.*loaded library' "$log" | grep -v unloaded; then
                echo "image-format plugins loaded at start (above)"
                exit 1
            fi
            exit 0
        fi
    done
    kill -0 "$app" 2>/dev/null || { echo "orvane ended early"; exit 1; }
    sleep 0.1
done
echo "no window titled $file; titles seen:"
for id in $(xdotool search --pid "$app" 2>/dev/null); do xdotool getwindowname "$id"; done
exit 1
