# Sourced by the window tests and the measuring scripts: a private 1024 x 768 Xvfb.
#   xvfb_start LOG   starts one on a free display, its output appended to LOG, and exports
#                    DISPLAY; sets xvfb_pid. Returns non-zero when no display could be had.
#   xvfb_state       one line on whether the server still runs (or how it ended), then the
#                    last lines of its log: what a failed start needs to explain itself.
#   xvfb_stop        a clean stop, which lets the server remove its socket and lock.

xvfb_start() {
  xvfb_log="$1"
  local numbers
  numbers="$(mktemp)"
  # A display number drawn at random rather than the lowest free one: a server that the
  # previous test has just stopped can still be taking down the sockets of that number.
  # Xvfb exits at once when the number is taken; once it accepts clients it writes the
  # number and then, in a second write, its newline. Without -noreset the server resets
  # whenever its last client leaves, and a program that connects just then is refused.
  for _ in $(seq 50); do
    : >"$numbers"
    Xvfb ":$((100 + RANDOM % 9900))" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
      3>"$numbers" >>"$xvfb_log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
      [ "$(wc -l <"$numbers")" -ge 1 ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ "$(wc -l <"$numbers")" -ge 1 ]; then
      export DISPLAY=":$(head -n1 "$numbers")"
      rm -f "$numbers"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  rm -f "$numbers"
  echo "no free display for Xvfb; its log, $xvfb_log, ends:" >&2
  tail -n 5 "$xvfb_log" >&2
  return 1
}

xvfb_state() {
  if [ -z "${xvfb_pid:-}" ]; then
    echo "no Xvfb was started"
    return
  fi
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb $DISPLAY (pid $xvfb_pid) is still running; its log, $xvfb_log, ends:"
  else
    local status=0
    wait "$xvfb_pid" 2>/dev/null || status=$?
    echo "Xvfb $DISPLAY (pid $xvfb_pid) has stopped, exit status $status; its log, $xvfb_log, ends:"
  fi
  tail -n 10 "$xvfb_log" | sed 's/^/  | /'
}

xvfb_stop() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
