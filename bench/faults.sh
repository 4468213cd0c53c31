#!/usr/bin/env bash
# Save faults: kill -9 a process that saves without pause at random moments, ROUNDS
# times, and check that data/record1.dat is always the whole old image or the whole new
# one (248 bytes, every counted field equal) and that temporaries do not pile up; kill a
# save of an added question at each of its system calls in turn (strace) and check that
# a resume finds the whole old game or the whole new one, record and question alike; let
# two games save into one folder at once and check that neither lowers the other's best
# score; then the outcome of a full disk, a read-only and a missing data folder, from the
# test suite. Writes the bench:faults table.
# Usage: bash bench/faults.sh [ROUNDS]   (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-200}"
folder="$(mktemp -d)"
pristine="$(mktemp -d)"
work="$(mktemp -d)"
trap 'rm -rf "$folder" "$pristine" "$work" "$work.first" "$work.second"' EXIT
mkdir -p "$folder/data"

torn=0
checked=0
most_temps=0
left_temps=0
for round in $(seq "$rounds"); do
  "$root/build/bench/save_loop" "$folder" 2>/dev/null &
  pid=$!
  sleep "0.0$(( (RANDOM % 90) + 10 ))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # A kill mid-write leaves its temporary; the next start removes it.
  temps=$(ls -A "$folder/data" | grep -cE '^\.record1\.dat\.jukugo-tmp-[A-Za-z0-9]{6}$' || true)
  [ "$temps" -gt 0 ] && left_temps=$((left_temps + 1))
  [ "$temps" -gt "$most_temps" ] && most_temps=$temps
  [ -f "$folder/data/record1.dat" ] || continue
  checked=$((checked + 1))
  if ! python3 - "$folder/data/record1.dat" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
if len(b) != 248:
    sys.exit(1)
n = struct.unpack_from("<i", b, 152)[0]
fields = [struct.unpack_from("<i", b, o)[0] for o in (156, 160, 164, 168, 184)]
# The best scores are never lowered: a round that starts again from 1 keeps the
# highest an earlier round wrote.
best = [struct.unpack_from("<i", b, o)[0] for o in (196, 200)]
sys.exit(0 if all(f == n for f in fields) and all(s >= n for s in best) else 1)
PY
  then
    torn=$((torn + 1))
  fi
done

# A save of added question 2 over a saved game of added question 1, killed before each
# system call it makes that can change a file or a lock, one at a time.
steps="$root/build/bench/save_steps"
mkdir -p "$pristine/data"
"$steps" "$pristine" prepare 2>/dev/null
reset() {
  rm -rf "$work"
  cp -a "$pristine" "$work"
}
kills=0
resumed_old=0
resumed_new=0
mismatched=0
for call in openat write fsync rename close flock unlink; do
  reset
  calls=$(strace -f -qq -o /dev/stdout -e trace="$call" "$steps" "$work" save 2>/dev/null | grep -c "$call(" || true)
  for k in $(seq "$calls"); do
    reset
    (strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=SIGKILL:when=$k" "$steps" "$work" save \
      >/dev/null 2>&1 || true) 2>/dev/null
    kills=$((kills + 1))
    case "$("$steps" "$work" check 2>/dev/null)" in
      "n=1 question=1") resumed_old=$((resumed_old + 1)) ;;
      "n=2 question=2") resumed_new=$((resumed_new + 1)) ;;
      *) mismatched=$((mismatched + 1)) ;;
    esac
  done
done

# Two games saving into one folder at once, each raising its own level's best score.
race_rounds=20
race_saves=200
lowered=0
failed=0
for round in $(seq "$race_rounds"); do
  reset
  "$steps" "$work" race 0 "$race_saves" >"$work.first" 2>/dev/null &
  first=$!
  "$steps" "$work" race 1 "$race_saves" >"$work.second" 2>/dev/null &
  second=$!
  wait "$first" "$second"
  failed=$((failed + $(cat "$work.first") + $(cat "$work.second")))
  lowered=$((lowered + $(python3 - "$work/data/record1.dat" "$race_saves" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
best = struct.unpack_from("<ii", b, 196)
print(sum(1 for s in best if s < 10000 + int(sys.argv[2])))
PY
)))
done

outcome() {
  local result
  result=$("$root/build/tests/core_tests" --gtest_filter="Faults/SaveFaults.*/$1" 2>&1 | grep -E '^\[ +(OK|FAILED|SKIPPED) +\]' | head -n1)
  case "$result" in
    *OK*) [ "$1" = MissingDataFolder ] && echo "message naming the file, window stays open" ||
            echo "message naming the file, old file intact, window stays open";;
    *SKIPPED*) echo "not measurable on this machine";;
    *) echo "FAILED";;
  esac
}

table=$(cat <<TABLE
| save fault | outcome |
|---|---|
| kill -9 while saving, ${rounds} rounds (${checked} with a file to check) | ${torn} torn record files |
| temporaries of killed saves, each start removing the earlier ones | ${left_temps} kills left one; at most ${most_temps} at a time |
| kill -9 at each system call of a save of an added question over another's saved game, one at a time (${kills} kills) | resumed the old game whole ${resumed_old} times, the new one ${resumed_new} times; ${mismatched} record and question mismatched |
| two games saving ${race_saves} times at once into one folder, each raising its own level's best score, ${race_rounds} rounds | ${lowered} best scores left below their game's last; ${failed} saves failed |
| full disk (RLIMIT_FSIZE) | $(outcome FullDisk) |
| read-only data folder | $(outcome ReadOnlyDataFolder) |
| missing data folder | $(outcome MissingDataFolder) |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" faults
