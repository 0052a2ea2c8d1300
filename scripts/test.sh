#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the whole test suite through ctest, then a short run of
# every fuzz target (scripts/fuzz.sh; LEAP_FUZZ_SECONDS sets its length), then the web build's
# tests (scripts/web-test.sh: Emscripten and its libraries are built once into a cache outside
# the clone; the headless runner under Node must give this build's traces byte for byte, and
# the page is played in headless chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEAP_SANITIZE=ON
cmake --build build/test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 600 | tee build/test/ctest-summary.log
scripts/fuzz.sh
scripts/web-test.sh build/test/leapling
# ctest's own closing line last, so whoever reads the run's end sees the count.
grep -E '^[0-9]+% tests passed' build/test/ctest-summary.log | tail -n 1
