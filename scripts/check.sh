#!/usr/bin/env bash
# One command for developers and CI: install what is missing, build, run every test
# (the Debian package's among them, which builds the package into build-package/);
# then the same suite but the package again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, which also runs each fuzz target for 10,000 inputs; last the
# core tests with ThreadSanitizer, so that a race with the notebook's writer fails every run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$(nproc)"
ctest --preset tsan -j"$(nproc)"
