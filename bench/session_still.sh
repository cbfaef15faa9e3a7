#!/usr/bin/env bash
# A still pet in the current desktop session, measured from outside: the real pet started with a
# per-user folder of its own, left alone for its greeting, then measured for SECONDS: its CPU % of
# one core, the wakeups of its main thread a second (voluntary context switches) and the CPU % of
# the display server named by PID (Xvfb, or the Wayland compositor: gnome-shell, kwin_wayland).
# Run it in each session to compare, e.g.
#   bash scripts/with-desktop.sh bash bench/session_still.sh build/pinchlet 30 "$(pgrep -n Xvfb)"
#   EXTENSIONS_DATA=build/share ENABLE_EXTENSIONS=pinchlet-windows-legacy@pinchlet.app \
#     bash scripts/with-gnome-shell.sh bash -c 'bash bench/session_still.sh build/pinchlet 30 "$(pgrep -n gnome-shell)"'
# Prints "pet_cpu% wakeups/s server_cpu%" once for each of BENCH_RUNS runs (default 3).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: bash bench/session_still.sh PINCHLET SECONDS SERVER_PID" >&2; exit 64; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/proc_stats.sh"
pet=$(realpath "$1") seconds=$2 server=$3
hz=$(getconf CLK_TCK)

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

for run in $(seq "${BENCH_RUNS:-3}"); do
  dir=$(mktemp -d /tmp/pinchlet-still.XXXXXX)
  cp "$pet" "$dir/pinchlet"
  printf '{\n "name": "Bench",\n "check_updates": false\n}\n' >"$dir/config.json"
  "$dir/pinchlet" >/dev/null 2>&1 &
  pid=$!
  sleep 15 # the greeting and its bubble are over
  proc_ticks "$pid"; p0=$TICKS
  proc_ticks "$server"; s0=$TICKS
  w0=$(switches "$pid")
  t0=${EPOCHREALTIME/./}
  sleep "$seconds"
  proc_ticks "$pid"; p=$TICKS
  proc_ticks "$server"; s=$TICKS
  w=$(switches "$pid")
  us=$((${EPOCHREALTIME/./} - t0))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
  awk -v p="$((p - p0))" -v s="$((s - s0))" -v w="$((w - w0))" -v us="$us" -v hz="$hz" \
    'BEGIN { printf "%.2f %.2f %.2f\n", 100 * p / hz / (us / 1e6), w / (us / 1e6), 100 * s / hz / (us / 1e6) }'
done
