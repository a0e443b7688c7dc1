#!/usr/bin/env bash
# Writes a PNG of every screen the legibility check looks at into one folder (default
# build/contact_sheet), and prints the check's summary and faults.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/contact_sheet}"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target legibility
rm -rf "$out"
status=0
build/release/tests/legibility --shots "$out" || status=$?
echo "contact sheet: $(find "$out" -name '*.png' | wc -l) screens in $out"
exit "$status"
