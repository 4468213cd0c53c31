# Sourced by the measuring scripts: starts a private Xvfb on a free display, exports
# DISPLAY, and gives a scratch folder $work; both go away when the script exits.
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/window/private_xvfb.sh"
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start "$work/xvfb.log" || exit 1
