#!/usr/bin/env bash
# Regenerates every table of figures in README.md: start-up, question bank, play, sounds,
# save faults, the long soak, the notebook of missed idioms and the long fuzzing runs.
# Run after scripts/build.sh; the fuzzing needs the asan preset, which is built here when
# it is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
bash "$here/startup.sh"
bash "$here/bank.sh"
bash "$here/play.sh"
bash "$here/sound.sh"
bash "$here/faults.sh"
bash "$here/soak.sh"
bash "$here/notebook.sh"
if [ ! -x "$root/build-asan/tests/fuzz_record" ]; then
  (cd "$root" && cmake --preset asan >/dev/null && cmake --build --preset asan -j"$(nproc)")
fi
bash "$here/fuzz.sh"
