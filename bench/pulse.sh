# Sourced after xvfb.sh by the scripts that play sounds: starts a private PulseAudio whose
# only output is a null sink named "null" (its monitor is "null.monitor") and exports
# PULSE_SERVER. pulse_start starts more of them. Every server, and every process whose
# id a script adds to server_pids, stops, before the X server, when the script exits.
server_pids=()
trap 'kill "${server_pids[@]}" 2>/dev/null; wait "${server_pids[@]}" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT

# Starts a private PulseAudio in the folder $1, with the further options that follow; its
# socket is $1/native. Returns once it answers.
pulse_start() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  HOME="$dir" XDG_RUNTIME_DIR="$dir" PULSE_RUNTIME_PATH="$dir" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr "$@" \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    -L "module-null-sink sink_name=null rate=44100" >"$dir/log" 2>&1 &
  server_pids+=($!)
  for _ in $(seq 100); do
    PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the private sound server did not start:" >&2
  cat "$dir/log" >&2
  return 1
}

pulse_dir="$work/pulse"
pulse_start "$pulse_dir" || exit 1
export PULSE_SERVER="unix:$pulse_dir/native"
