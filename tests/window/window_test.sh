#!/usr/bin/env bash
# The built program in a real X server:
# - a window named 熟語落下 appears with a 763 x 505 game area below its menu bar, navy
#   where nothing stands;
# - the title bars carry exactly the game's captions (read from _NET_WM_NAME): the About
#   window, a confirmation box, and the notice shown when no program can open the help;
# - at scale 2 on a 1024 x 768 screen the larger-than-screen window opens with its
#   top-left corner, and so its menu bar, on the screen.
# Screenshots stay in the output folder for a person to look at.
set -euo pipefail
exe="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/*.png

work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

rm -f "$out/xvfb.log"
xvfb_start "$out/xvfb.log" || { echo "FAIL: no private X server" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_DATA_HOME="$work/share"

fail() {
  echo "FAIL: $*" >&2
  xvfb_state >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

# A copy of the program folder, so the test writes nothing beside the build.
mkdir "$work/game"
cp "$exe" "$work/game/jukugo-rakka"
cp -r "$(dirname "$exe")/data" "$work/game/data"
rm -f "$work/game/data/record1.dat"* "$work/game/data/TuikaMondai.ini"*
cp "$(dirname "$exe")"/*.txt "$work/game/" 2>/dev/null || true

# A desktop with no program for text files: its opener says so and gives up.
mkdir "$work/bin"
printf '#!/bin/sh\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# Starts the game with extra environment (NAME=VALUE ...) and waits for its main window.
start_game() {
  env "$@" "$work/game/jukugo-rakka" >>"$work/game.log" 2>&1 &
  game_pid=$!
  wid="$(timeout 30 xdotool search --sync --onlyvisible --name '^熟語落下$' | head -n1)" || fail "no window named 熟語落下"
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# The exact title bar text of a window, as the window manager reads it.
title_of() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# A visible window other than the main one whose title contains $1; waits for it.
other_window() {
  local w
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [ "$w" != "$wid" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Waits until no visible window's title contains $1.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Chooses a menu command by its access keys, once the title has ended and the menus work.
choose() {
  local wanted="$1"
  shift
  for _ in $(seq 60); do
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key --clearmodifiers "$@"
    for _ in $(seq 5); do
      xdotool search --onlyvisible --name "$wanted" 2>/dev/null | grep -qv "^$wid\$" && return 0
      sleep 0.1
    done
  done
  fail "the menu command ${*} opened no window titled $wanted"
}

# --- the main window ----------------------------------------------------------------
start_game PATH="$work/bin:$PATH"
[ "$(title_of "$wid")" = "熟語落下" ] || fail "the main window's title bar reads '$(title_of "$wid")'"
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 763 ] || fail "window is $WIDTH px wide, not 763"
menu=$((HEIGHT - 505))
[ "$menu" -ge 15 ] && [ "$menu" -le 45 ] || fail "window is $HEIGHT px tall: no 505-px game area below a menu bar"

# Wait until the game area has been painted, then take the screenshot.
for _ in $(seq 100); do
  import -window "$wid" "$out/window.png" 2>/dev/null || true
  px="$(convert "$out/window.png" -format '%[pixel:p{5,'"$((HEIGHT - 5))"'}]' info: 2>/dev/null || true)"
  [ "$px" = "srgb(0,0,128)" ] || [ "$px" = "navy" ] && break
  sleep 0.1
done
[ "$px" = "srgb(0,0,128)" ] || [ "$px" = "navy" ] || fail "the game area is not navy (saw $px)"

# --- title bars -------------------------------------------------------------------------
choose '熟語落下のバージョン情報' alt+h v
about="$(other_window '熟語落下のバージョン情報')" || fail "no About window"
[ "$(title_of "$about")" = "熟語落下のバージョン情報" ] || fail "the About window's title bar reads '$(title_of "$about")'"
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key Escape
gone '熟語落下のバージョン情報' || fail "Escape did not close the About window"

choose '確認' alt+g d
box="$(other_window '確認')" || fail "no confirmation box"
[ "$(title_of "$box")" = "確認" ] || fail "the confirmation box's title bar reads '$(title_of "$box")'"
import -window root "$out/confirmation.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Escape
gone '確認' || fail "Escape did not answer the confirmation box"

# --- a help text no program can open -----------------------------------------------------
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --clearmodifiers alt+h h
notice="$(other_window '熟語落下')" || fail "no notice when the help text could not be opened"
[ "$(title_of "$notice")" = "熟語落下" ] || fail "the notice's title bar reads '$(title_of "$notice")'"
import -window root "$out/notice.png"
xdotool windowfocus --sync "$notice" 2>/dev/null || true
xdotool key Return
stop_game

# --- scale 2 on a screen smaller than the window -------------------------------------------
start_game QT_SCALE_FACTOR=2
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || fail "at scale 2 the window's top-left corner is at $X,$Y, off the screen"
[ "$WIDTH" -eq 1526 ] || fail "at scale 2 the window is $WIDTH device pixels wide, not 1526"
sleep 1
import -window root "$out/scale2.png"
stop_game
echo "real window: ${menu}-px menu bar, captions as given, notice for the help text; at scale 2 at $X,$Y; screenshots in $out"
