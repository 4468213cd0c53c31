#!/usr/bin/env bash
# Question-bank figures (Google Benchmark, medians of 5): parsing added-questions files
# of growing size in CP932 and in UTF-8, reading one from the disk, filling the built-in
# table, what a fresh memory page costs here, the peak memory of loading a 100 MB file of
# valid groups in a fresh process, and a repaint with the longest texts an added question
# keeps. Writes the README's bench:bank table.
# Usage: bash bench/bank.sh   (after a build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
memory=""
for encoding in utf8 cp932; do
  "$root/build/bench/load_memory" write "$work/$encoding.txt" 100 "$encoding"
  size=$(stat -c %s "$work/$encoding.txt")
  memory+="$encoding $size $("$root/build/bench/load_memory" load "$work/$encoding.txt")"$'\n'
  rm -f "$work/$encoding.txt"
done
printf '%s' "$memory" >"$work/memory"
QT_QPA_PLATFORM=offscreen "$root/build/bench/play_step_bench" --benchmark_filter=LongestAddedTexts \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null \
  | python3 -c 'import json,sys; print([b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"][0]["real_time"])' \
  >"$work/paint"
"$root/build/bench/bank_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json 2>/dev/null | MEMORY="$work/memory" PAINT="$work/paint" python3 -c '
import json, os, sys
runs = {b["run_name"]: b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"}
ms = lambda n: "%.1f ms" % runs[n]["real_time"]
print("| figure (median of 5, freed memory kept in the process) | value | goal |")
print("|---|---|---|")
print("| parse an added-questions file of 20,000 groups (0.9 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestions/20000"))
print("| parse 100,000 groups (4.4 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestions/100000"))
print("| parse 200,000 groups (8.8 MB) | %s | < 100 ms for 10 MB |" % ms("BM_ParseAddedQuestions/200000"))
print("| parse 20,000 groups in UTF-8 (1.2 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestionsUtf8/20000"))
print("| parse 100,000 groups in UTF-8 (6.0 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestionsUtf8/100000"))
print("| parse 200,000 groups in UTF-8 (12.0 MB) | %s | linear in the size |" % ms("BM_ParseAddedQuestionsUtf8/200000"))
print("| read a UTF-8 file of 10.2 MB from the disk, as start-up does | %s | < 100 ms for 10 MB |" % ms("BM_ReadAddedQuestionsFile/170000"))
for line in open(os.environ["MEMORY"]):
    f = line.split()
    encoding, size = f[0], int(f[1])
    v = dict(zip(f[2::2], f[3::2]))
    peak = int(v["peak_kib"]) * 1024
    print("| peak memory of a fresh process loading 100 MB of valid groups in %s (%s groups) | %.0f MB, %.2f× the file | ≤ 2× the file |"
          % ("UTF-8" if encoding == "utf8" else "CP932", format(int(v["groups"]), ","), peak / 1e6, peak / size))
print("| repaint with the longest meaning and reading kept (2047 UTF-8 bytes each), offscreen | %.2f ms | a few ms at most |" % (float(open(os.environ["PAINT"]).read()) / 1000))
print("| fill the built-in table | %.1f µs | < 1 ms |" % runs["BM_FillJukugo"]["real_time"])
print("| one fresh 4 KiB page of memory on this machine (a cold first load pays this per page it keeps) | %.1f µs | (context) |" % (runs["BM_FreshPages"]["us_per_page"] * 1e6))
' | tee /dev/stderr | python3 "$root/bench/readme_table.py" bank
