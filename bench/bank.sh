#!/usr/bin/env bash
# Question-bank figures (Google Benchmark, medians of 5): parsing added-questions files
# of growing size, filling the built-in table, and what a fresh memory page costs here.
# Writes the README's bench:bank table.   Usage: bash bench/bank.sh   (after a build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/build/bench/bank_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = {b["run_name"]: b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"}
ms = lambda n: "%.1f ms" % runs[n]["real_time"]
print("| figure (median of 5, freed memory kept in the process) | time | goal |")
print("|---|---|---|")
print("| parse an added-questions file of 20,000 groups (0.9 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestions/20000"))
print("| parse 100,000 groups (4.4 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestions/100000"))
print("| parse 200,000 groups (8.8 MB) | %s | < 100 ms for 10 MB |" % ms("BM_ParseAddedQuestions/200000"))
print("| fill the built-in table | %.1f µs | < 1 ms |" % runs["BM_FillJukugo"]["real_time"])
print("| one fresh 4 KiB page of memory on this machine (a cold first load pays this per page it keeps) | %.1f µs | (context) |" % (runs["BM_FreshPages"]["us_per_page"] * 1e6))
' | tee /dev/stderr | python3 "$root/bench/readme_table.py" bank
