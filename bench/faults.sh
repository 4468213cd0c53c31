#!/usr/bin/env bash
# Save faults: kill -9 a process that saves without pause at random moments, ROUNDS
# times, and check that data/record1.dat is always the whole old image or the whole new
# one (248 bytes, every counted field equal) and that temporaries do not pile up; then
# the outcome of a full disk, a read-only and a missing data folder, from the test
# suite. Writes the bench:faults table.
# Usage: bash bench/faults.sh [ROUNDS]   (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-200}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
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
  temps=$(ls "$folder/data" | grep -cE '^record1\.dat\.[A-Za-z0-9]{6}$' || true)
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
fields = [struct.unpack_from("<i", b, o)[0] for o in (156, 160, 164, 168, 184, 196, 200)]
sys.exit(0 if all(f == n for f in fields) else 1)
PY
  then
    torn=$((torn + 1))
  fi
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
| full disk (RLIMIT_FSIZE) | $(outcome FullDisk) |
| read-only data folder | $(outcome ReadOnlyDataFolder) |
| missing data folder | $(outcome MissingDataFolder) |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" faults
