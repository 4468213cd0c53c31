# Sourced by the measuring scripts: starts a private Xvfb on a free display, exports
# DISPLAY, and gives a scratch folder $work; both go away when the script exits.
work="$(mktemp -d)"
trap 'kill "${xvfb_pid:-}" 2>/dev/null; wait "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
