#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metainfo (appstreamcli, offline), the desktop entry
# (desktop-file-validate) and the built manual pages (man's own warnings)
# pass their validators.
set -euo pipefail
src=$1 build=$2
status=0
appstreamcli validate --no-net "$src"/res/*.metainfo.xml || status=1
desktop-file-validate "$src/res/orvane.desktop" || status=1
# The metainfo names the desktop entry and the MIME types it declares.
grep -q '<launchable type="desktop-id">orvane.desktop</launchable>' "$src"/res/*.metainfo.xml || status=1
for type in audio/mpeg video/mpeg; do
    grep -q "<mediatype>$type</mediatype>" "$src"/res/*.metainfo.xml || { echo "metainfo lacks $type"; status=1; }
    grep -q "^MimeType=.*$type;" "$src/res/orvane.desktop" || { echo "desktop entry lacks $type"; status=1; }
done
if command -v man >/dev/null 2>&1; then
    for page in "$build"/docs/man/*.1; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
    done
fi
exit $status
