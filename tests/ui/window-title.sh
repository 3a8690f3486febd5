#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the built program on a file under a private X server and checks that
# its window's title becomes the file's absolute path and that it carries
# the program's icon, and that no image-format plugin was loaded on the way
# (the logo and the icon are formats built into Qt). Exit 77 (skipped)
# when Xvfb or xdotool is missing. The server picks its own display
# (-displayfd) and ends with the test, whatever its end.
set -u
program=$1
file=$(realpath "$2")
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "Xvfb or xdotool missing"
    exit 77
fi

# shellcheck source=tests/ui/x-session.sh
. "$(dirname "$0")/x-session.sh"
x_session_begin
x_start_server 800x600x24 || exit 1
log=$x_tmp/program.log

env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb QT_DEBUG_PLUGINS=1 "$program" "$file" >/dev/null 2>"$log" &
app=$!
x_pids+=("$app")
for _ in $(seq 100); do
    for id in $(xdotool search --pid "$app" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$file" ]; then
            echo "window $id is titled $file"
            # The program's icon came through from its resources (it is set
            # once the first paint is over).
            if command -v xprop >/dev/null 2>&1; then
                for _ in $(seq 20); do
                    xprop -id "$id" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = ' && break
                    sleep 0.05
                done
                if ! xprop -id "$id" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '; then
                    echo "window $id has no icon"
                    exit 1
                fi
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
