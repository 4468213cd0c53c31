#!/usr/bin/env bash
# One command for players: install what is missing, build, and start the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
exec "$root/build/jukugo-rakka"
