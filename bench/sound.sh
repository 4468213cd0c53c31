#!/usr/bin/env bash
# Sound figures of the real program under Xvfb, played into a private PulseAudio's null
# sink and recorded from its monitor: the delay from the event that asks for a sound (a
# click that starts a question, a landing) to the first sample of that sound at the sink,
# for the first sound of a run and for the later ones, and whether each sound was heard
# whole; then the same program without a sound server. Writes the README's bench:sound
# table and prints it.
# Usage: bash bench/sound.sh [RUNS] [QUESTIONS]   (after scripts/build.sh)
# SOUND_EVENTS=PROGRAM measures another build of bench/sound/sound_events.cpp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-9}"
questions="${2:-3}"
build="$root/build"
events="${SOUND_EVENTS:-$build/bench/sound_events}"

source "$root/bench/xvfb.sh"
source "$root/bench/pulse.sh"
export QT_QPA_PLATFORM=xcb

# A program folder of its own, so that the sounds load as they do for a player.
mkdir -p "$work/program"
cp "$events" "$work/program/sound_events"
cp "$build/jukugo-rakka-sound.so" "$work/program/"
cp -r "$root/data" "$work/program/data"

: >"$work/pairs.txt"
for _ in $(seq "$runs"); do
  "$build/bench/onset_recorder" 120 >"$work/heard.txt" &
  recorder=$!
  until grep -qs ready "$work/heard.txt"; do sleep 0.05; done
  "$work/program/sound_events" "$questions" 1500 >"$work/asked.txt" 2>/dev/null
  sleep 1
  kill -TERM "$recorder"
  wait "$recorder"
  python3 "$root/bench/sound/pair_sounds.py" "$root/data" "$work/asked.txt" "$work/heard.txt" >>"$work/pairs.txt"
done

# Without a server: the program plays on; what it says on standard error, less Qt's own
# note on a missing XDG_RUNTIME_DIR.
silent_status=0
PULSE_SERVER="unix:$work/no-server" "$work/program/sound_events" 1 500 >/dev/null 2>"$work/silent.txt" || silent_status=$?
said=$(grep -vc XDG_RUNTIME_DIR "$work/silent.txt" || true)

stats() {  # "median ms (min - max)" of the delays on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR == 0) {print "none"; exit}
    m = NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "%.1f ms (%.1f to %.1f)", m, a[1], a[NR]}'
}
first=$(grep ' order=0 ' "$work/pairs.txt" | grep -o 'delay_ms=[-0-9.]*' | cut -d= -f2 | stats)
later=$(grep -v ' order=0 ' "$work/pairs.txt" | grep -o 'delay_ms=[-0-9.]*' | cut -d= -f2 | stats)
total=$(wc -l <"$work/pairs.txt")
whole=$(grep -c ' whole$' "$work/pairs.txt" || true)
lost=$(grep -c ' lost$' "$work/pairs.txt" || true)
table=$(cat <<TABLE
| figure ($runs runs of $questions bonus questions, $(nproc) cores, Xvfb, PulseAudio null sink) | value |
|---|---|
| event to first sound sample, first sound of a run (the click as the title ends): median (range) | $first |
| event to first sound sample, every later sound (clicks and landings): median (range) | $later |
| sounds heard from start to end / cut / lost | $whole of $total / $((total - whole - lost)) / $lost |
| without a sound server | exit status $silent_status, $said line(s) on standard error |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" sound
