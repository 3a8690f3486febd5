#!/usr/bin/env bash
# Builds Orvane and shows the report of FILE (default: the bundled sample).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
file=${1:-$here/tests/fixtures/sys-mpeg1.mpg}
case $file in /*) ;; *) file=$PWD/$file ;; esac
cd "$here"
# shellcheck source=scripts/packages.sh
. scripts/packages.sh
ensure_packages "${ORVANE_BUILD_PACKAGES[@]}"
build_orvane >/dev/null
exec build/tools/orvane-info -- "$file"
