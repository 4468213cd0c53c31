#!/usr/bin/env bash
# Start-up figures of the real program against a bare Qt window, and against the floor
# of the same furniture (bench/startup/furnished_window.cpp: Qt's main window with the
# game's menu bar, the resume box, a sound played through libpulse), under Xvfb: time from
# process start until the window is mapped and until its first frame is drawn into it,
# and peak memory, for the title screen and for
# a resumed game once its first question has fallen and its first sound has played (into
# a private PulseAudio's null sink), and the CPU the title screen uses while it idles.
# All are run in turn, round after round, so that the machine's load falls alike on
# each; each figure is the median of RUNS rounds, and each ratio the median of the
# rounds' own ratios.
# Writes the table into README.md between the bench:startup markers and prints it.
# Usage: bash bench/startup.sh [RUNS]   (after scripts/build.sh; about 35 s a round)
# STARTUP_GAME=PROGRAM measures another build of the game (its sound module, if any, beside it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-9}"
build="$root/build"
watch="$build/bench/window_watch"
game="${STARTUP_GAME:-$build/jukugo-rakka}"

source "$root/bench/xvfb.sh"
source "$root/bench/pulse.sh"
export QT_QPA_PLATFORM=xcb

# The game as a player has it, in three program folders: a new one, one with a game
# saved in the middle of a bonus question of stage 3, and one whose player has checked
# 辞書の四字熟語 (the pack is not read before the first question).
for folder in title resumed pack; do
  mkdir -p "$work/$folder"
  cp "$game" "$root/追加問題.txt" "$root/作品について.txt" "$work/$folder/"
  if [ -e "$(dirname "$game")/jukugo-rakka-sound.so" ]; then cp "$(dirname "$game")/jukugo-rakka-sound.so" "$work/$folder/"; fi
  cp -r "$root/data" "$work/$folder/data"
done
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import window_driver as d; d.write_bonus_question(sys.argv[2])' \
  "$root/tests/window" "$work/resumed/data"
printf '[Settings]\nDictionary=1\n' >"$work/pack/data/設定.ini"
if [ ! -e "$work/pack/data/辞書の四字熟語.txt" ]; then cp "$build/data/辞書の四字熟語.txt" "$work/pack/data/"; fi

for _ in $(seq "$runs"); do
  # The title animation ends 2.75 s after the window shows; then the title screen idles.
  "$watch" 3.5 10 "$work/title/jukugo-rakka" >>"$work/title.txt" 2>/dev/null
  "$watch" 0.5 0 "$work/pack/jukugo-rakka" >>"$work/pack.txt" 2>/dev/null
  "$watch" 0.5 0 "$build/bench/bare_qt_window" >>"$work/bare.txt" 2>/dev/null
  "$watch" --then "$root/bench/startup/resume_and_play.sh" 0 0 "$work/resumed/jukugo-rakka" >>"$work/resumed.txt" 2>/dev/null
  "$watch" 0.5 0 "$build/bench/furnished_qt_window" >>"$work/furnished.txt" 2>/dev/null
  "$watch" --then "$root/bench/startup/resume_and_play.sh" 0 0 "$build/bench/furnished_qt_window" --resume \
    >>"$work/furnished-resumed.txt" 2>/dev/null
done

median() {  # file, key
  grep -o "$2=[0-9.]*" "$1" | cut -d= -f2 | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'
}
# A ratio is the median over the rounds of each round's own ratio, so that a drift in the
# machine's speed during the run falls alike on both programs it compares.
ratio() {  # file A, file B, key
  paste <(grep -o "$3=[0-9.]*" "$work/$1.txt" | cut -d= -f2) <(grep -o "$3=[0-9.]*" "$work/$2.txt" | cut -d= -f2) |
    awk 'NF == 2 && $2 > 0 {print $1 / $2}' | sort -g |
    awk '{a[NR]=$1} END {printf "%.2f", (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'
}
mb() { awk "BEGIN {printf \"%.1f\", $1/1024}"; }
t_ms=$(median "$work/title.txt" shown_ms); b_ms=$(median "$work/bare.txt" shown_ms); r_ms=$(median "$work/resumed.txt" shown_ms)
t_paint=$(median "$work/title.txt" painted_ms); b_paint=$(median "$work/bare.txt" painted_ms)
r_paint=$(median "$work/resumed.txt" painted_ms)
t_kb=$(median "$work/title.txt" peak_rss_kb); b_kb=$(median "$work/bare.txt" peak_rss_kb); r_kb=$(median "$work/resumed.txt" peak_rss_kb)
t_idle=$(median "$work/title.txt" idle_cpu_ms)
f_ms=$(median "$work/furnished.txt" shown_ms); f_paint=$(median "$work/furnished.txt" painted_ms)
f_kb=$(median "$work/furnished.txt" peak_rss_kb); fr_kb=$(median "$work/furnished-resumed.txt" peak_rss_kb)
table=$(cat <<TABLE
| figure (median of $runs rounds, $(nproc) cores, Xvfb; load $(cut -d' ' -f1-3 /proc/loadavg) at the end; a ratio is the median of the rounds' own) | game | bare Qt window | ratio | goal | the same furniture without the game | game to furniture |
|---|---|---|---|---|---|---|
| process start until the window is mapped | ${t_ms} ms | ${b_ms} ms | $(ratio title bare shown_ms) | ≤ 1.2 | ${f_ms} ms | $(ratio title furnished shown_ms) |
| process start until the first frame is drawn into it | ${t_paint} ms | ${b_paint} ms | $(ratio title bare painted_ms) | ≤ 1.2 | ${f_paint} ms | $(ratio title furnished painted_ms) |
| the same two with a saved game to resume | ${r_ms} ms, ${r_paint} ms | | $(ratio resumed bare shown_ms), $(ratio resumed bare painted_ms) | ≤ 1.2 | | $(ratio resumed furnished shown_ms), $(ratio resumed furnished painted_ms) |
| peak memory on the title screen | $(mb "$t_kb") MB | $(mb "$b_kb") MB | $(ratio title bare peak_rss_kb) | ≤ 1.2 | $(mb "$f_kb") MB | $(ratio title furnished peak_rss_kb) |
| peak memory of the resumed game, its first question fallen and its sounds played | $(mb "$r_kb") MB | | $(ratio resumed bare peak_rss_kb) | ≤ 1.2 | $(mb "$fr_kb") MB, box answered and a tone played | $(ratio resumed furnished-resumed peak_rss_kb) |
| CPU used on the title screen over 10 s | ${t_idle} ms | | | 0 | | |
| 辞書の四字熟語 checked: mapped, first frame, peak memory on the title screen | $(median "$work/pack.txt" shown_ms) ms, $(median "$work/pack.txt" painted_ms) ms, $(mb "$(median "$work/pack.txt" peak_rss_kb)") MB | | to the game unchecked: $(ratio pack title shown_ms), $(ratio pack title painted_ms), $(ratio pack title peak_rss_kb) | ≤ 1.1 | | |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" startup
