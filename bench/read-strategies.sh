#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The open file's read strategies side by side: orvane-info built with
# other read sizes and with or without the read-only mapping
# (-DORVANE_READ_VARIANTS=ON builds them into build-bench/bench), against
# `cat FILE >/dev/null`, on the three 1 GiB page-cached files of
# bench/big_files.py (random bytes, zeros, a system stream whose video packet
# is followed by the gap). Pinned to one core and unpinned, in rounds taken
# in turn; medians. Each strategy is timed through orvane-info and through
# the benchmark's own driver of the search (bench/search_driver: the whole
# file). Prints a Markdown table.
#   bench/read-strategies.sh [--quick] [RUNS]   RUNS per command and file (9);
#                                               --quick: see bench/machine.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
# shellcheck source=bench/machine.sh
. bench/machine.sh
if [ "${1:-}" = --quick ]; then export ORVANE_BENCH_QUICK=1; shift; fi
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" hyperfine python3
build_orvane build-bench -DORVANE_FIRST_PAINT_EXIT=ON -DORVANE_TESTS=OFF -DORVANE_READ_VARIANTS=ON >/dev/null
runs=${1:-9} rounds=3 warmup=1 mib=1024 size="1 GiB"
bench_quick && runs=1 rounds=1 warmup=0 mib=8 size="8 MiB"
per=$(( (runs + rounds - 1) / rounds ))
cpu=$(( $(nproc) - 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=${ORVANE_BIG_FILES:-$work}  # a directory to keep the files between runs
bench_quick && big=$work
python3 bench/big_files.py --mib "$mib" "$big"
files=(random.m1v zeros.m1v system-gap.mpg)
variants=(pread-64k pread-128k-nofadvise pread-128k pread-256k pread-1m map-1m map-4m map-8m map-16m map-32m map-64m
          map-16m-unaligned map-16m-noahead map-16m-noprobe map-4m-populate map-16m-populate map-4m-sequential map-4m-hugepage
          map-64m-hugepage)
cmds=(cat build-bench/tools/orvane-info build-bench/bench/search_driver)
for v in "${variants[@]}"; do cmds+=("build-bench/bench/orvane-info-$v" "build-bench/bench/search_driver-$v"); done
for f in "${files[@]}"; do cat "$big/$f" >/dev/null; done  # into the page cache

before=$(machine_line)
warn_if_busy
for r in $(seq "$rounds"); do
    for f in "${files[@]}"; do
        list=()
        for c in "${cmds[@]}"; do list+=("$c $big/$f"); done
        taskset -c "$cpu" hyperfine -N --style none --warmup "$warmup" --runs "$per" \
            --export-json "$work/pinned-$f-$r.json" -- "${list[@]}" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
        hyperfine -N --style none --warmup "$warmup" --runs "$per" \
            --export-json "$work/free-$f-$r.json" -- "${list[@]}" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    done
done
after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$work" "$before" "$after" "$((per * rounds))" "$size" "${files[@]}" <<'PY'
import glob, json, os, statistics, sys

work, before, after, runs, size = sys.argv[1:6]
files = sys.argv[6:]
times = {}
for path in glob.glob(os.path.join(work, "*.json")):
    mode, rest = os.path.basename(path).split("-", 1)
    f = rest.rsplit("-", 1)[0]
    for r in json.load(open(path))["results"]:
        name = os.path.basename(r["command"].split()[0])
        times.setdefault((mode, f, name), []).extend(r["times"])
names = []
for (_, _, n) in times:
    if n not in names:
        names.append(n)
def strategy(n):  # "orvane-info-map-4m" -> ("map-4m", "orvane-info")
    for prog in ("orvane-info", "search_driver"):
        if n.startswith(prog):
            return n[len(prog) + 1:], prog
    return "", n
names.sort(key=lambda n: (n != "cat", strategy(n)[0] != "", strategy(n)))
print(f"{size} page-cached files, median of {runs} runs each; {before} (at the end: {after}).")
print("Each cell: milliseconds (ratio to cat on the same file and core setting).")
print()
cols = [(m, f) for m in ("pinned", "free") for f in files]
print("| read strategy | " + " | ".join(f"{f}, {'one core' if m == 'pinned' else 'unpinned'}" for m, f in cols) + " |")
print("|---|" + "---:|" * len(cols))
for n in names:
    cells = []
    for m, f in cols:
        t = statistics.median(times[m, f, n])
        c = statistics.median(times[m, f, "cat"])
        cells.append(f"{t * 1e3:.0f}" if n == "cat" else f"{t * 1e3:.0f} ({t / c:.2f})")
    label = "cat FILE >/dev/null" if n == "cat" else f"{strategy(n)[0] or 'as built'}, {strategy(n)[1]}"
    print(f"| {label} | " + " | ".join(cells) + " |")
PY
