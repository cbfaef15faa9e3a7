#!/usr/bin/env bash
# A still pet (held_motion idle) in the current desktop session, BENCH_RUNS times (default 3):
# held_motion's figures, and the CPU % of one core of the compositor processes named by
# COMPOSITOR_PIDS (separated by ",") over the same run. Run it in each session to compare:
#   bash scripts/own-network.sh bash scripts/with-desktop.sh bash bench/session_still.sh build
#   EXTENSIONS_DATA=build/share ENABLE_EXTENSIONS=pinchlet-windows-legacy@pinchlet.app \
#     bash scripts/with-gnome-shell.sh bash -c 'COMPOSITOR_PIDS=$GNOME_SHELL_PID bash bench/session_still.sh build'
#   bash scripts/with-sway.sh bash -c 'COMPOSITOR_PIDS=$SWAY_PID bash bench/session_still.sh build'
# Prints held_motion's figures (see held_motion.cpp; x is the X server of DISPLAY: Xvfb, or
# XWayland) followed by compositor_cpu%, a run.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bash bench/session_still.sh BUILD_DIR [SECONDS]" >&2; exit 64; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/proc_stats.sh"
held=$(realpath "$1")/bench/held_motion
seconds=${2:-20}
IFS=, read -r -a compositor <<<"${COMPOSITOR_PIDS:-}"
hz=$(getconf CLK_TCK)

compositor_ticks() {
  local sum=0 p
  for p in "${compositor[@]}"; do
    proc_ticks "$p"
    sum=$((sum + TICKS))
  done
  echo "$sum"
}

for run in $(seq "${BENCH_RUNS:-3}"); do
  c0=$(compositor_ticks)
  t0=${EPOCHREALTIME/./}
  figures=$(env -u QT_QPA_PLATFORM "$held" idle "$seconds")
  c=$(compositor_ticks)
  awk -v c="$((c - c0))" -v us="$((${EPOCHREALTIME/./} - t0))" -v hz="$hz" -v f="$figures" -v n="${#compositor[@]}" \
    'BEGIN { if (n) printf "%s %.2f\n", f, 100 * c / hz / (us / 1e6); else printf "%s n/a\n", f }'
done
