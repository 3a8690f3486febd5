# SPDX-License-Identifier: MIT
# Sourced by the benchmark scripts: one line saying where and when the
# figures were taken, so that a reader can tell a machine from a regression.
# shellcheck shell=bash

# "2026-12-18 13:40 UTC, AMD EPYC (15 cores), load average 1.02 0.87 0.80"
machine_line() {
    local model cores load
    model=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo | head -n 1)
    [ -n "$model" ] || model=$(uname -m)
    cores=$(nproc)
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $model ($cores cores), load average $load"
}

# Warns on standard error when the load average is above half the cores.
warn_if_busy() {
    awk -v n="$(nproc)" '{ exit !($1 > n / 2) }' /proc/loadavg &&
        echo "$(basename "$0"): load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores: the figures are unreliable" >&2
    return 0
}

# bench/SCRIPT --quick (or ORVANE_BENCH_QUICK=1): every measurement once, in
# one short round, on small files, so that CI sees each benchmark run; its
# figures mean nothing and are not kept. bench_quick tells whether it is on.
bench_quick() { [ "${ORVANE_BENCH_QUICK:-0}" = 1 ]; }

# Brings FILE into the page cache before it is measured. ORVANE_PAGE_CACHE=
# large or small first puts it there in large or in 4 KiB folios
# (bench/page_cache.py), which changes what reading it costs by up to three
# times; unset, the file stays as the machine holds it. page_cache_line says
# which, for the tables.
warm_file() {
    case "${ORVANE_PAGE_CACHE:-}" in
    large | small) python3 "$(dirname "${BASH_SOURCE[0]}")/page_cache.py" "$ORVANE_PAGE_CACHE" "$@" ;;
    esac
    cat "$@" >/dev/null
}
page_cache_line() {
    case "${ORVANE_PAGE_CACHE:-}" in
    large) echo "each file read into the page cache in order just before it is measured (large folios)" ;;
    small) echo "each file read into the page cache a page at a time just before it is measured (4 KiB folios)" ;;
    *) echo "each file in the page cache as the machine held it" ;;
    esac
}
