#!/usr/bin/env bash
# Plays a new career from the title with the test-side career player, headless unless --window
# is given, and prints one line per day and a summary line; exits non-zero when the player got
# stuck (no serve, no change of screen or station and no training step for 3,000 frames).
#   scripts/career.sh --days N --seed S --skill careful|sloppy [--save-dir DIR] [--window]
#                     [--script-out FILE]
# --script-out writes what the player did as a script the headless runner replays:
#   build/release/taqueria --headless --script FILE --seed S --save-dir DIR
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target career taqueria >/dev/null
exec build/release/tests/career "$@"
