#!/usr/bin/env bash
# Runs a command in a headless sway session on Wayland (scripts/session-namespace.sh): sway on a
# virtual 1920x1080 output with XWayland on :0, its native windows drawn with title bars. The
# command sees DISPLAY, WAYLAND_DISPLAY, SWAYSOCK, DBUS_SESSION_BUS_ADDRESS,
# XDG_CURRENT_DESKTOP=sway, PINCHLET_TEST_SESSION=sway, SWAY_PID, PINCHLET_X_SERVER_PID (XWayland's)
# and SWAY_LOG (sway's output).
#   bash scripts/with-sway.sh COMMAND...
# Exits 77 with the reason when sway is not installed or no namespace can be made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ready_within=${PINCHLET_DESKTOP_WAIT_S:-120}

if [ "${1:-}" != --in-session ]; then
  for tool in sway swaymsg Xwayland xdpyinfo; do
    command -v "$tool" >/dev/null || {
      echo "with-sway: skipped: $tool is not installed (scripts/packages.txt lists it)"
      exit 77
    }
  done
  unshare --user --map-user=1000 --map-group=1000 true 2>/dev/null || {
    echo "with-sway: skipped: no user namespace can be made here, and sway does not run as root"
    exit 77
  }
  exec bash "$here/session-namespace.sh" bash "$0" --in-session "$@"
fi
shift

export XDG_CURRENT_DESKTOP=sway PINCHLET_TEST_SESSION=sway SWAY_LOG=$XDG_RUNTIME_DIR/../sway.log
cat >/tmp/sway.config <<'CONFIG'
# XWayland from the start and for good (not only while X11 programs run)
xwayland force
output HEADLESS-1 resolution 1920x1080 position 0 0
default_border normal
CONFIG
# sway refuses to run with root's powers. In a user namespace of its own it is an ordinary user
# (uid 1000 there, without any capability), whatever user runs the tests; it still owns the files
# of the one who does, such as the runtime directory.
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  unshare --user --map-user=1000 --map-group=1000 sway --config /tmp/sway.config >"$SWAY_LOG" 2>&1 &
sway=$!
# sway is asked to end, and made to after a while.
stop_sway() {
  kill "$sway" 2>/dev/null || return 0
  local i
  for i in $(seq 100); do
    kill -0 "$sway" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$sway" 2>/dev/null || true
  wait "$sway" 2>/dev/null || true
}
trap stop_sway EXIT

socket="" display="" deadline=$((SECONDS + ready_within))
until socket=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock") && SWAYSOCK=$socket swaymsg -t get_version >/dev/null 2>&1 &&
  display=$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]") && [ -S /tmp/.X11-unix/X0 ] &&
  DISPLAY=:0 xdpyinfo >/dev/null 2>&1; do
  if ! kill -0 "$sway" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    echo "with-sway: sway ended or did not bring up XWayland within ${ready_within} s:" >&2
    tail -30 "$SWAY_LOG" >&2
    exit 1
  fi
  sleep 0.1
done
# XWayland, which sway starts apart from itself: the one in this mount namespace.
xwayland="" here_ns=$(readlink /proc/$$/ns/mnt)
for comm in /proc/[0-9]*/comm; do
  pid=${comm#/proc/} pid=${pid%/comm}
  [ "$(cat "$comm" 2>/dev/null)" = Xwayland ] && [ "$(readlink /proc/"$pid"/ns/mnt 2>/dev/null)" = "$here_ns" ] &&
    xwayland=$pid
done
export SWAYSOCK=$socket WAYLAND_DISPLAY=$(basename "$display") DISPLAY=:0 SWAY_PID=$sway PINCHLET_X_SERVER_PID=$xwayland
"$@"
