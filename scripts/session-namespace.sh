#!/usr/bin/env bash
# Runs a command as the first program of a desktop session of its own, as a Wayland compositor
# is started at log-in: in a mount and network namespace of its own (a private /tmp holding the
# X socket directory, no systemd, so that compositors use their stand-ins for the login manager,
# and a private system bus on which nothing can be activated), with a fresh home and runtime
# directory and a private session bus. Nothing it starts outlives it.
#   bash scripts/session-namespace.sh COMMAND...
# Exits 77 with the reason when no such namespace can be made here.
set -euo pipefail
skip() {
  echo "session-namespace: skipped: $*"
  exit 77
}

if [ -z "${PINCHLET_IN_SESSION_NAMESPACE:-}" ]; then
  for tool in dbus-daemon dbus-run-session; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/packages.txt lists it)"
  done
  ip=$(PATH=$PATH:/usr/sbin:/sbin command -v ip || true)
  [ -n "$ip" ] || skip "ip (iproute2) is not installed"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(-r)
  unshare "${as_root[@]}" -m -n true 2>/dev/null || skip "no mount and network namespace can be made here"
  export PINCHLET_IN_SESSION_NAMESPACE=1 PINCHLET_IP=$ip
  exec unshare "${as_root[@]}" -m -n bash "$0" "$@"
fi

# Inside the namespace: nothing mounted here is seen outside it.
mount --make-rprivate /
"$PINCHLET_IP" link set lo up
mount -t tmpfs -o mode=1777 tmpfs /tmp
mkdir -m 1777 /tmp/.X11-unix
[ -d /run/systemd ] && mount -t tmpfs tmpfs /run/systemd
mkdir -p /run/dbus
mount -t tmpfs tmpfs /run/dbus
# No user to switch to, so that the system bus also comes up in a user namespace.
cat >/run/dbus/system.conf <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file=/run/dbus/system.conf --nofork --nopidfile &
system_bus=$!
trap 'kill $system_bus 2>/dev/null || true' EXIT

session=/tmp/session
mkdir -m 700 -p "$session/home" "$session/runtime"
export HOME=$session/home XDG_RUNTIME_DIR=$session/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
dbus-run-session -- "$@"
