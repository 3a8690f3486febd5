#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the screenshots in this directory: the built program under Xvfb on
# fixtures, one picture per page shown, and the pages of one system stream
# under Fusion with a dark palette (*-dark-*.png, by orvane_dark_sheet).
# The Disc and Rate pages (vcd-pal-*.png) are of a 20-second PAL Video CD
# file that ffmpeg makes for the shots in a temporary folder.
# Needs xvfb, xdotool, imagemagick, ffmpeg.
#   docs/screens/take-screens.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
program=$build/ui/orvane
fixtures=$root/tests/fixtures

# shoot FILE NAME TAB...: starts the program on FILE and saves its window as
# NAME-TAB.png for each TAB, moving one tab on (Ctrl+Tab) between shots; a
# TAB of "-" moves on without a shot.
shoot() {
    local file=$1 name=$2; shift 2
    "$program" "$file" >/dev/null 2>&1 &
    local pid=$! id=
    for _ in $(seq 50); do
        id=$(xdotool search --pid "$pid" --name "^/" 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.1
    done
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$id")"
    local tab first=1
    for tab in "$@"; do
        if [ $first -eq 0 ]; then
            xdotool windowfocus --sync "$id"
            xdotool key ctrl+Tab
            sleep 0.4
        fi
        first=0
        [ "$tab" = - ] && continue
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$here/$name-$tab.png"
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

if [ -z "${ORVANE_SCREENS_DISPLAY:-}" ]; then
    exec env ORVANE_SCREENS_DISPLAY=1 xvfb-run -a -s "-screen 0 800x600x24" "$0" "$@"
fi
rm -f "$here"/*.png
shoot "$fixtures/sys-mplex.mpg" sys-mplex system video audio - program
shoot "$fixtures/sys-mpeg1.mpg" sys-mpeg1 system video audio
shoot "$fixtures/video-mpeg2enc.m1v" video-mpeg2enc video
shoot "$fixtures/audio-mp3-44k.mp3" audio-mp3-44k audio
shoot "$fixtures/audio-mpeg25-8k.mp3" audio-mpeg25-8k audio
shoot "$fixtures/audio-mono-crc.mp3" audio-mono-crc audio
shoot "$fixtures/ts-mpeg2-mp2.ts" ts-mpeg2-mp2 video audio
shoot "$fixtures/ps-dvd.mpg" ps-dvd system video audio
shoot "$fixtures/id3-lame.mp3" id3-lame audio
# A DVD with two MP2 tracks: its tabs and its Streams page.
shoot "$fixtures/ps-dvd-2mp2.mpg" ps-dvd-2mp2 system video audio audio02 streams
# The Disc and Rate pages of a Video CD file with a score of groups of
# pictures, too big to keep among the fixtures.
vcd_tmp=$(mktemp -d)
trap 'rm -rf "$vcd_tmp"' EXIT
ffmpeg -v error -f lavfi -i testsrc2=size=352x288:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 \
    -t 20 -target pal-vcd "$vcd_tmp/vcd-pal.mpg"
shoot "$vcd_tmp/vcd-pal.mpg" vcd-pal - - - - disc rate
program=$build/docs/screens/orvane_dark_sheet
shoot "$fixtures/sys-mplex.mpg" sys-mplex-dark system video audio streams program
shoot "$vcd_tmp/vcd-pal.mpg" vcd-pal-dark - - - - disc rate
