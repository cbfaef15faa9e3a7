#!/usr/bin/env bash
# The pet's benchmarks: the micro-benchmarks of BUILD_DIR/bench, then the real pet on the current
# X display for a fixed time, measured from outside. `make bench` runs it on a private desktop.
#   bash bench/run.sh BUILD_DIR
# Environment: BENCH_SECONDS (length of one measured window, default 60), BENCH_RUNS (runs per
# scenario, default 3; figures are medians), BENCH_MICRO=0 to skip the micro-benchmarks.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: bash bench/run.sh BUILD_DIR" >&2; exit 64; }
build=$(realpath "$1")
seconds=${BENCH_SECONDS:-60}
runs=${BENCH_RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
map_wait=$build/bench/map_wait
: "${DISPLAY:?run it on an X display, e.g. bash scripts/with-desktop.sh bash bench/run.sh $1}"
for f in "$build/pinchlet" "$map_wait"; do
  [ -x "$f" ] || { echo "missing $f: build first (make build)" >&2; exit 1; }
done

# --- micro-benchmarks ---------------------------------------------------------------------
if [ "${BENCH_MICRO:-1}" != 0 ]; then
  for b in bench_tick bench_motion bench_draw bench_desktop bench_ai; do
    [ -x "$build/bench/$b" ] || continue
    echo "== $b"
    "$build/bench/$b"
  done
  if [ -x "$build/bench/bench_draw" ]; then
    echo "== bench_draw on the X display (the shape and the flush go to the X server)"
    QT_QPA_PLATFORM=xcb "$build/bench/bench_draw"
  fi
fi

# --- the real pet -------------------------------------------------------------------------
source "$here/proc_stats.sh"
display_num=${DISPLAY#*:}
display_num=${display_num%%.*}
xserver=$(tr -d ' \n' <"/tmp/.X$display_num-lock" 2>/dev/null || true)
if [ -z "$xserver" ] || [ ! -r "/proc/$xserver/stat" ]; then
  echo "note: the X server of $DISPLAY is not a local process: its CPU is not measured" >&2
  xserver=""
fi
# The pet lets only one instance run per machine (a loopback port). Should another instance
# hold it, ours runs in a network namespace of its own instead of ending at once.
own_loopback=()
if ss -ltnH 'sport = :47821' 2>/dev/null | grep -q .; then
  if [ "$(id -u)" -eq 0 ]; then
    own_loopback=(--own-loopback)
    echo "note: another pet holds port 47821; ours runs with a loopback of its own" >&2
  else
    echo "another pet is running on this machine (port 47821): stop it first" >&2
    exit 1
  fi
fi

work=$(mktemp -d /tmp/pinchlet-bench.XXXXXX)
extras=()
cleanup() {
  for p in "${extras[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${pet_pid:-}" ] && kill "$pet_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Scenario set-ups: "living" is the bare desktop; "surfing" adds three terminal windows at
# different heights near the pet's start, whose tops it climbs, walks and falls off.
set_up() {
  extras=()
  [ "$1" = surfing ] || return 0
  local i=0 geometry
  for geometry in 70x8+760+760 70x8+380+560 70x8+1100+380; do
    i=$((i + 1))
    xterm -geometry "$geometry" -T "bench-surf-$i" -e sleep 100000 &
    extras+=($!)
    timeout 10 xdotool search --sync --onlyvisible --name "bench-surf-$i" >/dev/null
  done
}
tear_down() {
  for p in "${extras[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${extras[@]}"; do wait "$p" 2>/dev/null || true; done
  extras=()
}

# One measured window of the X server without the pet: prints its CPU %.
baseline() {
  set_up "$1"
  local x0 t0 x1 t1
  x0=$(cpu_ticks "$xserver"); t0=$EPOCHREALTIME
  sleep "$seconds"
  x1=$(cpu_ticks "$xserver"); t1=$EPOCHREALTIME
  tear_down
  percent "$x0" "$x1" "$t0" "$t1"
}

# One run of the pet: prints "pet% children% x% rss_mb map_ms moving%".
measure_pet() {
  set_up "$1"
  local dir=$work/$1-$2
  mkdir -p "$dir"
  cp "$build/pinchlet" "$dir/pinchlet"
  printf '{"name": "Bench"}\n' >"$dir/config.json"
  env -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent PINCHLET_DETACHED=1 \
    "$map_wait" 30 "${own_loopback[@]}" -- "$dir/pinchlet" >"$dir/watch.out" 2>"$dir/pet.err" &
  local watcher=$!
  until grep -qE '^(mapped|exited|timeout)' "$dir/watch.out"; do sleep 0.01; done
  local map_ms pid
  read -r _ map_ms pid < <(grep '^mapped' "$dir/watch.out") || {
    echo "the pet did not show its window: $(cat "$dir/watch.out")" >&2
    cat "$dir/pet.err" "$dir/pinchlet.log" 2>/dev/null >&2
    exit 1
  }
  [ "$pid" != 0 ] || pid=$(pgrep -P "$watcher")
  pet_pid=$pid
  kill -USR1 "$watcher"
  local p0 c0 x0 t0 p1 c1 x1 t1
  p0=$(cpu_ticks "$pid"); c0=$(child_ticks "$pid"); x0=$(cpu_ticks "$xserver"); t0=$EPOCHREALTIME
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); c1=$(child_ticks "$pid"); x1=$(cpu_ticks "$xserver"); t1=$EPOCHREALTIME
  kill -USR1 "$watcher"
  local rss
  rss=$(peak_rss_mb "$pid")
  until [ "$(grep -c '^moves' "$dir/watch.out")" -ge 2 ]; do sleep 0.01; done
  local moves
  moves=$(grep '^moves' "$dir/watch.out" | tail -n 1 | cut -d' ' -f2)
  kill "$pid"
  wait "$watcher" 2>/dev/null || true
  pet_pid=""
  tear_down
  echo "$(percent "$p0" "$p1" "$t0" "$t1") $(percent "$c0" "$c1" "$t0" "$t1")" \
    "$(percent "$x0" "$x1" "$t0" "$t1") $rss $map_ms" \
    "$(awk -v m="$moves" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", 100 * m * 0.04 / (b - a) }')"
}

