#!/usr/bin/env bash
# Times every frame of the whole-day scripts, drawn at each window size, a few runs each, and
# prints the summary of each (each frame the median of its runs).
#   bench/whole_day_frames.sh [GAME] [RUNS] [SIZES...]
# GAME defaults to build/release/taqueria, RUNS to 3, SIZES to 640x480 1280x960. Run from the
# repository root; the frame files stay in $FRAMES_DIR (default /tmp/taqueria_frames).
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=${1:-build/release/taqueria}
RUNS=${2:-3}
shift $(($# < 2 ? $# : 2))
SIZES=("$@")
((${#SIZES[@]})) || SIZES=(640x480 1280x960)
OUT=${FRAMES_DIR:-/tmp/taqueria_frames}
mkdir -p "$OUT"
SCRIPTS=(service_training_whole_day service_day_of_four career_day6_to_day7)
for name in "${SCRIPTS[@]}"; do
  script=tests/scripts/$name.script
  # The script's own arguments and stored slots, as the test run gives them.
  args=$(sed -n 's/^#! args: //p' "$script")
  saves=$(sed -n 's/^#! saves: //p' "$script")
  for size in "${SIZES[@]}"; do
    budget=3.3
    [ "$size" = 640x480 ] || budget=8
    files=()
    for run in $(seq "$RUNS"); do
      dir="$OUT/saves_$name"
      rm -rf "$dir" && mkdir -p "$dir"
      [ -z "$saves" ] || cp "$saves"/*.json "$dir"/
      file="$OUT/${name}_${size}_$run.txt"
      # shellcheck disable=SC2086
      "$GAME" --headless --script "$script" --save-dir "$dir" $args --draw-size "$size" \
        --frame-times "$file" >/dev/null
      files+=("$file")
    done
    echo "== $name at $size"
    scripts/frame_stats.py --budget "$budget" "${files[@]}"
  done
done
