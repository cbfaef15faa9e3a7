#!/usr/bin/env bash
# Runs a command on a private headless desktop: Xvfb 1920x1080 with the openbox window manager
# and a private D-Bus session. Everything started here is stopped when the command ends.
set -euo pipefail
# Each step waits for the thing itself, for as long as a busy machine may need; a desktop that is
# not there by then is an error, never a silent start without it.
ready_within=${PINCHLET_DESKTOP_WAIT_S:-120}
wm_pid="" xvfb_pid=""
number_file=$(mktemp)
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$number_file"
}
trap cleanup EXIT
# The server takes the first free display number itself and writes it down once it listens, so
# that desktops started side by side never share one.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + ready_within))
until [ -n "$(tr -dc 0-9 <"$number_file")" ] && [ "$(tail -c 1 "$number_file")" = "" ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "with-desktop: Xvfb ended before it listened" >&2; exit 1; }
  [ $SECONDS -lt $deadline ] || { echo "with-desktop: Xvfb not ready after ${ready_within} s" >&2; exit 1; }
  sleep 0.05
done
export DISPLAY=":$(tr -dc 0-9 <"$number_file")"
# The benchmarks measure the X server's CPU: a server started with -displayfd writes no lock file
# that names it.
export PINCHLET_X_SERVER_PID=$xvfb_pid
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
