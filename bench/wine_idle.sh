#!/usr/bin/env bash
# The idle CPU of the real pet left alone on the desktop: the Linux build against the Windows
# build under wine, one after the other in the same run, each for SECONDS after a warm-up.
# The Windows figure counts Pinchlet.exe's process and the wine server. Run it on a private
# desktop in a network namespace of its own:
#   unshare -n bash -c 'ip link set lo up; bash scripts/with-desktop.sh bash bench/wine_idle.sh build build-windows 45'
# (make windows-test first: its wine prefix under build-windows is reused.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux_build=$(cd "$1" && pwd)
windows_build=$(cd "$2" && pwd)
seconds=${3:-45}
warm_up=10
# shellcheck source=bench/proc_stats.sh
source "$here/proc_stats.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
hz=$(getconf CLK_TCK)

# cpu_percent SECONDS PID...: the CPU of the processes together over SECONDS, in percent of one core.
cpu_percent() {
  local seconds=$1 before=0 after=0 pid
  shift
  for pid in "$@"; do proc_ticks "$pid"; before=$((before + TICKS)); done
  local t0=${EPOCHREALTIME/./}
  sleep "$seconds"
  for pid in "$@"; do proc_ticks "$pid"; after=$((after + TICKS)); done
  awk -v t="$((after - before))" -v us="$((${EPOCHREALTIME/./} - t0))" -v hz="$hz" \
    'BEGIN { printf "%.2f", 100 * t / hz / (us / 1e6) }'
}

# Linux: a development build keeps its files beside the executable, so it runs from a copy.
mkdir -p "$work/linux"
cp "$linux_build/pinchlet" "$work/linux/"
printf '{"name": "Bench"}\n' >"$work/linux/config.json"
"$work/linux/pinchlet" >/dev/null 2>&1 &
pids+=($!)
sleep "$warm_up"
linux=$(cpu_percent "$seconds" "${pids[-1]}")
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

# Windows under wine, in the prefix of make windows-test.
export WINEPREFIX=$windows_build/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { echo "no wine prefix in $windows_build: run make windows-test first" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
mkdir -p "$appdata/Pinchlet"
printf '{"name": "Bench"}\n' >"$appdata/Pinchlet/config.json"
wine "$windows_build/Pinchlet/Pinchlet.exe" >/dev/null 2>&1 &
pids+=($!)
sleep "$warm_up"
# ours PATTERN: the process of that command line that runs in this prefix (others may run wine).
ours() {
  local pid
  for pid in $(pgrep -f "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
  echo "no process $1 in $WINEPREFIX" >&2
  exit 1
}
# The wine loader becomes the program's own process; the server is one process per prefix.
exe_pid=$(ours 'Pinchlet\.exe')
server_pid=$(ours 'wineserver')
wine_cpu=$(cpu_percent "$seconds" "$exe_pid" "$server_pid")

printf 'idle pet over %s s: Linux %s %%, wine (Pinchlet.exe + wineserver) %s %%, ratio %s\n' "$seconds" "$linux" \
  "$wine_cpu" "$(awk -v a="$wine_cpu" -v b="$linux" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "n/a" }')"
