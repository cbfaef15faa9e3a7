#!/usr/bin/env bash
# Runs a command in a headless KWin session on Wayland (scripts/session-namespace.sh): KWin on a
# virtual 1920x1080 output with XWayland, as Plasma starts it. The command is KWin's session
# program and sees DISPLAY, XAUTHORITY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS,
# XDG_CURRENT_DESKTOP=KDE, PINCHLET_TEST_SESSION=kwin and KWIN_LOG (KWin's output).
#   bash scripts/with-kwin.sh COMMAND...
# Exits 77 with the reason when KWin is not installed or no namespace can be made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --in-session ]; then
  for tool in kwin_wayland Xwayland; do
    command -v "$tool" >/dev/null || {
      echo "with-kwin: skipped: $tool is not installed (scripts/packages.txt lists it)"
      exit 77
    }
  done
  exec bash "$here/session-namespace.sh" bash "$0" --in-session "$@"
fi
shift

# KWin's binary carries a file capability (cap_sys_resource, to raise its own limits); where that
# is not in the bounding set of the processes here (a container) it cannot be run at all. A copy
# has no capability, and KWin does without.
cp "$(command -v kwin_wayland)" /tmp/kwin_wayland
export XDG_CURRENT_DESKTOP=KDE PINCHLET_TEST_SESSION=kwin KWIN_LOG=$XDG_RUNTIME_DIR/../kwin.log
status=/tmp/session-status
{
  echo '#!/usr/bin/env bash'
  echo "exec >/proc/$$/fd/1 2>/proc/$$/fd/2" # KWin's own output goes to its log
  printf '%q ' "$@"
  echo
  echo "echo \$? >$status"
} >/tmp/session-program
chmod +x /tmp/session-program
/tmp/kwin_wayland --virtual --xwayland --width 1920 --height 1080 --no-lockscreen --no-global-shortcuts \
  --no-kactivities --exit-with-session /tmp/session-program >"$KWIN_LOG" 2>&1 || true
if [ ! -s "$status" ]; then
  echo "with-kwin: KWin ended before its session did:" >&2
  tail -30 "$KWIN_LOG" >&2
  exit 1
fi
exit "$(cat "$status")"
