#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole-file pass (orvane-info --count) against cat on a 1 GiB DVD
# program stream and a 1 GiB transport stream on a warm page cache, with its
# peak memory; ffprobe -count_frames and mediainfo on the same files, one run
# each (they decode or parse far slower). The files are built in a folder
# under /tmp (ORVANE_PASS_FILES=DIR keeps them between runs) from a clip made
# by ffmpeg, joined with itself to 1 GiB, so they hold a time stamp break at
# every join.
#   bench/whole-file-pass.sh [--quick] [RUNS]   --quick: see bench/machine.sh
#                                               (8 MiB files)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck source=bench/machine.sh
. bench/machine.sh
if [ "${1:-}" = --quick ]; then export ORVANE_BENCH_QUICK=1; shift; fi
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" hyperfine ffmpeg mediainfo python3 time
build_orvane build >/dev/null
runs=${1:-5} warmup=1 mib=1024 size="1 GiB" tag=1g seconds=20
bench_quick && runs=1 warmup=0 mib=8 size="8 MiB" tag=8m seconds=4
info=$here/build/tools/orvane-info
dir=${ORVANE_PASS_FILES:-}
bench_quick && dir=''  # the quick files are never kept
if [ -z "$dir" ]; then
    dir=$(mktemp -d /tmp/orvane-pass.XXXXXX)
    trap 'rm -rf "$dir"' EXIT
fi
mkdir -p "$dir"

clip() {  # out format-options...: $seconds s of DVD-like video and AC-3
    local out=$1; shift
    [ -s "$dir/$out" ] && return
    ffmpeg -hide_banner -nostdin -loglevel error -y \
        -f lavfi -i "testsrc=size=720x576:rate=25:duration=$seconds" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
        -c:v mpeg2video -b:v 8000k -maxrate 9000k -bufsize 1835k -g 12 -c:a ac3 -b:a 448k "$@" "$dir/$out"
}
big() {  # clip big: the clip repeated up to $mib MiB
    [ -s "$dir/$2" ] && return
    python3 - "$dir/$1" "$dir/$2" "$mib" <<'PY'
import sys
clip = open(sys.argv[1], "rb").read()
with open(sys.argv[2], "wb") as f:
    n = 0
    while n < int(sys.argv[3]) << 20:
        f.write(clip)
        n += len(clip)
PY
}
clip dvd-clip.mpg -f dvd
clip ts-clip.ts -f mpegts
big dvd-clip.mpg "dvd-$tag.mpg"
big ts-clip.ts "ts-$tag.ts"

warn_if_busy
echo "## The whole-file pass against cat on $size (warm page cache, median of $runs runs, s)"
echo
echo "$(machine_line); $(page_cache_line)."
echo
echo "| file | size | cat | orvane-info --count | / cat | peak memory | ffprobe -count_frames | mediainfo |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
for f in "dvd-$tag.mpg" "ts-$tag.ts"; do
    p=$dir/$f
    warm_file "$p"
    json=$(mktemp)
    hyperfine -N --style none --warmup "$warmup" --runs "$runs" --export-json "$json" \
        -- "cat $p" "$info --count $p" >/dev/null 2>&1
    read -r c o < <(python3 -c 'import json,statistics,sys; r=json.load(open(sys.argv[1]))["results"]; print(*[statistics.median(x["times"]) for x in r])' "$json")
    rm -f "$json"
    rss=$( { /usr/bin/time -f '%M' "$info" --count "$p" >/dev/null; } 2>&1 | tail -n 1)
    t0=$(date +%s.%N)
    ffprobe -v error -count_frames -show_entries stream=nb_read_frames "$p" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    mediainfo "$p" >/dev/null 2>&1 || true
    t2=$(date +%s.%N)
    python3 -c 'import sys; f,s,c,o,rss,t0,t1,t2=sys.argv[1],int(sys.argv[2]),*map(float,sys.argv[3:]); print(f"| {f} | {s>>20} MiB | {c:.3f} | {o:.3f} | {o/c:.2f} | {int(rss)/1024:.1f} MiB | {t1-t0:.1f} | {t2-t1:.2f} |")' \
        "$f" "$(stat -c %s "$p")" "$c" "$o" "$rss" "$t0" "$t1" "$t2"
done

# The disc checks ride on the pass: --check dvd against --count on the DVD
# file (the joined clip's time stamp break fails a rule: exit status 1,
# which hyperfine is told to take).
echo
echo "## orvane-info --check dvd against --count on $size (median of $runs runs, s)"
echo
echo "| file | --count | --check dvd | / --count |"
echo "|---|---:|---:|---:|"
p=$dir/dvd-$tag.mpg
warm_file "$p"
json=$(mktemp)
hyperfine -N -i --style none --warmup "$warmup" --runs "$runs" --export-json "$json" \
    -- "$info --count $p" "$info --check dvd $p" >/dev/null 2>&1
read -r c k < <(python3 -c 'import json,statistics,sys; r=json.load(open(sys.argv[1]))["results"]; print(*[statistics.median(x["times"]) for x in r])' "$json")
rm -f "$json"
python3 -c 'import sys; f,c,k=sys.argv[1],*map(float,sys.argv[2:]); print(f"| {f} | {c:.3f} | {k:.3f} | {k/c:.2f} |")' "dvd-$tag.mpg" "$c" "$k"
echo
echo "At the end: load average $(cut -d' ' -f1-3 /proc/loadavg)."
