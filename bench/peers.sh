#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
build_orvane build >/dev/null
runs=${1:-40}
info=build/tools/orvane-info
# Every command runs on the same one core: moving between cores is most of
# the spread of a process that lives for a millisecond.
cpu=$(( $(nproc) - 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() {  # hyperfine JSON files -> median seconds over all their runs
    python3 -c 'import json,statistics,sys; print(statistics.median(t for f in sys.argv[1:] for t in json.load(open(f))["results"][0]["times"]))' "$@"
}
time_cmd() {  # name, runs, command...: one round of runs into $work/name-N.json
    local name=$1 n=$2; shift 2
    local k=1
    while [ -e "$work/$name-$k.json" ]; do k=$((k + 1)); done
    taskset -c "$cpu" hyperfine -N --style none --warmup 2 --runs "$n" --export-json "$work/$name-$k.json" \
        -- "$(printf '%q ' "$@")" >/dev/null 2>&1
}

echo "## (a) orvane-info against ffprobe and mediainfo (median of $runs runs, ms)"
echo
echo "| fixture | orvane-info | ffprobe | mediainfo | ffprobe / orvane-info | mediainfo / orvane-info |"
echo "|---|---:|---:|---:|---:|---:|"
for f in tests/fixtures/*.mp* tests/fixtures/*.m?v tests/fixtures/*.wav; do
    n=$(basename "$f")
    # Rounds taken in turn, so that a drift of the machine's speed is shared.
    rm -f "$work"/[opm]-*.json
    for _ in 1 2 3 4; do
        time_cmd o $((runs / 4)) "$info" "$f"
        time_cmd p $((runs / 4)) ffprobe -v error -show_streams "$f"
        time_cmd m $((runs / 4)) mediainfo "$f"
    done
    o=$(median "$work"/o-*.json)
    p=$(median "$work"/p-*.json)
    m=$(median "$work"/m-*.json)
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
time_cmd big 5 "$info" "$big"; time_cmd cat 5 cat "$big"
time_cmd big 5 "$info" "$big"; time_cmd cat 5 cat "$big"
o=$(median "$work"/big-*.json)
c=$(median "$work"/cat-*.json)
echo "| command | median |"
echo "|---|---:|"
python3 -c 'import sys; o,c=map(float,sys.argv[1:]); print(f"| orvane-info (search) | {o*1e3:.0f} |\n| cat FILE >/dev/null | {c*1e3:.0f} |\n| ratio search / cat | {o/c:.2f} |")' "$o" "$c"
