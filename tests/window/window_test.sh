#!/usr/bin/env bash
# The built program in a real X server: a window named 熟語落下 appears with a 763 x 505
# game area below its menu bar, navy where nothing stands, and is taken a picture of.
# Screenshots stay in the output folder for a person to look at.
set -euo pipefail
exe="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/*.png

work="$(mktemp -d)"
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells us which.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

# A copy of the program folder, so the test writes nothing beside the build.
cp "$exe" "$work/jukugo-rakka"
cp -r "$(dirname "$exe")/data" "$work/data"
cp "$(dirname "$exe")"/*.txt "$work/" 2>/dev/null || true
"$work/jukugo-rakka" >"$work/game.log" 2>&1 &
game_pid=$!

wid="$(timeout 30 xdotool search --sync --onlyvisible --name '^熟語落下$' | head -n1)" || fail "no window named 熟語落下"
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

kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "real window: ${WIDTH}x${HEIGHT} with a ${menu}-px menu bar; screenshot in $out/window.png"
