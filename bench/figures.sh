#!/usr/bin/env bash
# Regenerates every table of figures in README.md. Run after scripts/build.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/startup.sh"
bash "$here/bank.sh"
bash "$here/play.sh"
bash "$here/faults.sh"
bash "$here/soak.sh"
