#!/usr/bin/env python3
"""Turns krivon_bench's JSON output into the README's table: each view's frame time, and its ratios
to BM_Floor's work and to its own floor, timed in the same iterations as the frame (the counters
per_floor and per_view_floor). Times are the fastest repetition (other work on the machine only
ever adds time), ratios the median one.

    build/bench/krivon_bench --benchmark_repetitions=9 --benchmark_format=json | python3 bench/frame_table.py
"""
import json
import statistics
import sys

runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
names = list(dict.fromkeys(b.get("run_name", b["name"]) for b in runs))  # in registration order


def repetitions(name):
    return [b for b in runs if b.get("run_name", b["name"]) == name]


print("| View (keys from the initial view) | Frame | / floor | / own floor |")
print("|---|---|---|---|")
for name in names:
    reps = repetitions(name)
    fastest = min(b["real_time"] for b in reps) / 1000
    if name.startswith("BM_Frame/"):
        per_floor = statistics.median(b["per_floor"] for b in reps)
        per_view_floor = statistics.median(b["per_view_floor"] for b in reps)
        view = name.split("/")[1]
        print(f"| `{view}` | {fastest:.0f} µs | {per_floor:.2f} | {per_view_floor:.2f} |")
    else:
        print(f"| `{name}` | {fastest:.0f} µs | | |")
