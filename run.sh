#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Orvane and opens a file in the desktop program:
#   ./run.sh [FILE]   FILE (default: the bundled sample system stream); all
#                     arguments together are the program's command line, so a
#                     name with blanks works unquoted, as with orvane itself
# Without a display it says so and prints orvane-info's report of the file
# instead. Installs only what the program needs; ./test.sh adds the rest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ORVANE_SAY=run.sh
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"
(
    cd "$here"
    ensure_packages "${ORVANE_BUILD_PACKAGES[@]}"
    # A new tree is configured without the tests (their libraries come with
    # ./test.sh); a tree configured without the desktop program gets it now.
    if [ -f build/CMakeCache.txt ]; then
        configure_orvane ORVANE_GUI=ON
    else
        configure_orvane ORVANE_GUI=ON ORVANE_TESTS=OFF
    fi
    build_targets orvane orvane-info
)
[ $# -gt 0 ] || set -- "$here/tests/fixtures/sys-mpeg1.mpg"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    say "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the report of orvane-info instead:" >&2
    # The program's rule: the arguments joined with single blanks name one file.
    exec "$here/build/tools/orvane-info" -- "$*"
fi
say "starting build/ui/orvane $*"
exec "$here/build/ui/orvane" "$@"
