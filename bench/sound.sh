#!/usr/bin/env bash
# Sound figures of the real program under Xvfb, played into a private PulseAudio's null
# sink and recorded from its monitor: the delay from the event that asks for a sound (a
# click that starts a question, a landing) to the first sample of that sound at the sink,
# for the first sound of a run and for the later ones, and whether each sound was heard
# whole; then the same program without a sound server, and with a server that answers
# every new connection 2.5 s late. Writes the README's bench:sound table and prints it.
# Usage: bash bench/sound.sh [RUNS] [QUESTIONS]   (after scripts/build.sh)
# SOUND_EVENTS=PROGRAM and SOUND_MODULE=FILE measure another build of
# bench/sound/sound_events.cpp and of the sound module.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-9}"
questions="${2:-3}"
build="$root/build"
events="${SOUND_EVENTS:-$build/bench/sound_events}"
module="${SOUND_MODULE:-$build/jukugo-rakka-sound.so}"

source "$root/bench/xvfb.sh"
source "$root/bench/pulse.sh"
export QT_QPA_PLATFORM=xcb

# A program folder of its own, so that the sounds load as they do for a player.
mkdir -p "$work/program"
cp "$events" "$work/program/sound_events"
cp "$module" "$work/program/jukugo-rakka-sound.so"
cp -r "$root/data" "$work/program/data"

# One run of the program against the server $1 (recorded) through the socket $2, its
# pairs of asked and heard sounds added to the file $3 and what it said to the file $4.
measure_run() {
  PULSE_SERVER="unix:$1" "$build/bench/onset_recorder" 120 >"$work/heard.txt" &
  local recorder=$!
  until grep -qs ready "$work/heard.txt"; do sleep 0.05; done
  PULSE_SERVER="unix:$2" "$work/program/sound_events" "$questions" 1500 >"$work/asked.txt" 2>>"$4"
  sleep 1
  kill -TERM "$recorder"
  wait "$recorder"
  python3 "$root/bench/sound/pair_sounds.py" "$root/data" "$work/asked.txt" "$work/heard.txt" >>"$3"
}

: >"$work/pairs.txt"
for _ in $(seq "$runs"); do
  measure_run "$pulse_dir/native" "$pulse_dir/native" "$work/pairs.txt" /dev/null
done

# Without a server: the program plays on; what it says on standard error, less Qt's own
# note on a missing XDG_RUNTIME_DIR.
silent_status=0
PULSE_SERVER="unix:$work/no-server" "$work/program/sound_events" 1 500 >/dev/null 2>"$work/silent.txt" || silent_status=$?
said=$(grep -vc XDG_RUNTIME_DIR "$work/silent.txt" || true)

# A server that answers every new connection 2.5 s late, as a busy or waking desktop
# server can: the first sound of a run is asked for while the game's connection waits.
# A server of its own, sharing no memory with its clients: only bytes pass the late
# socket in front of it.
late_dir="$work/late"
pulse_start "$late_dir" --disable-shm=yes || exit 1
python3 "$root/bench/sound/late_server.py" "$late_dir/late" "$late_dir/native" 2.5 >"$late_dir/relay.txt" &
server_pids+=($!)
until grep -qs ready "$late_dir/relay.txt"; do sleep 0.05; done
: >"$work/late-pairs.txt"
late_said=0
for _ in $(seq "$runs"); do
  : >"$work/late-said.txt"
  measure_run "$late_dir/native" "$late_dir/late" "$work/late-pairs.txt" "$work/late-said.txt"
  n=$(grep -vc XDG_RUNTIME_DIR "$work/late-said.txt" || true)
  if [ "$n" -gt "$late_said" ]; then late_said=$n; fi
done

stats() {  # "median ms (min - max)" of the delays on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR == 0) {print "none"; exit}
    m = NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "%.1f ms (%.1f to %.1f)", m, a[1], a[NR]}'
}
first=$(grep ' order=0 ' "$work/pairs.txt" | grep -o 'delay_ms=[-0-9.]*' | cut -d= -f2 | stats)
later=$(grep -v ' order=0 ' "$work/pairs.txt" | grep -o 'delay_ms=[-0-9.]*' | cut -d= -f2 | stats)
delays() {  # the delays of the pairs on stdin, none when every sound was lost
  grep -o 'delay_ms=[-0-9.]*' | cut -d= -f2 || true
}
late_first_lost=$(grep ' order=0 ' "$work/late-pairs.txt" | grep -c ' lost$' || true)
late_first=$(grep ' order=0 ' "$work/late-pairs.txt" | delays | stats)
late_later=$(grep -v ' order=0 ' "$work/late-pairs.txt" | delays | stats)
late_later_lost=$(grep -v ' order=0 ' "$work/late-pairs.txt" | grep -c ' lost$' || true)
late_later_total=$(grep -vc ' order=0 ' "$work/late-pairs.txt" || true)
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
| a server that answers a new connection 2.5 s late: the first sound of a run, asked for while the connection waits | dropped in $late_first_lost of $runs runs; heard: $late_first |
| that server, every later sound: event to first sound sample, median (range); dropped | $late_later; $late_later_lost of $late_later_total |
| that server: lines on standard error in a run, at most | $late_said |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" sound
