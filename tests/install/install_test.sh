#!/usr/bin/env bash
# Installs the built game into a throw-away prefix and checks what a desktop expects of
# it: the program folder with its data and the mark of an installation, a launcher, a
# valid .desktop file and AppStream metadata, and the icon in every hicolor size, all
# named by one id. The launcher answers --version and --help without a display, then
# starts the game in a real X server.
set -euo pipefail
build="$1"
out="$2"
mkdir -p "$out"
id=org.example.jukugorakka
prefix="$(mktemp -d)"
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../window/private_xvfb.sh"
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$prefix" "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

program="$prefix/lib/jukugo-rakka"
for f in jukugo-rakka jukugo-rakka-sound.so data/Title.bmp data/tomei.cur data/seikai.wav 追加問題.txt 作品について.txt installed; do
  [ -e "$program/$f" ] || fail "missing $program/$f"
done
# The dictionary pack goes with the program's data when the build made it.
if [ -f "$build/data/辞書の四字熟語.txt" ]; then
  cmp -s "$build/data/辞書の四字熟語.txt" "$program/data/辞書の四字熟語.txt" || fail "the dictionary pack is not installed whole"
fi
[ -x "$prefix/games/jukugo-rakka" ] || fail "no launcher in games/"
[ "$(readlink "$prefix/bin/jukugo-rakka")" = ../games/jukugo-rakka ] || fail "bin/jukugo-rakka does not lead to the launcher"
for f in doc/jukugo-rakka/copyright doc/jukugo-rakka/changelog.gz man/man6/jukugo-rakka.6.gz; do
  [ -f "$prefix/share/$f" ] || fail "missing share/$f"
done
[ -f "$prefix/share/applications/$id.desktop" ] || fail "no .desktop file"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# The launcher hands its command line on: the installed program answers --version and
# --help without any display, as a packager or a player at a terminal asks them.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version="$(cd / && "${nodisplay[@]}" "$prefix/bin/jukugo-rakka" --version 2>&1)" ||
  fail "the installed game's --version failed: $version"
[[ "$version" == "熟語落下 (jukugo-rakka) "* ]] || fail "the installed game's --version said: $version"
usage="$(cd / && "${nodisplay[@]}" "$prefix/bin/jukugo-rakka" --help 2>&1)" ||
  fail "the installed game's --help failed: $usage"
[[ "$usage" == *"$id"* ]] || fail "the installed game's --help names no data folder: $usage"

# The launcher starts the installed program, from any working folder.
rm -f "$out/xvfb.log"
xvfb_start "$out/xvfb.log" || fail "no private X server"
export QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/share"
(cd / && exec "$prefix/bin/jukugo-rakka") >"$out/game.log" 2>&1 &
game_pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^熟語落下$' >/dev/null ||
  fail "the installed game shows no window; it said:
$(cat "$out/game.log")
$(xvfb_state)"
echo "installed into $prefix: program folder, launcher, desktop file, metainfo and 8 icon sizes; the launcher starts the game"
