#!/usr/bin/env bash
# Builds Orvane and runs every test.
#   ./test.sh                 build and run all tests
#   ./test.sh --fuzz SECONDS  run the fuzz target under ASan and UBSan instead
#                             (FUZZ_JOBS=N runs N processes in libFuzzer's fork mode)
#   ./test.sh --package       build the Debian package and check it
#                             (scripts/check-package.sh)
set -euo pipefail
cd "$(dirname "$0")"
ORVANE_SAY=test.sh
# shellcheck source=scripts/packages.sh
. scripts/packages.sh

if [ "${1:-}" = "--fuzz" ]; then
    seconds=${2:?usage: ./test.sh --fuzz SECONDS}
    ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" "${ORVANE_FUZZ_PACKAGES[@]}"
    if [ ! -f build-fuzz/CMakeCache.txt ]; then
        CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DORVANE_GUI=OFF -DORVANE_TESTS=OFF -DORVANE_FUZZ=ON
    fi
    cmake --build build-fuzz --target fuzz_analysis -j "$(nproc)"
    mkdir -p fuzz-corpus
    fork=()
    [ -n "${FUZZ_JOBS:-}" ] && fork=(-fork="$FUZZ_JOBS")
    exec build-fuzz/tests/fuzz/fuzz_analysis "${fork[@]}" -max_total_time="$seconds" -max_len=70000 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 fuzz-corpus tests/fixtures
fi

if [ "${1:-}" = "--package" ]; then
    ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" "${ORVANE_PACKAGE_PACKAGES[@]}"
    exec scripts/check-package.sh
fi

ensure_packages "${ORVANE_BUILD_PACKAGES[@]}" "${ORVANE_TEST_PACKAGES[@]}" "${ORVANE_X_PACKAGES[@]}"
# A tree that run.sh configured without the tests gets them now.
configure_orvane ORVANE_TESTS=ON
# shellcheck disable=SC2119  # no targets: everything
build_orvane
ctest --test-dir build --output-on-failure -j "$(nproc)"
