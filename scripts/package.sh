#!/usr/bin/env bash
# Writes the game's Debian package: installs what is missing, builds the game alone in
# Release with Debian's hardening flags into ./build-package, and packs what the
# install rules install with CPack. The last line printed is the path of the .deb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-package"
bash "$root/scripts/deps.sh" --package
# Debian's hardening flags, not its -O2 -g: the build type gives the optimisation, and
# the package is stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() {
  local kept=() f
  for f in $(dpkg-buildflags --get "$1"); do
    case "$f" in -O* | -g) ;; *) kept+=("$f") ;; esac
  done
  echo "${kept[*]}"
}
CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
  cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DJUKUGO_BUILD_TESTS=OFF -DJUKUGO_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)"
(cd "$out" && cpack -G DEB >/dev/null)
deb="$(ls "$out"/jukugo-rakka_*.deb)"
echo "$deb"
