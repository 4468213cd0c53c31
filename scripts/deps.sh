#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing; apt-get runs
# through sudo when we are not root.
#   deps.sh --game      building and running the game (scripts/play.sh)
#   deps.sh --package   that, and building its Debian package (scripts/package.sh)
#   deps.sh             everything: the game, its package, its tests and benchmarks
set -euo pipefail

# Building the game, and what it needs at run time. The EDICT dictionary is read only
# while the game is built: its four-kanji idioms become the dictionary pack.
game=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-wayland
  libjpeg-dev libpulse-dev libfontconfig-dev
  edict
  fonts-ipafont-gothic
  xdg-utils
)

# Writing the Debian package: dpkg-shlibdeps finds its dependencies, `file` its programs.
package=(
  dpkg-dev file
)

# The tests, the sanitizer and fuzzing tool chain, the benchmarks and checking the package.
# The window tests read the game's windows as a screen reader does: a private session bus,
# the accessibility bus and the system Python's AT-SPI bindings.
check=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils imagemagick libxcb1-dev libxcb-damage0-dev
  weston
  pulseaudio pulseaudio-utils
  dbus-daemon dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi
  desktop-file-utils appstream python3
  strace
  clang libclang-rt-14-dev
  lintian
)

case "${1:-}" in
  --game) packages=("${game[@]}") ;;
  --package) packages=("${game[@]}" "${package[@]}") ;;
  "") packages=("${game[@]}" "${package[@]}" "${check[@]}") ;;
  *) echo "usage: $0 [--game | --package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
