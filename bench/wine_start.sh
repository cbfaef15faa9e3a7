#!/usr/bin/env bash
# The start of Pinchlet.exe under wine: milliseconds from the launch to its first window, RUNS
# times, for one build or two side by side (alternated, so both meet the same load). Run it on a
# private desktop in a network namespace of its own, after make windows-test (its wine prefix is
# reused):
#   unshare -n bash -c 'ip link set lo up; bash scripts/with-desktop.sh bash bench/wine_start.sh build-windows [OTHER_BUILD] [RUNS]'
# Each build's program is the unpacked one, <build>/Pinchlet/Pinchlet.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/windows/e2e-common.sh
source "$here/../scripts/windows/e2e-common.sh"
builds=("$(cd "$1" && pwd)")
runs=${3:-6}
if [ $# -ge 2 ] && [ -d "$2" ]; then
  builds+=("$(cd "$2" && pwd)")
elif [ $# -ge 2 ]; then
  runs=$2
fi
export WINEPREFIX=${builds[0]}/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { echo "no wine prefix in ${builds[0]}: run make windows-test first" >&2; exit 1; }
conf=$(wine_folder APPDATA)/Pinchlet
mkdir -p "$conf"
printf '{"name": "Bench"}\n' > "$conf/config.json"
trap 'wineserver -k 2>/dev/null || true' EXIT
declare -A times
for ((i = 1; i <= runs; i++)); do
  for build in "${builds[@]}"; do
    start=$(date +%s%N)
    wine "$build/Pinchlet/Pinchlet.exe" > /dev/null 2>&1 &
    pet=$!
    until [ -n "$(pet_windows)" ]; do
      [ $((($(date +%s%N) - start) / 1000000)) -lt 60000 ] || { echo "$build: no window within 60 s" >&2; exit 1; }
      sleep 0.02
    done
    ms=$((($(date +%s%N) - start) / 1000000))
    times[$build]+="$ms "
    end_session "$pet"
  done
done
for build in "${builds[@]}"; do
  echo "${times[$build]}" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk -v b="$build" '
    { v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%s: start to the first window, median %d ms (%d to %d ms, %d runs)\n", b, m, v[1], v[NR], NR }'
done
