#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into ./build (Release with
# debug info).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DJUKUGO_BUILD_TESTS=ON -DJUKUGO_BUILD_BENCH=ON
cmake --build "$root/build" -j"$(nproc)"
