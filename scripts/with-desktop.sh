#!/usr/bin/env bash
# Runs a command on a private headless desktop: Xvfb 1920x1080 with the openbox window manager
# and a private D-Bus session. Everything started here is stopped when the command ends.
set -euo pipefail
display_num=${PINCHLET_DISPLAY:-97}
# Each step waits for the thing itself, for as long as a busy machine may need; a desktop that is
# not there by then is an error, never a silent start without it.
ready_within=${PINCHLET_DESKTOP_WAIT_S:-120}
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
# A display number another desktop took between our look and our start makes our Xvfb end at
# once: then the next number is tried.
while :; do
  while [ -e "/tmp/.X11-unix/X$display_num" ] || [ -e "/tmp/.X$display_num-lock" ]; do
    display_num=$((display_num + 1))
  done
  export DISPLAY=":$display_num"
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  deadline=$((SECONDS + ready_within))
  until xdpyinfo >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null; do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    [ $SECONDS -lt $deadline ] || { echo "with-desktop: Xvfb on $DISPLAY not ready after ${ready_within} s" >&2; exit 1; }
    sleep 0.05
  done
  kill -0 "$xvfb_pid" 2>/dev/null && break
  display_num=$((display_num + 1))
done
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
deadline=$((SECONDS + ready_within))
until wmctrl -m >/dev/null 2>&1; do
  kill -0 "$wm_pid" 2>/dev/null || { echo "with-desktop: openbox ended on $DISPLAY" >&2; exit 1; }
  [ $SECONDS -lt $deadline ] || { echo "with-desktop: openbox on $DISPLAY not ready after ${ready_within} s" >&2; exit 1; }
  sleep 0.05
done
# No keyring or prompt of the user's may answer here: the session bus is our own.
exec_cmd=("$@")
dbus-run-session -- "${exec_cmd[@]}"
