#!/usr/bin/env bash
# Notebook of missed idioms (Google Benchmark, medians of 5): the frame of a verdict with
# its repaint, with and without the note it starts, and a note until it is on the disk,
# for notebooks of 10, 150 and 1000 entries, in a folder of the build's disk. Writes the
# README's bench:notebook table.
# Usage: bash bench/notebook.sh   (after a build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QT_QPA_PLATFORM=offscreen "$root/build/bench/notebook_bench" "$root/build" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = {b["run_name"]: b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"}
ms = lambda n: "%.2f ms" % runs[n + "/real_time"]["real_time"]
us = lambda n: "%.0f µs" % (runs[n + "/real_time"]["real_time"] * 1000 if runs[n + "/real_time"]["time_unit"] == "ms" else runs[n + "/real_time"]["real_time"])
print("| figure (median of 5, 2 cores shared, the build folder'"'"'s disk) | value | goal |")
print("|---|---|---|")
print("| the frame of a block off the board with its repaint, offscreen, its note failing at once | %s | (baseline) |" % ms("VerdictFrame/0"))
print("| the same frame, noting the miss in a notebook of 150 entries | %s | within 1 ms of the baseline |" % ms("VerdictFrame/1"))
for n in (10, 150, 1000):
    print("| a note until it is on the disk, beside the game'"'"'s thread, %d entries | %s | never waited for in play |" % (n, ms("NoteAtVerdict/%d" % n)))
for n in (150, 1000):
    print("| of which reading the notebook back, %d entries | %s | |" % (n, us("ReadNotebook/%d" % n)))
print("| of which the atomic write with its flush, 150 entries | %s | |" % ms("WriteNotebookAtomically/150"))
' | tee /dev/stderr | python3 "$root/bench/readme_table.py" notebook
