#!/usr/bin/env bash
# A long soak outside the tests: a careful career of 100 days (or --days N) played by the career
# player in the AddressSanitizer and UBSan build, with the counts of display objects, listeners
# and sound channels and the heap in use printed at each day's results. It fails when the counts
# differ between results screens of the same kind (with or without a rank-up, a badge banner
# down or not), or when the heap on the last day is more than 5% above day 10's. --save-dir
# keeps the career's slot there (two runs of one seed must leave the same file).
#   scripts/soak.sh [--days N] [--seed S] [--save-dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
DAYS=100
SEED=5
SAVES=()
while (($#)); do
  case "$1" in
    --days) DAYS="$2"; shift 2 ;;
    --seed) SEED="$2"; shift 2 ;;
    --save-dir) SAVES=(--save-dir "$2"); shift 2 ;;
    *) echo "usage: scripts/soak.sh [--days N] [--seed S] [--save-dir DIR]" >&2; exit 2 ;;
  esac
done
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAQUERIA_SANITIZE=ON >/dev/null
cmake --build build/asan --target career >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
build/asan/tests/career --days "$DAYS" --seed "$SEED" --skill careful --census "${SAVES[@]}" |
    tee "$out"
awk -v last="$DAYS" '
  /^census day / {
    day = $3 + 0; sub(":", "", day)
    match($0, /display objects [0-9]+, listeners [0-9]+, sound channels [0-9]+/)
    counts = substr($0, RSTART, RLENGTH)
    match($0, /memory [0-9]+/); mem = substr($0, RSTART + 7, RLENGTH - 7) + 0
    match($0, /rank up [a-z]+, banner [a-z]+/); kind = substr($0, RSTART, RLENGTH)
    if (!(kind in first)) { first[kind] = counts; firstDay[kind] = day }
    else if (first[kind] != counts) {
      printf "soak: day %d (%s) has %s, day %d had %s\n", day, kind, counts, firstDay[kind], first[kind]
      bad = 1
    }
    if (day == 10) { mem10 = mem }
    if (day == last) { memLast = mem }
  }
  END {
    if (mem10 > 0 && memLast > mem10 * 1.05) {
      printf "soak: memory on day %d is %d KiB, more than 5%% above day 10 (%d KiB)\n", last, memLast, mem10
      bad = 1
    }
    if (!bad) { printf "soak: counts equal at every results screen of a kind, memory day %d %d KiB, day 10 %d KiB\n", last, memLast, mem10 }
    exit bad
  }' "$out"