scenarios=(living surfing)
total=$(( ${#scenarios[@]} * (runs + 1) * seconds ))
echo
echo "== the real pet on $DISPLAY: ${#scenarios[@]} scenarios x ($runs runs + 1 X-alone window) x $seconds s (about $((total / 60 + 1)) min)"
rows=()
for scenario in "${scenarios[@]}"; do
  : >"$work/$scenario.runs"
  for run in $(seq "$runs"); do
    measure_pet "$scenario" "$run" | tee -a "$work/$scenario.runs" | sed "s/^/  $scenario run $run: /"
  done
  xalone="n/a"
  [ -z "$xserver" ] || xalone=$(baseline "$scenario")
  rows+=("$(medians "$work/$scenario.runs" "$scenario" "$xalone")")
done

echo
printf '%-9s %9s %11s %9s %9s %10s %9s %9s\n' scenario "pet CPU%" "children%" "X CPU%" "X alone%" "X extra%" "RSS MB" "map ms" 
printf '%s\n' "${rows[@]}" | cut -d' ' -f1-8 | while read -r s p c x a e r m; do
  printf '%-9s %9s %11s %9s %9s %10s %9s %9s\n' "$s" "$p" "$c" "$x" "$a" "$e" "$r" "$m"
done
echo
printf '%s\n' "${rows[@]}" | awk '{ printf "%s: the pet was moving about %s%% of the time\n", $1, $9 }'
cat <<EOF

Medians of $runs run(s); each window $seconds s long, starting when the pet's window is mapped.
  pet CPU%   utime+stime of the pet process (all its threads) over the window / wall time, in % of
             one core. Resolution: one clock tick ($(getconf CLK_TCK)/s), i.e. $(awk -v s="$seconds" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", 100 / h / s }') % here.
  children%  CPU of child processes the pet started and reaped in the window (desktop tools).
  X CPU%     the X server (Xvfb of $DISPLAY) over the same window, with the pet.
  X alone%   the X server over one window of the same length with the same windows but no pet.
  X extra%   X CPU% minus X alone%: the X server's work for the pet.
  RSS MB     peak resident set size of the pet (VmHWM) at the end of the window.
  map ms     launch of the process to the MapNotify of its first window "pinchlet-pet" (map_wait,
             an X client listening on the root window; about 1 ms precise).
  moving     window moves seen by map_wait x 40 ms / window: the share of ticks in motion.
Scenarios: living = the pet as it lives on a bare desktop (greets, idles, wanders); surfing = the
same among three terminal windows whose tops it climbs and falls off. Neither is pure idle or
pure motion: read them with the moving share.
Targets: idle <= 0.4 % of one core; walking/gliding <= 2.0 % + <= 1.0 % X server; peak RSS <= 40 MB;
mapped within 150 ms.
EOF
