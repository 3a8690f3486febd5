#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvane-info under valgrind's memcheck on every fixture, in each output
# form and from standard input: no invalid access, no use of uninitialised
# values, no leak. Exit 77 (skipped) without valgrind.
set -u
info=$1 fixtures=$2
command -v valgrind >/dev/null 2>&1 || { echo "valgrind missing"; exit 77; }
if ldd "$info" 2>&1 | grep -q 'not a dynamic executable'; then
    echo "$info is static; valgrind cannot check it"
    exit 1
fi
files=()
for f in "$fixtures"/*; do [ -f "$f" ] && files+=("$f"); done
status=0
check() {
    local log
    log=$(mktemp)
    valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --log-file="$log" "$@" >/dev/null 2>&1
    local rc=$?
    if [ "$rc" -eq 99 ] || [ -s "$log" ]; then
        echo "memcheck found errors in: ${*:2}"
        cat "$log"
        status=1
    fi
    rm -f "$log"
}
check "$info" "${files[@]}" "$fixtures/missing.mpg"
check "$info" --json "${files[@]}" "$fixtures/missing.mpg"
check "$info" --brief "${files[@]}"
check "$info" --json - < "$fixtures/sys-mplex.mpg"
check "$info" --help
[ $status -eq 0 ] && echo "memcheck: clean on ${#files[@]} files in every form"
exit $status
