#!/usr/bin/env bash
# Builds the save-file reader's fuzz target with clang (libFuzzer + ASan + UBSan) in its own
# build folder and runs it briefly over the seed corpus. Exits non-zero when it finds a crash.
# FUZZ_SECONDS changes the run time (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found, skipping the fuzz run (install clang to enable it)"
    exit 0
fi
OUT=build/fuzz
mkdir -p "$OUT/corpus" "$OUT/artifacts"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc tests/fuzz/storage_fuzz.cpp src/host/Storage.cpp src/host/DebugOutput.cpp src/host/Utf8.cpp \
    -o "$OUT/storage_fuzz"
# New inputs go to the build folder's corpus; the checked-in seeds are only read.
"$OUT/storage_fuzz" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$OUT/artifacts/" \
    "$OUT/corpus" tests/fuzz/corpus
echo "fuzz: storage reader ok"
