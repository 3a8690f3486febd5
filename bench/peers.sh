#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks whole processes side by side, median of several runs:
#  (a) orvane-info against `ffprobe -v error -show_streams` and `mediainfo`
#      on every fixture and a transport stream;
#  (b) the start-code search over 1 GiB page-cached files holding no further
#      start code (bench/big_files.py: random bytes and zeros after a
#      sequence header, where the video analysis looks for the next start
#      code over the whole file; a system stream whose video packet is
#      followed by the gap) against `cat FILE >/dev/null`, on one core and
#      unpinned. ORVANE_BIG_FILES=DIR keeps the files in DIR between runs.
# Prints a Markdown table. Needs hyperfine, ffmpeg (ffprobe), mediainfo and
# python3; installs the Debian packages when missing.
#   bench/peers.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck source=bench/machine.sh
. bench/machine.sh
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
    local pin=()
    [ -n "$cpu" ] && pin=(taskset -c "$cpu")
    "${pin[@]}" hyperfine -N --style none --warmup 2 --runs "$n" --export-json "$work/$name-$k.json" \
        -- "$(printf '%q ' "$@")" >/dev/null 2>&1
}

warn_if_busy
echo "## (a) orvane-info against ffprobe and mediainfo (median of $runs runs, ms)"
echo
echo "$(machine_line)."
echo
echo "| fixture | orvane-info | ffprobe | mediainfo | ffprobe / orvane-info | mediainfo / orvane-info |"
echo "|---|---:|---:|---:|---:|---:|"
for f in tests/fixtures/*.mp* tests/fixtures/*.m?v tests/fixtures/*.wav tests/fixtures/ts-mpeg2-mp2.ts; do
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
echo "At the end: load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "## (b) start-code search over 1 GiB without a further start code (median of 10 runs, ms)"
echo
big=${ORVANE_BIG_FILES:-$work}
python3 bench/big_files.py "$big"
echo "$(machine_line)."
echo
echo "| file | orvane-info, one core | cat, one core | ratio | orvane-info, unpinned | cat, unpinned | ratio |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for f in random.m1v zeros.m1v system-gap.mpg; do
    cat "$big/$f" >/dev/null  # into the page cache
    rm -f "$work"/big-*.json "$work"/cat-*.json "$work"/freebig-*.json "$work"/freecat-*.json
    for _ in 1 2; do
        time_cmd big 5 "$info" "$big/$f"; time_cmd cat 5 cat "$big/$f"
        cpu='' time_cmd freebig 5 "$info" "$big/$f"; cpu='' time_cmd freecat 5 cat "$big/$f"
    done
    python3 -c 'import sys; n,o,c,fo,fc=sys.argv[1],*map(float,sys.argv[2:]); print(f"| {n} | {o*1e3:.0f} | {c*1e3:.0f} | {o/c:.2f} | {fo*1e3:.0f} | {fc*1e3:.0f} | {fo/fc:.2f} |")' \
        "$f" "$(median "$work"/big-*.json)" "$(median "$work"/cat-*.json)" \
        "$(median "$work"/freebig-*.json)" "$(median "$work"/freecat-*.json)"
done
echo
echo "At the end: load average $(cut -d' ' -f1-3 /proc/loadavg)."
