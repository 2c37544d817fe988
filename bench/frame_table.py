#!/usr/bin/env python3
"""Turns krivon_bench's JSON output into the README's table: each view's frame time against
BM_Floor and against its own floor (BM_ViewFloor/<view>), all measured in one run. Each time is the
fastest of the run's repetitions: other work on the machine only ever adds time.

    build/bench/krivon_bench --benchmark_repetitions=9 --benchmark_format=json | python3 bench/frame_table.py
"""
import json
import sys

runs = json.load(sys.stdin)["benchmarks"]
fastest = {}  # the fastest repetition of each benchmark, in registration order
for b in runs:
    if b.get("run_type", "iteration") == "iteration":
        name = b.get("run_name", b["name"])
        fastest[name] = min(fastest.get(name, b["real_time"]), b["real_time"])
floor = fastest["BM_Floor"]
print(f"| View (keys from the initial view) | Frame | / BM_Floor | / own floor |")
print("|---|---|---|---|")
for name, time in fastest.items():
    if not name.startswith("BM_Frame/"):
        continue
    view = name.split("/", 1)[1]
    own = fastest[f"BM_ViewFloor/{view}"]
    print(f"| `{view}` | {time / 1000:.0f} µs | {time / floor:.2f} | {time / own:.2f} |")
print(f"| `BM_Present` | {fastest['BM_Present'] / 1000:.0f} µs | {fastest['BM_Present'] / floor:.2f} | |")
print(f"\nBM_Floor: {floor / 1000:.1f} µs")
