#!/usr/bin/env bash
# The pet's benchmarks: the micro-benchmarks of BUILD_DIR/bench, then the real pet on the current
# X display for a fixed time, measured from outside. `make bench` runs it on a private desktop.
#   bash bench/run.sh BUILD_DIR
# Environment: BENCH_SECONDS (length of one measured window, default 60), BENCH_RUNS (runs per
# scenario, default 3; figures are medians), BENCH_HELD_SECONDS (one run of the pet held in a
# motion, default 20), BENCH_MICRO=0 to skip the micro-benchmarks, BENCH_PARTS (the parts run
# after them, default "held churn still peers living").
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: bash bench/run.sh BUILD_DIR" >&2; exit 64; }
build=$(realpath "$1")
seconds=${BENCH_SECONDS:-60}
runs=${BENCH_RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)
map_wait=$build/bench/map_wait
: "${DISPLAY:?run it on an X display, e.g. bash scripts/with-desktop.sh bash bench/run.sh $1}"
for f in "$build/pinchlet" "$map_wait" "$build/bench/held_motion" "$build/bench/many_windows" "$build/bench/churn" "$build/bench/clipboard_trips" "$build/bench/shaped_moves" "$build/bench/empty_window" "$build/bench/perch_drop"; do
  [ -x "$f" ] || { echo "missing $f: build first (make build)" >&2; exit 1; }
done

# --- micro-benchmarks ---------------------------------------------------------------------
if [ "${BENCH_MICRO:-1}" != 0 ]; then
  for b in bench_tick bench_motion bench_draw bench_desktop bench_watcher bench_ai; do
    [ -x "$build/bench/$b" ] || continue
    echo "== $b"
    "$build/bench/$b"
  done
  if [ -x "$build/bench/bench_draw" ]; then
    echo "== bench_draw on the X display (the shape and the flush go to the X server)"
    QT_QPA_PLATFORM=xcb "$build/bench/bench_draw"
  fi
  if [ -x "$build/bench/update_tick" ]; then
    echo "== update_tick: the tick alone, then while the update check and 20 MB downloads run (10 s each)"
    QT_QPA_PLATFORM=xcb "$build/bench/update_tick" 10
  fi
  if [ -x "$build/bench/ai_stall_tick" ]; then
    echo "== ai_stall_tick: the walking pet's tick alone, then while ten AI requests stall (5 s each)"
    "$build/bench/ai_stall_tick" 5
  fi
fi

source "$here/proc_stats.sh"

# --- the real pet -------------------------------------------------------------------------
display_num=${DISPLAY#*:}
display_num=${display_num%%.*}
xserver=${PINCHLET_X_SERVER_PID:-$(tr -d ' \n' <"/tmp/.X$display_num-lock" 2>/dev/null || true)}
if [ -z "$xserver" ] || [ ! -r "/proc/$xserver/stat" ]; then
  echo "note: the X server of $DISPLAY is not a local process: its CPU is not measured" >&2
  xserver=""
fi
# The pet lets only one instance run per machine (a port bound on the loopback). When another
# instance holds it, ours runs in a network namespace of its own (needs root), see launch.
own_loopback=()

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
  local x0 t0
  proc_ticks "$xserver"; x0=$TICKS; t0=${EPOCHREALTIME/./}
  sleep "$seconds"
  proc_ticks "$xserver"
  awk -v d="$((TICKS - x0))" -v us="$((${EPOCHREALTIME/./} - t0))" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f", 100 * d / hz / (us / 1e6) }'
  tear_down
}

