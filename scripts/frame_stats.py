#!/usr/bin/env python3
"""Summarises the frame times the headless runner writes (--frame-times FILE).

    scripts/frame_stats.py [--budget MS]... FILE...

Each file holds one line per frame, "FRAME LOGIC_US DRAW_US" ("#" lines are comments). With
several files (runs of the same script), each frame counts as the median of its runs, part by
part. Prints the median, p99 and max of logic, drawing and both, and the frames over each budget
(default: one frame at 30 fps).
"""
import argparse
import math
import statistics
import sys


def read_times(path):
    frames = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 3:
                sys.exit(f"{path}:{number}: expected FRAME LOGIC_US DRAW_US, got {line!r}")
            try:
                frame, logic, draw = int(parts[0]), float(parts[1]), float(parts[2])
            except ValueError:
                sys.exit(f"{path}:{number}: not numbers: {line!r}")
            frames[frame] = (logic, draw)
    return frames


def p99(values):
    """Nearest rank: the value 99% of the frames are at or below."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(0.99 * len(ordered)) - 1)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--budget", type=float, action="append",
                        help="a frame budget in ms (repeatable; default 33.3)")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    budgets = args.budget or [1000 / 30]

    runs = [read_times(p) for p in args.files]
    common = set(runs[0])
    for r in runs[1:]:
        common &= set(r)
    if not common:
        sys.exit("no frames in common")
    for path, r in zip(args.files, runs):
        if len(r) != len(common):
            print(f"note: {path} has {len(r) - len(common)} frames the other runs lack",
                  file=sys.stderr)

    # Per frame, the median of the runs: logic, draw, and their sum.
    table = []
    for frame in sorted(common):
        logic = statistics.median(r[frame][0] for r in runs)
        draw = statistics.median(r[frame][1] for r in runs)
        total = statistics.median(r[frame][0] + r[frame][1] for r in runs)
        table.append((frame, logic / 1000, draw / 1000, total / 1000))

    print(f"frames: {len(table)} (each the median of {len(runs)} run"
          f"{'s' if len(runs) > 1 else ''})")
    for name, column in (("logic", 1), ("draw", 2), ("total", 3)):
        values = [row[column] for row in table]
        worst = max(table, key=lambda row: row[column])
        print(f"{name:5}  median {statistics.median(values):.3f} ms  p99 {p99(values):.3f} ms"
              f"  max {worst[column]:.3f} ms (frame {worst[0]})")
    for budget in budgets:
        over = [row for row in table if row[3] > budget]
        listed = ", ".join(f"{row[0]} ({row[3]:.2f})" for row in over)
        print(f"over {budget:g} ms: {len(over)} frames" + (f": {listed}" if over else ""))


if __name__ == "__main__":
    main()
