#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up to first paint under a real X server: on an Xvfb display of its
# own, bench/first_paint_timer starts each program and stops the clock at
# the first drawing into one of its windows (XDamage), then kills it; it also
# gives the peak memory (max RSS) up to then. Programs, side by side in
# rounds taken in turn:
#   - bench/minimal_dialog: an empty QDialog (the baseline);
#   - bench/minimal_dialog --tab: a tab widget with one label and an OK
#     button, the least a property sheet shows (for reference);
#   - orvane on a system stream named on the command line;
#   - mediainfo-gui on the same file (Debian's mediainfo-gui, installed for a
#     full run; a quick run leaves it out, with a note, where it is missing).
# Every program runs under the same bus condition, in two: inside a session
# bus (dbus-run-session, as on a desktop), and with none, where the address
# of the session bus names nothing, so that no program autolaunches one (Qt
# would start dbus-launch for the baseline, which orvane refuses to do).
# Each round runs every program once, in turn, in both conditions.
# Targets, medians of at least 15 rounds, in both conditions: orvane's first
# paint within 1.10 times the one-tab dialog's and within 1.35 times the
# empty dialog's, at least 3.5 times sooner than mediainfo-gui's; peak
# memory within 1.2 times the empty dialog's. Prints Markdown tables.
# Needs Xvfb, dbus and the X and XDamage development files; installs the
# Debian packages when missing.
#   bench/startup-x.sh [--quick] [RUNS]   RUNS rounds (20);
#                                         --quick: see bench/machine.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
timer=build-bench/bench/first_paint_timer
fixture=tests/fixtures/sys-mpeg1.mpg
names=("minimal dialog (empty QDialog)" "minimal dialog --tab (tab, label, OK)" "orvane $(basename "$fixture")"
       "mediainfo-gui $(basename "$fixture")")
cmds=("build-bench/bench/minimal_dialog" "build-bench/bench/minimal_dialog --tab" "build-bench/ui/orvane $fixture"
      "mediainfo-gui $fixture")
command -v mediainfo-gui >/dev/null 2>&1 || unset 'cmds[3]'

case "${1:-}" in
--round)  # --round LABEL OUT: every program once, in turn
    label=$2 out=$3
    for i in "${!cmds[@]}"; do
        # shellcheck disable=SC2086
        r=$("$timer" ${cmds[$i]}) || { echo "startup-x.sh: '${cmds[$i]}' drew nothing" >&2; exit 1; }
        echo "$label $i $r" >>"$out"
    done
    exit 0
    ;;
--inner)
    runs=$2
    ;;
*)
    # shellcheck source=scripts/packages.sh
    . scripts/packages.sh
    if [ "${1:-}" = --quick ]; then export ORVANE_BENCH_QUICK=1; shift; fi
    ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" xvfb dbus libx11-dev libxdamage-dev python3
    # The peer the third target is measured against; a quick run (CI) does
    # without it where it is missing.
    [ "${ORVANE_BENCH_QUICK:-0}" = 1 ] || ensure_packages mediainfo-gui
    build_orvane build-bench -DORVANE_FIRST_PAINT_EXIT=ON -DORVANE_TESTS=OFF >/dev/null
    if [ ! -x "$timer" ]; then
        echo "startup-x.sh: $timer was not built (libxdamage-dev missing when the build was configured?)" >&2
        exit 1
    fi
    # An X server of its own, on a display of its own choosing (-displayfd),
    # on the abstract socket alone: nothing of it is left in /tmp.
    # -noreset: a server that resets when its last client leaves refuses the
    # connections that come meanwhile (the next program timed).
    xdir=$(mktemp -d)
    xvfb=
    trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$xdir"' EXIT
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp -nolisten unix \
        3>"$xdir/display" 2>"$xdir/log" &
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$xdir/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if ! [ -s "$xdir/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "startup-x.sh: no X server started" >&2
        cat "$xdir/log" >&2
        exit 1
    fi
    display=$(head -n 1 "$xdir/display")
    DISPLAY=:$display "$0" --inner "${1:-20}"
    exit
    ;;
esac

# shellcheck source=bench/machine.sh
. bench/machine.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder of its own, without the user's bus socket in it, which
# libdbus would find without an address.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset ORVANE_EXIT_AFTER_FIRST_PAINT
before=$(machine_line)
warn_if_busy

bench_quick && runs=1
for _ in $(seq "$runs"); do
    DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus "$0" --round nobus "$work/results" \
        >>"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    dbus-run-session -- "$0" --round bus "$work/results" >>"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
done
after=$(cut -d' ' -f1-3 /proc/loadavg)
if bench_quick; then
    echo "startup-x.sh: quick run: every program drew its first paint in both conditions."
    exit 0
fi

python3 - "$work/results" "$before" "$after" "${#cmds[@]}" "${names[@]}" <<'PY'
import statistics, sys

path, before, after, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
names = sys.argv[5:]
data = {}
for line in open(path):
    label, i, ms, rss = line.split()
    data.setdefault((label, int(i)), []).append((float(ms), int(rss)))
runs = len(data[("nobus", 0)])
print(f"Start-up to first paint under Xvfb, median of {runs} rounds; {before} (at the end: {after}).")
print()
print("| program | no bus (ms) | ratio | in a bus session (ms) | ratio | max RSS, bus session (MiB) | ratio |")
print("|---|---:|---:|---:|---:|---:|---:|")
med = {}
for i in range(n):
    for label in ("nobus", "bus"):
        v = data.get((label, i), [])
        med[label, i] = (statistics.median(t for t, _ in v), statistics.median(r for _, r in v)) if v else None
for i in range(n):
    cells = [names[i]]
    for label in ("nobus", "bus"):
        t = med[label, i][0]
        cells += [f"{t:.1f}", f"{t / med[label, 0][0]:.2f}"]
    r = med["bus", i][1]
    cells += [f"{r / 1024:.1f}", f"{r / med['bus', 0][1]:.2f}"]
    print("| " + " | ".join(cells) + " |")
if n < len(names):
    print(f"| {names[n]} | not installed | | | | | |")
print()
def verdict(value, target, at_least=False):
    met = value >= target if at_least else value <= target
    return f"{value:.2f} (target {'at least ' if at_least else ''}{target}: {'met' if met else 'missed'})"
for label, what in (("nobus", "without a bus"), ("bus", "in a bus session")):
    o = med[label, 2][0]
    line = (f"{what}: orvane / one-tab dialog {verdict(o / med[label, 1][0], 1.10)}, "
            f"orvane / empty dialog {verdict(o / med[label, 0][0], 1.35)}")
    if n > 3:
        line += f", mediainfo-gui / orvane {verdict(med[label, 3][0] / o, 3.5, True)}"
    print(f"- {line}")
print(f"- peak memory, orvane / empty dialog: {verdict(med['bus', 2][1] / med['bus', 0][1], 1.2)}")
PY
