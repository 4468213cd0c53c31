#!/usr/bin/env bash
# Start-up figures of the real program against a bare Qt window, under Xvfb: time from
# process start until the window is mapped, peak memory, and CPU while the window idles.
# Each figure is the median of RUNS runs; the ratio compares medians of the same run.
# Writes the table into README.md between the bench:startup markers and prints it.
# Usage: bash bench/startup.sh [RUNS]   (after scripts/build.sh; about 15 s a run)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-9}"
build="$root/build"
watch="$build/bench/window_watch"

source "$root/bench/xvfb.sh"
export QT_QPA_PLATFORM=xcb

measure() {  # label, settle seconds, idle seconds, program...
  local label="$1" settle="$2" idle="$3"; shift 3
  for _ in $(seq "$runs"); do "$watch" "$settle" "$idle" "$@"; done >"$work/$label.txt" 2>/dev/null
}
median() {  # file, key
  grep -o "$2=[0-9.]*" "$1" | cut -d= -f2 | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'
}

# The title animation ends 2.75 s after the window shows; then the title screen idles.
measure game 3.5 10 "$build/jukugo-rakka"
measure bare 0.5 0 "$build/bench/bare_qt_window"

g_ms=$(median "$work/game.txt" shown_ms); b_ms=$(median "$work/bare.txt" shown_ms)
g_kb=$(median "$work/game.txt" peak_rss_kb); b_kb=$(median "$work/bare.txt" peak_rss_kb)
g_idle=$(median "$work/game.txt" idle_cpu_ms)
table=$(cat <<TABLE
| figure (median of $runs runs, $(nproc) cores, Xvfb) | game | bare Qt window | ratio | goal |
|---|---|---|---|---|
| process start until the window is shown | ${g_ms} ms | ${b_ms} ms | $(awk "BEGIN {printf \"%.2f\", $g_ms/$b_ms}") | ≤ 200 ms |
| peak memory | $(awk "BEGIN {printf \"%.1f\", $g_kb/1024}") MB | $(awk "BEGIN {printf \"%.1f\", $b_kb/1024}") MB | $(awk "BEGIN {printf \"%.2f\", $g_kb/$b_kb}") | ≤ 45 MB |
| CPU used on the title screen over 10 s | ${g_idle} ms | | | 0 |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" startup
