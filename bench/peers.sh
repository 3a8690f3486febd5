#!/usr/bin/env bash
# Benchmarks whole processes side by side, median of several runs:
#  (a) orvane-info against `ffprobe -v error -show_streams` and `mediainfo`
#      on every fixture;
#  (b) the start-code search over a 1 GiB page-cached file holding no start
#      code (orvane-info on a sequence header followed by 1 GiB without a
#      further code: the video analysis looks for the next start code over
#      the whole file) against `cat FILE >/dev/null`.
# Prints a Markdown table. Needs hyperfine, ffmpeg (ffprobe), mediainfo and
# python3; installs the Debian packages when missing.
#   bench/peers.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
. scripts/packages.sh
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" hyperfine ffmpeg mediainfo python3
build_orvane >/dev/null
runs=${1:-40}
info=build/tools/orvane-info
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() {  # hyperfine JSON -> median seconds of the first command
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"
}
time_cmd() {  # name, command... -> median seconds
    local out=$work/$1.json; shift
    hyperfine -N --style none --warmup 5 --runs "$runs" --export-json "$out" -- "$(printf '%q ' "$@")" >/dev/null 2>&1
    median "$out"
}

echo "## (a) orvane-info against ffprobe and mediainfo (median of $runs runs, ms)"
echo
echo "| fixture | orvane-info | ffprobe | mediainfo | ffprobe / orvane-info | mediainfo / orvane-info |"
echo "|---|---:|---:|---:|---:|---:|"
for f in tests/fixtures/*.mp* tests/fixtures/*.m?v tests/fixtures/*.wav; do
    n=$(basename "$f")
    o=$(time_cmd o "$info" "$f")
    p=$(time_cmd p ffprobe -v error -show_streams "$f")
    m=$(time_cmd m mediainfo "$f")
    python3 -c 'import sys; n,o,p,m=sys.argv[1],*map(float,sys.argv[2:]); print(f"| {n} | {o*1e3:.2f} | {p*1e3:.2f} | {m*1e3:.2f} | {p/o:.1f} | {m/o:.1f} |")' "$n" "$o" "$p" "$m"
done

echo
echo "## (b) start-code search over 1 GiB without a start code (median of 10 runs, ms)"
echo
big=$work/nocode.m1v
python3 - "$big" <<'PY'
import os, sys
# A sequence header, then 1 GiB of random bytes with every 00 00 01 broken up.
with open(sys.argv[1], "wb") as f:
    f.write(bytes.fromhex("000001B3160120C302D020A4"))
    chunk = 1 << 24
    for _ in range((1 << 30) // chunk):
        b = bytearray(os.urandom(chunk).replace(b"\x00\x00\x01", b"\x00\x02\x01"))
        b[0] = b[-1] = 0xFF  # no code across chunk borders
        f.write(b)
PY
cat "$big" >/dev/null  # into the page cache
runs=10
o=$(time_cmd big "$info" "$big")
c=$(time_cmd cat cat "$big")
echo "| command | median |"
echo "|---|---:|"
python3 -c 'import sys; o,c=map(float,sys.argv[1:]); print(f"| orvane-info (search) | {o*1e3:.0f} |\n| cat FILE >/dev/null | {c*1e3:.0f} |\n| ratio search / cat | {o/c:.2f} |")' "$o" "$c"
