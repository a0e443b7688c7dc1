#!/usr/bin/env bash
# Plays a new career's training day in a real window under Xvfb with real mouse input, from the
# title to the day's results, and writes a screenshot of every step into one folder (default
# build/window_shots). Exits 1, with stuck.png, when a step does not come.
#   scripts/window_shots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/window_shots}"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target taqueria >/dev/null
rm -rf "$out"
exec python3 scripts/window_shots.py build/release/taqueria "$out"
