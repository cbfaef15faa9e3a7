#!/usr/bin/env bash
# Runs a command in a headless GNOME Shell session on Wayland (scripts/session-namespace.sh),
# with XWayland on :0, the shell extensions found under EXTENSIONS_DATA (directories, separated by
# ":", each holding gnome-shell/extensions/<uuid>/) and those named in ENABLE_EXTENSIONS enabled.
#   EXTENSIONS_DATA=build/share ENABLE_EXTENSIONS="a@b c@d" bash scripts/with-gnome-shell.sh COMMAND...
# The command sees DISPLAY, XAUTHORITY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS,
# XDG_CURRENT_DESKTOP=GNOME, PINCHLET_TEST_SESSION=gnome, GNOME_SHELL_PID and GNOME_SHELL_LOG (the
# shell's output).
# Exits 77 with the reason when the shell is not installed or no namespace can be made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ready_within=${PINCHLET_DESKTOP_WAIT_S:-120}

if [ "${1:-}" != --in-session ]; then
  for tool in gnome-shell Xwayland gsettings xdpyinfo; do
    command -v "$tool" >/dev/null || {
      echo "with-gnome-shell: skipped: $tool is not installed (scripts/packages.txt lists it)"
      exit 77
    }
  done
  exec bash "$here/session-namespace.sh" bash "$0" --in-session "$@"
fi
shift

export XDG_DATA_DIRS=${EXTENSIONS_DATA:+$EXTENSIONS_DATA:}${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
export XDG_CURRENT_DESKTOP=GNOME PINCHLET_TEST_SESSION=gnome GNOME_SHELL_LOG=$XDG_RUNTIME_DIR/../gnome-shell.log
list=""
for uuid in ${ENABLE_EXTENSIONS:-}; do list+="${list:+, }'$uuid'"; done
gsettings set org.gnome.shell enabled-extensions "[$list]"
gsettings set org.gnome.shell welcome-dialog-last-shown-version "'999'"
# A Wayland client cannot place itself: the shell puts new windows in the middle.
gsettings set org.gnome.mutter center-new-windows true

gnome-shell --wayland --headless --virtual-monitor 1920x1080 >"$GNOME_SHELL_LOG" 2>&1 &
shell=$!
# The shell is asked to end, and made to after a while.
stop_shell() {
  kill "$shell" 2>/dev/null || return 0
  local i
  for i in $(seq 100); do
    kill -0 "$shell" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$shell" 2>/dev/null || true
  wait "$shell" 2>/dev/null || true
}
trap stop_shell EXIT

auth="" deadline=$((SECONDS + ready_within))
until [ -S /tmp/.X11-unix/X0 ] && [ -S "$XDG_RUNTIME_DIR/wayland-0" ] &&
  auth=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*") &&
  DISPLAY=:0 XAUTHORITY=$auth xdpyinfo >/dev/null 2>&1; do
  if ! kill -0 "$shell" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
    echo "with-gnome-shell: the shell ended or did not bring up XWayland within ${ready_within} s:" >&2
    tail -30 "$GNOME_SHELL_LOG" >&2
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=:0 XAUTHORITY=$auth WAYLAND_DISPLAY=wayland-0 GNOME_SHELL_PID=$shell
"$@"
