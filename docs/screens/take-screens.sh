#!/usr/bin/env bash
# Takes the screenshots in this directory: the built program under Xvfb on
# the fixtures, one picture per page template. Needs xvfb, xdotool, imagemagick.
#   docs/screens/take-screens.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:-$root/build}/ui/orvane
fixtures=$root/tests/fixtures

shoot() {  # OUT FILE [first]: with "first", the Program tab is clicked
    local out=$1 file=$2 tab=${3:-}
    "$program" "$file" >/dev/null 2>&1 &
    local pid=$! id=
    for _ in $(seq 50); do
        id=$(xdotool search --pid "$pid" --name "^/" 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.1
    done
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$tab" = first ]; then
        xdotool mousemove $((X + 40)) $((Y + 22)) click 1
        sleep 0.5
    fi
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$here/$out"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

if [ -z "${ORVANE_SCREENS_DISPLAY:-}" ]; then
    exec env ORVANE_SCREENS_DISPLAY=1 xvfb-run -a -s "-screen 0 800x600x24" "$0" "$@"
fi
shoot program.png "$fixtures/sys-mpeg1.mpg" first
shoot system.png "$fixtures/sys-mpeg1.mpg"
shoot video.png "$fixtures/video-mpeg1.m1v"
shoot audio.png "$fixtures/audio-mp2-48k.mp2"
