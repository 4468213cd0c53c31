#!/usr/bin/env bash
# A player's part in the resumed-game start-up figure: answers the resume question with
# Yes, clicks the game area to start the saved question (a bonus question: its sound
# plays at once) and waits until that question has fallen and the landing's sound has
# played. Run by window_watch once the game's window is shown.
set -euo pipefail
timeout 20 xdotool search --sync --onlyvisible --name "^確認$" >/dev/null
xdotool key --clearmodifiers Return
# The box closes, then the title screen takes clicks.
sleep 0.5
main=$(xdotool search --onlyvisible --name '^熟語落下$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 400)) $((Y + 300)) click 1
# At 27 ms a frame the block lands about 1.5 s after the click; the longest landing
# sound lasts 0.72 s.
sleep 3.5
