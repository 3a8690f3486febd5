#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs shellcheck on every shell script of the source tree (every *.sh and
# .ci/run), following sourced files. Exit 77 (skipped) without shellcheck.
set -euo pipefail
root=${1:?usage: shellcheck-all.sh SOURCE_DIR}
command -v shellcheck >/dev/null 2>&1 || { echo "shellcheck missing"; exit 77; }
cd "$root"
scripts=()
while IFS= read -r -d '' f; do scripts+=("$f"); done < <(
    find . \( -name '.git' -o -name 'build*' -o -name 'fuzz-corpus' \) -prune -o \
        -type f \( -name '*.sh' -o -path './.ci/run' \) -print0 | sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "no scripts found under $root"; exit 1; }
echo "shellcheck on ${#scripts[@]} scripts"
shellcheck -x "${scripts[@]}"
