#!/usr/bin/env bash
# The long soak: 10,000 questions of seeded random play with every invariant checked
# after every event, and the resident memory after a tenth and at the end.
# Writes the README's bench:soak table.   Usage: bash bench/soak.sh [QUESTIONS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
line=$("$root/build/bench/soak_bench" "${1:-10000}" 2>/dev/null)
get() { echo "$line" | grep -o "$1=[^ ]*" | cut -d= -f2; }
table=$(cat <<TABLE
| soak (seeded random play on the scripted platform) | figure |
|---|---|
| questions played / events / restarts with resume / saves | $(get questions) / $(get events) / $(get restarts) / $(get saves) |
| invariants broken | $(get broken) |
| time | $(get seconds) s |
| resident memory after a tenth of the run → at the end | $(get rss_kb_tenth) kB → $(get rss_kb_end) kB |
TABLE
)
echo "$table"
echo "$table" | python3 "$root/bench/readme_table.py" soak
