#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
JOBS=$(nproc)
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAQUERIA_SANITIZE=ON >/dev/null
# The build sets the leak suppressions for the tools it runs itself; the tests get them here.
cmake --build build/asan -j "$JOBS"
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir build/asan --output-on-failure -j "$JOBS"
if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