# launch DIR: starts DIR/pinchlet through map_wait and waits for its window; sets WATCHER.
launch() {
  env -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent PINCHLET_DETACHED=1 \
    "$map_wait" 30 "${own_loopback[@]}" -- "$1/pinchlet" >"$1/watch.out" 2>"$1/pet.err" &
  WATCHER=$!
  until grep -qE '^(mapped|exited|timeout)' "$1/watch.out"; do sleep 0.01; done
  grep -q '^mapped' "$1/watch.out" && return 0
  wait "$WATCHER" || true
  if grep -q '^exited 0' "$1/watch.out" && [ ${#own_loopback[@]} -eq 0 ] && [ "$(id -u)" -eq 0 ]; then
    echo "note: another pet holds the single-instance port; ours runs with a loopback of its own" >&2
    own_loopback=(--own-loopback)
    launch "$1"
    return
  fi
  echo "the pet did not show its window: $(cat "$1/watch.out")" >&2
  cat "$1/pet.err" "$1/pinchlet.log" 2>/dev/null >&2
  exit 1
}

# sample PID WATCHER: appends "usec pet_ticks child_ticks x_ticks" to SAMPLES and asks map_wait
# for the moves and repaints since the last sample.
sample() {
  proc_ticks "$xserver"
  local x=$TICKS
  proc_ticks "$1"
  SAMPLES+=("${EPOCHREALTIME/./} $TICKS $CHILD_TICKS $x")
  kill -USR1 "$2"
}

# One run of the pet, sampled every second: prints run_figures, peak RSS MB, anonymous MB, map ms.
measure_pet() {
  set_up "$1"
  user_here
  local dir=$work/$1-$2
  mkdir -p "$dir"
  cp "$build/pinchlet" "$dir/pinchlet"
  printf '{"name": "Bench"}\n' >"$dir/config.json"
  launch "$dir"
  local watcher=$WATCHER map_ms pid
  read -r _ map_ms pid < <(grep '^mapped' "$dir/watch.out")
  [ "$pid" != 0 ] || pid=$(pgrep -P "$watcher")
  pet_pid=$pid
  SAMPLES=()
  sample "$pid" "$watcher"
  local start=${EPOCHREALTIME/./} i delay
  for ((i = 1; i <= seconds; i++)); do
    delay=$((start + i * 1000000 - ${EPOCHREALTIME/./}))
    ((delay <= 0)) || sleep "$((delay / 1000000)).$(printf %06d $((delay % 1000000)))"
    sample "$pid" "$watcher"
  done
  local rss
  rss=$(rss_mb "$pid")
  until [ "$(grep -c '^moves' "$dir/watch.out")" -gt "$seconds" ]; do sleep 0.01; done
  kill "$pid"
  wait "$watcher" 2>/dev/null || true
  pet_pid=""
  tear_down
  echo "$(paste -d' ' <(printf '%s\n' "${SAMPLES[@]}") <(grep '^moves' "$dir/watch.out" | cut -d' ' -f2-) \
    | run_figures) $rss $map_ms"
}

# user_here: the X server's idle time starts again from 0, as if the user had just touched the
# keyboard. Every run of the pet starts with it: the pet reacts to a user away (it steals the
# pointer after 2 minutes, sleeps after 10) and a long run would otherwise measure that.
user_here() {
  xset s reset
}

parts=" ${BENCH_PARTS:-held churn still peers living} "
# part NAME: whether BENCH_PARTS asks for that part.
part() {
  [[ $parts == *" $1 "* ]]
}

# --- the pet held in one motion -----------------------------------------------------------
held_seconds=${BENCH_HELD_SECONDS:-20}
if part held; then
  echo
  echo "== the pet held idle, walking, walking with a bubble, walking among the babies and Shelly, with confetti in flight, gliding: $runs run(s) of $held_seconds s each"
  printf '%-8s %9s %9s %9s %9s %10s %12s %12s\n' motion "pet CPU%" "X CPU%" "X alone%" "X extra%" "wakeups/s" "tick p99 ms" "tick CPU p99"
  # The motions take turns within each run, so that the machine's other load falls on all of them.
  motions=(idle walk talk critters confetti glide)
  for motion in "${motions[@]}"; do : >"$work/held-$motion"; done
  for run in $(seq "$runs"); do
    for motion in "${motions[@]}"; do
      user_here
      env -u QT_QPA_PLATFORM "$build/bench/held_motion" "$motion" "$held_seconds" >>"$work/held-$motion" \
        2>"$work/held.err" || { cat "$work/held.err" >&2; exit 1; }
    done
  done
  for motion in "${motions[@]}"; do
    pet=$(cut -d' ' -f1 "$work/held-$motion" | median)
    x=$(cut -d' ' -f2 "$work/held-$motion" | median)
    alone=$(cut -d' ' -f3 "$work/held-$motion" | median)
    printf '%-8s %9s %9s %9s %9.2f %10s %12s %12s\n' "$motion" "$pet" "$x" "$alone" "$(awk -v a="$x" -v b="$alone" 'BEGIN { print a - b }')" \
      "$(cut -d' ' -f5 "$work/held-$motion" | median)" "$(cut -d' ' -f6 "$work/held-$motion" | median)" \
      "$(cut -d' ' -f7 "$work/held-$motion" | median)"
  done
  echo
  echo "== the X server moving 5 shaped 36x24 windows by itself (shaped_moves, $held_seconds s, $runs run(s)): windows moves/s X% X_alone% X_us_per_move"
  for run in $(seq "$runs"); do
    "$build/bench/shaped_moves" 5 "$held_seconds"
  done
  echo
  echo "== a still pet on an xterm's top, the xterm moved, minimised or closed (perch_drop, $((runs * 3)) rounds each): kind median_ms max_ms max_ticks"
  env -u QT_QPA_PLATFORM "$build/bench/perch_drop" $((runs * 3)) 2>"$work/drop.err" || { cat "$work/drop.err" >&2; exit 1; }
fi

if part churn; then
  source "$here/churn.sh"
fi
if part still; then
  source "$here/still.sh"
fi
if part peers; then
  source "$here/peers.sh"
fi
if ! part living; then
  exit 0
fi

# --- the real pet as it lives --------------------------------------------------------------
scenarios=(living surfing)
total=$((${#scenarios[@]} * (runs + 1) * seconds))
echo
echo "== the real pet on $DISPLAY: ${#scenarios[@]} scenarios x ($runs runs + 1 X-alone window) x $seconds s (about $((total / 60 + 1)) min)"
rows=()
for scenario in "${scenarios[@]}"; do
  : >"$work/$scenario.runs"
  for run in $(seq "$runs"); do
    measure_pet "$scenario" "$run" >>"$work/$scenario.runs"
    tail -n 1 "$work/$scenario.runs" | awk -v s="$scenario" -v r="$run" \
      '{ printf "  %s run %s: pet %s%%, X %s%%, RSS %s MB, mapped in %s ms, moving %s%%\n", s, r, $1, $3, $10, $12, $4 }'
  done
  xalone="n/a"
  [ -z "$xserver" ] || xalone=$(baseline "$scenario")
  rows+=("$(scenario_row "$work/$scenario.runs" "$scenario" "$xalone")")
done

# table FORMAT FIELDS...: one line, the scenario name first.
table() {
  printf "%-9s $1\n" "${@:2}"
}
echo
echo "Whole runs (medians of $runs run(s) of $seconds s):"
whole='%9s %10s %8s %9s %9s %7s %8s %7s %8s'
table "$whole" scenario "pet CPU%" children% "X CPU%" "X alone%" "X extra%" "RSS MB" "anon MB" "map ms" moving%
for row in "${rows[@]}"; do
  read -r -a f <<<"$row"
  table "$whole" "${f[@]:0:10}"
done
echo
echo "Still and moving seconds (pooled over the runs):"
split='%8s %9s %12s %9s %7s %9s'
table "$split" scenario "still s" "pet CPU%" "in motion s" "pet CPU%" "X CPU%" "X extra%"
for row in "${rows[@]}"; do
  read -r -a f <<<"$row"
  table "$split" "${f[0]}" "${f[@]:10:6}"
done
cat <<EOF

Each run starts the pet and measures from the moment its window is mapped, sampling every second.
  pet CPU%   utime+stime of the pet process (all its threads) / wall time, in % of one core.
             Resolution: one clock tick, 1/$(getconf CLK_TCK) s of CPU over the time measured.
  children%  CPU of child processes the pet started and reaped (desktop tools).
  X CPU%     the X server (the Xvfb of $DISPLAY) over the same time, with the pet.
  X alone%   the X server over one window of $seconds s with the same windows but no pet.
  X extra%   X CPU% minus X alone%: the X server's work for the pet.
  RSS MB     peak resident set size of the pet (VmHWM) at the end of the run; most of it is the
             pages of shared libraries (Qt, glib, fonts), which other programs share.
  anon MB    the pet's own memory at the end of the run (RssAnon: heap, stacks, not files).
  map ms     launch of the process to the MapNotify of its first window "pinchlet-pet", seen by
             map_wait, an X client listening on the root window (about 1 ms precise).
  moving%    window moves seen by map_wait x 40 ms / time: the share of ticks in motion.
  still s    seconds in which the pet's window neither moved nor was repainted: an idle pet.
  in motion  seconds in which the window moved on at least 20 of its 25 ticks: walking, gliding,
             falling. Seconds in between (waving, setting off, arriving) count in neither.
Scenarios: living = the pet as it lives on a bare desktop (greets, stands, wanders); surfing =
the same among three terminal windows whose tops it climbs, walks and falls off.
Targets: idle <= 0.4 % of one core; walking/gliding <= 2.0 % + <= 1.0 % X server; peak RSS
<= 36 MB; mapped within 60 ms.
EOF
