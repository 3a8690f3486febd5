#!/usr/bin/env bash
# Builds Orvane and opens FILE (default: the bundled sample system stream) in
# the desktop program. Without a display it says so and prints orvane-info's
# report of the file instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
file=${1:-$here/tests/fixtures/sys-mpeg1.mpg}
case $file in /*) ;; *) file=$PWD/$file ;; esac
cd "$here"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}"
# A tree configured without the desktop program gets it now.
if [ -f build/CMakeCache.txt ] && grep -q '^ORVANE_GUI:BOOL=OFF' build/CMakeCache.txt; then
    cmake -S . -B build -DORVANE_GUI=ON >/dev/null
fi
build_orvane build >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the report of orvane-info instead:" >&2
    exec build/tools/orvane-info -- "$file"
fi
exec build/ui/orvane "$file"
