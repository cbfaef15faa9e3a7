#!/usr/bin/env bash
# Runs a command on a private headless desktop: Xvfb 1920x1080 with the openbox window manager
# and a private D-Bus session. Everything started here is stopped when the command ends.
set -euo pipefail
display_num=${PINCHLET_DISPLAY:-97}
while [ -e "/tmp/.X11-unix/X$display_num" ] || [ -e "/tmp/.X$display_num-lock" ]; do
  display_num=$((display_num + 1))
done
export DISPLAY=":$display_num"
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
# No keyring or prompt of the user's may answer here: the session bus is our own.
exec_cmd=("$@")
dbus-run-session -- "${exec_cmd[@]}"
