# Sourced after xvfb.sh by the scripts that play sounds: starts a private PulseAudio whose
# only output is a null sink named "null" (its monitor is "null.monitor") and exports
# PULSE_SERVER. It stops, before the X server, when the script exits.
pulse_dir="$work/pulse"
mkdir -p "$pulse_dir"
HOME="$pulse_dir" XDG_RUNTIME_DIR="$pulse_dir" PULSE_RUNTIME_PATH="$pulse_dir" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  -L "module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
  -L "module-null-sink sink_name=null rate=44100" >"$pulse_dir/log" 2>&1 &
pulse_pid=$!
trap 'kill "$pulse_pid" 2>/dev/null; wait "$pulse_pid" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
export PULSE_SERVER="unix:$pulse_dir/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info >/dev/null 2>&1; then
  echo "the private sound server did not start:" >&2
  cat "$pulse_dir/log" >&2
  exit 1
fi
