#!/usr/bin/env bash
# Play figures: CPU of one play step with its repaint (in process, offscreen), and the
# real program's CPU and frame-timer accuracy while blocks fall at 27, 39 and 50 ms,
# under Xvfb. Medians of repeated runs. Writes the README's bench:play table.
# Usage: bash bench/play.sh [TICKS] [RUNS]   (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ticks="${1:-1000}"
runs="${2:-3}"
build="$root/build/bench"

source "$root/bench/xvfb.sh"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
field() { grep -o "$1=[-0-9.]*" | cut -d= -f2; }

step_us=$(QT_QPA_PLATFORM=offscreen "$build/play_step_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  grep 'BM_PlayStepAndRepaint_median' | cut -d, -f3 | awk '{printf "%.0f", $1}')

# A program folder of its own, so that pictures and sounds load as they do for a player.
mkdir -p "$work/program"
cp "$build/falling_cpu" "$root/build/jukugo-rakka-sound.so" "$work/program/"
cp -r "$root/data" "$work/program/data"

rows=""
for interval in 27 39 50; do
  for _ in $(seq "$runs"); do QT_QPA_PLATFORM=xcb "$work/program/falling_cpu" "$interval" "$ticks" 2>/dev/null; done >"$work/$interval.txt"
  cpu=$(field cpu_percent <"$work/$interval.txt" | median)
  err=$(field mean_error_percent <"$work/$interval.txt" | median)
  p99=$(field p99_error_ms <"$work/$interval.txt" | median)
  rows+="| blocks falling at ${interval} ms, over ${ticks} ticks | ${cpu} % of one core | mean period error ${err} %, p99 error ${p99} ms |"$'\n'
done

table=$(cat <<TABLE
| figure (medians, $(nproc) cores; real program under Xvfb) | CPU | frame timer | goal |
|---|---|---|---|
| one play step plus its repaint (in process, offscreen) | ${step_us} µs | | ≤ 1 ms |
${rows%$'\n'}
TABLE
)
table="${table//|$'\n'/|$'\n'}"
echo "$table" | sed 's/| mean period error \(.*\) |$/| mean period error \1 | ≤ 5 %; mean within 0.5 %, p99 ≤ 2 ms |/' | tee "$work/table.md"
python3 "$root/bench/readme_table.py" play <"$work/table.md"
