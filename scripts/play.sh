#!/usr/bin/env bash
# One command for players: install what building and running the game needs, build the
# game alone (no tests, no benchmarks) into ./build, and start it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh" --game
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DJUKUGO_BUILD_TESTS=OFF -DJUKUGO_BUILD_BENCH=OFF
cmake --build "$root/build" --target jukugo-rakka -j"$(nproc)"
exec "$root/build/jukugo-rakka"
