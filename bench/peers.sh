#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks whole processes side by side, median of several runs:
#  (a) orvane-info against `ffprobe -v error -show_streams` and `mediainfo`
#      on every fixture, the files that are not MPEG included (a command's
#      exit status other than 0 is taken as its answer and shown);
#  (b) the start-code search over 1 GiB page-cached files holding no further
#      start code (bench/big_files.py: random bytes and zeros after a
#      sequence header, where the video analysis looks for the next start
#      code over the whole file; a system stream whose video packet is
#      followed by the gap) against `cat FILE >/dev/null`, on one core and
#      unpinned: orvane-info, and the benchmark's own driver of the search
#      (bench/search_driver, the whole file whatever bound the analyses
#      keep). ORVANE_BIG_FILES=DIR keeps the files in DIR between runs;
#  (c) the same searches with the file put out of the page cache before each
#      run (posix_fadvise DONTNEED on that file alone), on one core and
#      unpinned.
# Prints Markdown tables. Needs hyperfine, ffmpeg (ffprobe), mediainfo and
# python3; installs the Debian packages when missing.
#   bench/peers.sh [--quick] [RUNS]   --quick: see bench/machine.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck source=bench/machine.sh
. bench/machine.sh
if [ "${1:-}" = --quick ]; then export ORVANE_BENCH_QUICK=1; shift; fi
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" hyperfine ffmpeg mediainfo python3
build_orvane build >/dev/null
runs=${1:-40} rounds=4 big_runs=5 big_rounds=2 warmup=2
bench_quick && runs=1 rounds=1 big_runs=1 big_rounds=1 warmup=0
info=build/tools/orvane-info
driver=build/bench/search_driver
# Every command runs on the same one core: moving between cores is most of
# the spread of a process that lives for a millisecond.
cpu=$(( $(nproc) - 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() {  # hyperfine JSON files -> median seconds over all their runs
    python3 -c 'import json,statistics,sys; print(statistics.median(t for f in sys.argv[1:] for t in json.load(open(f))["results"][0]["times"]))' "$@"
}
time_cmd() {  # name, runs, command...: one round of runs into $work/name-N.json
    # (with $prepare set: hyperfine's --prepare command, before each run)
    local name=$1 n=$2; shift 2
    local k=1
    while [ -e "$work/$name-$k.json" ]; do k=$((k + 1)); done
    local pin=() ignore=() before=()
    [ -n "$cpu" ] && pin=(taskset -c "$cpu")
    [ -n "${prepare:-}" ] && before=(--prepare "$prepare")
    # A file the command does not take ends it with a status of its own,
    # the same every run (exit_status has checked it).
    [ "$(exit_status "$@")" = 0 ] || ignore=(--ignore-failure)
    if ! "${pin[@]}" hyperfine -N --style none --warmup "$warmup" --runs "$n" "${ignore[@]}" "${before[@]}" \
        --export-json "$work/$name-$k.json" -- "$(printf '%q ' "$@")" >"$work/hyperfine.log" 2>&1; then
        echo "peers.sh: hyperfine failed on: $*" >&2
        cat "$work/hyperfine.log" >&2
        exit 1
    fi
}
exit_status() {  # command...: its exit status, run once
    local s=0
    "$@" >/dev/null 2>&1 || s=$?
    echo "$s"
}

warn_if_busy
echo "## (a) orvane-info against ffprobe and mediainfo (median of $(( (runs + rounds - 1) / rounds * rounds )) runs, ms)"
echo
echo "$(machine_line)."
echo
echo "Exit statuses other than 0 in brackets."
echo
echo "| fixture | orvane-info | ffprobe | mediainfo | ffprobe / orvane-info | mediainfo / orvane-info |"
echo "|---|---:|---:|---:|---:|---:|"
# Every fixture, whatever its kind: the media files of tests/fixtures.
fixtures=()
for f in tests/fixtures/*; do
    case "$f" in */README.md | */expected.tsv | *.sh) continue ;; esac
    [ -f "$f" ] && fixtures+=("$f")
done
bench_quick && fixtures=("${fixtures[@]:0:3}" tests/fixtures/not-mpeg.txt)
for f in "${fixtures[@]}"; do
    n=$(basename "$f")
    # Rounds taken in turn, so that a drift of the machine's speed is shared.
    rm -f "$work"/[opm]-*.json
    for _ in $(seq "$rounds"); do
        time_cmd o $(( (runs + rounds - 1) / rounds )) "$info" "$f"
        time_cmd p $(( (runs + rounds - 1) / rounds )) ffprobe -v error -show_streams "$f"
        time_cmd m $(( (runs + rounds - 1) / rounds )) mediainfo "$f"
    done
    o=$(median "$work"/o-*.json)
    p=$(median "$work"/p-*.json)
    m=$(median "$work"/m-*.json)
    python3 -c 'import sys
n, so, sp, sm = sys.argv[1:5]
o, p, m = map(float, sys.argv[5:])
st = lambda s: "" if s == "0" else f" [{s}]"
print(f"| {n} | {o*1e3:.2f}{st(so)} | {p*1e3:.2f}{st(sp)} | {m*1e3:.2f}{st(sm)} | {p/o:.1f} | {m/o:.1f} |")' \
        "$n" "$(exit_status "$info" "$f")" "$(exit_status ffprobe -v error -show_streams "$f")" \
        "$(exit_status mediainfo "$f")" "$o" "$p" "$m"
done

echo
echo "At the end: load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo
big=${ORVANE_BIG_FILES:-$work} mib=1024 size="1 GiB"
if bench_quick; then big=$work mib=8 size="8 MiB"; fi
python3 bench/big_files.py --mib "$mib" "$big"
echo "## (b) start-code search over $size without a further start code (median of $((big_rounds * big_runs)) runs, ms)"
echo
echo "$(machine_line); $(page_cache_line)."
echo
echo "Target: orvane-info and the search driver at or below 0.85 times cat."
echo
echo "| file | program | one core | cat, one core | ratio | unpinned | cat, unpinned | ratio |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
for f in random.m1v zeros.m1v system-gap.mpg; do
    warm_file "$big/$f"  # into the page cache
    rm -f "$work"/big-*.json "$work"/drv-*.json "$work"/cat-*.json "$work"/free*.json
    for _ in $(seq "$big_rounds"); do
        time_cmd big "$big_runs" "$info" "$big/$f"; time_cmd drv "$big_runs" "$driver" "$big/$f"
        time_cmd cat "$big_runs" cat "$big/$f"
        cpu='' time_cmd freebig "$big_runs" "$info" "$big/$f"; cpu='' time_cmd freedrv "$big_runs" "$driver" "$big/$f"
        cpu='' time_cmd freecat "$big_runs" cat "$big/$f"
    done
    for prog in big drv; do
        python3 -c 'import sys; n,p,o,c,fo,fc=sys.argv[1],sys.argv[2],*map(float,sys.argv[3:]); print(f"| {n} | {p} | {o*1e3:.0f} | {c*1e3:.0f} | {o/c:.2f} | {fo*1e3:.0f} | {fc*1e3:.0f} | {fo/fc:.2f} |")' \
            "$f" "$([ $prog = big ] && echo orvane-info || echo search_driver)" \
            "$(median "$work"/$prog-*.json)" "$(median "$work"/cat-*.json)" \
            "$(median "$work"/free$prog-*.json)" "$(median "$work"/freecat-*.json)"
    done
done
echo
echo "At the end: load average $(cut -d' ' -f1-3 /proc/loadavg)."

echo
echo "## (c) the same searches from a cold page cache (median of $((big_rounds * big_runs)) runs, ms)"
echo
echo "$(machine_line)."
echo
echo "Target: orvane-info within 1.05 times cat."
echo
echo "| file | orvane-info, one core | cat, one core | ratio | orvane-info, unpinned | cat, unpinned | ratio |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for f in random.m1v zeros.m1v system-gap.mpg; do
    rm -f "$work"/cold*.json "$work"/freecold*.json
    evict="python3 -c 'import os, sys; fd = os.open(sys.argv[1], os.O_RDONLY); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)' $big/$f"
    for _ in $(seq "$big_rounds"); do
        warmup=0 prepare=$evict time_cmd coldbig "$big_runs" "$info" "$big/$f"
        warmup=0 prepare=$evict time_cmd coldcat "$big_runs" cat "$big/$f"
        cpu='' warmup=0 prepare=$evict time_cmd freecoldbig "$big_runs" "$info" "$big/$f"
        cpu='' warmup=0 prepare=$evict time_cmd freecoldcat "$big_runs" cat "$big/$f"
    done
    python3 -c 'import sys; n,o,c,fo,fc=sys.argv[1],*map(float,sys.argv[2:]); print(f"| {n} | {o*1e3:.0f} | {c*1e3:.0f} | {o/c:.2f} | {fo*1e3:.0f} | {fc*1e3:.0f} | {fo/fc:.2f} |")' \
        "$f" "$(median "$work"/coldbig-*.json)" "$(median "$work"/coldcat-*.json)" \
        "$(median "$work"/freecoldbig-*.json)" "$(median "$work"/freecoldcat-*.json)"
done
echo
echo "At the end: load average $(cut -d' ' -f1-3 /proc/loadavg)."
