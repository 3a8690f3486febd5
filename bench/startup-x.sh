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
#   - mediainfo-gui on the same file (Debian's mediainfo-gui; left out, with
#     a note, where it is not installed).
# Each program runs without a session bus (as in a bare X session) and
# inside one (dbus-run-session, as on a desktop). Targets: orvane within
# 1.15 times the empty dialog, at least 3.5 times sooner than mediainfo-gui,
# peak memory within 1.2 times the empty dialog's. Prints Markdown tables.
# Needs Xvfb, dbus and the X and XDamage development files; installs the
# Debian packages when missing.
#   bench/startup-x.sh [RUNS]      RUNS per program and bus setting (30)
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
--round)  # --round LABEL PER OUT: every program PER times, in turn
    label=$2 per=$3 out=$4
    for _ in $(seq "$per"); do
        for i in "${!cmds[@]}"; do
            # shellcheck disable=SC2086
            r=$("$timer" ${cmds[$i]}) || { echo "startup-x.sh: '${cmds[$i]}' drew nothing" >&2; exit 1; }
            echo "$label $i $r" >>"$out"
        done
    done
    exit 0
    ;;
--inner)
    runs=$2
    ;;
*)
    # shellcheck source=scripts/packages.sh
    . scripts/packages.sh
    ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" xvfb dbus libx11-dev libxdamage-dev python3
    build_orvane build-bench -DORVANE_FIRST_PAINT_EXIT=ON -DORVANE_TESTS=OFF >/dev/null
    if [ ! -x "$timer" ]; then
        echo "startup-x.sh: $timer was not built (libxdamage-dev missing when the build was configured?)" >&2
        exit 1
    fi
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inner "${1:-30}"
    ;;
esac

# shellcheck source=bench/machine.sh
. bench/machine.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
fi
unset ORVANE_EXIT_AFTER_FIRST_PAINT
before=$(machine_line)
warn_if_busy

rounds=5
per=$(( (runs + rounds - 1) / rounds ))
for _ in $(seq "$rounds"); do
    env -u DBUS_SESSION_BUS_ADDRESS "$0" --round nobus "$per" "$work/results" 2>>"$work/log"
    dbus-run-session -- "$0" --round bus "$per" "$work/results" 2>>"$work/log"
done
after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$work/results" "$before" "$after" "${#cmds[@]}" "${names[@]}" <<'PY'
import statistics, sys

path, before, after, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
names = sys.argv[5:]
data = {}
for line in open(path):
    label, i, ms, rss = line.split()
    data.setdefault((label, int(i)), []).append((float(ms), int(rss)))
runs = len(data[("nobus", 0)])
print(f"Start-up to first paint under Xvfb, median of {runs} runs each; {before} (at the end: {after}).")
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
for label, what in (("nobus", "without a bus"), ("bus", "in a bus session")):
    o = med[label, 2][0]
    line = f"{what}: orvane / empty dialog {o / med[label, 0][0]:.2f} (target 1.15)"
    if n > 3:
        line += f", mediainfo-gui / orvane {med[label, 3][0] / o:.2f} (target 3.5)"
    print(f"- {line}")
print(f"- peak memory, orvane / empty dialog: {med['bus', 2][1] / med['bus', 0][1]:.2f} (target 1.2)")
PY
