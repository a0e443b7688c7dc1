#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + ASan + UBSan) in their own build folder and
# runs each briefly over its seed corpus: the save-file reader, the art file reader and the
# headless script reader. Exits non-zero when one finds a crash.
# FUZZ_SECONDS changes each target's run time (default 12, so about 36 s in all).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not found, skipping the fuzz run (install clang to enable it)"
    exit 0
fi
OUT=build/fuzz
FLAGS=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc)

# target, seed corpus, longest input, sources
run() {
    local name=$1 seeds=$2 maxlen=$3
    shift 3
    mkdir -p "$OUT/$name/corpus" "$OUT/$name/artifacts"
    clang++ "${FLAGS[@]}" "$@" -o "$OUT/$name/fuzz"
    # New inputs go to the build folder's corpus; the checked-in seeds are only read.
    "$OUT/$name/fuzz" -max_total_time="${FUZZ_SECONDS:-12}" -timeout=10 -max_len="$maxlen" \
        -print_final_stats=1 -artifact_prefix="$OUT/$name/artifacts/" \
        "$OUT/$name/corpus" "$seeds"
    echo "fuzz: $name ok"
}

run storage tests/fuzz/corpus 16384 \
    tests/fuzz/storage_fuzz.cpp src/host/Storage.cpp src/host/InputFile.cpp \
    src/host/DebugOutput.cpp src/host/Utf8.cpp src/host/Printable.cpp
run art tests/fuzz/corpus_art 16384 tests/fuzz/art_fuzz.cpp src/host/ArtFormat.cpp \
    src/host/Printable.cpp
# The script reader reads saved-value checks by the save reader's rules, so it links that too.
run script tests/fuzz/corpus_script 4096 tests/fuzz/script_fuzz.cpp src/host/Script.cpp \
    src/host/Storage.cpp src/host/InputFile.cpp src/host/DebugOutput.cpp src/host/Utf8.cpp \
    src/host/Printable.cpp
