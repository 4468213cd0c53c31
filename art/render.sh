#!/usr/bin/env bash
# Renders all of 熟語落下's artwork from the sources in art/:
#   pictures and icons   art/render/main.cpp (Qt 6, built into a temporary folder)
#   sound effects        art/sounds.py
#   play pointer         art/cursor.py
# then checks every output with art/check.py.
#
# Usage: bash art/render.sh [PREVIEW_DIR]
#   PREVIEW_DIR  optional: also write each keyed picture there as a PNG on the
#                playfield navy, the way the game shows it.
#
# The outputs are committed; building the game never needs this script.
set -euo pipefail

art="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$art")"
preview="${1:-}"

# Debian packages the renderer needs. Fonts are read from fixed files, so the
# pictures come out the same on every machine with these packages.
packages=(cmake g++ make qt6-base-dev fonts-noto-cjk)
command -v python3 >/dev/null || packages+=(python3)
missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
# Qt wants a private runtime folder even when it renders offscreen.
export XDG_RUNTIME_DIR="$build/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cmake -S "$art/render" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null

echo "pictures and icons..."
if [ -n "$preview" ]; then
  QT_QPA_PLATFORM=offscreen "$build/render-art" "$root" "$preview"
else
  QT_QPA_PLATFORM=offscreen "$build/render-art" "$root"
fi
echo "sounds..."
python3 "$art/sounds.py" "$root"
python3 "$art/cursor.py" "$root"
echo "checking..."
python3 "$art/check.py" "$root"
