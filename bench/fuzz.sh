#!/usr/bin/env bash
# Long fuzzing runs: each libFuzzer target for RUNS executions (10^6 by default) from the
# committed seeds, new inputs kept in a scratch folder. Counts crashes and hangs (a hang
# is an input that runs over 10 s) and writes the README's bench:fuzz table.
# Usage: bash bench/fuzz.sh [RUNS]   (after: cmake --preset asan && cmake --build --preset asan)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1000000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rows=""
for target in record added_questions ini; do
  mkdir -p "$work/$target"
  start=$(date +%s)
  set +e
  "$root/build-asan/tests/fuzz_$target" -runs="$runs" -timeout=10 -artifact_prefix="$work/" \
    "$work/$target" "$root/tests/fuzz/corpus/$target" >"$work/$target.log" 2>&1
  status=$?
  set -e
  seconds=$(( $(date +%s) - start ))
  done_line=$(grep -E '^Done [0-9]+ runs' "$work/$target.log" | tail -n1)
  executed=$(echo "$done_line" | awk '{print $2}')
  crashes=$(ls "$work" | grep -c '^crash-' || true)
  hangs=$(ls "$work" | grep -c '^timeout-' || true)
  [ "$status" -eq 0 ] || echo "fuzz_$target stopped with status $status; see its log" >&2
  rows+="| fuzz_$target | ${executed:-0} | $crashes | $hangs | ${seconds} s |"$'\n'
done
table=$(printf '| target (libFuzzer, ASan + UBSan) | executions | crashes | hangs | time |\n|---|---|---|---|---|\n%s' "${rows%$'\n'}")
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" fuzz
