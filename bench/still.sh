# Part of run.sh (sourced): a still pet, perched among many windows and on the ground, beside
# xpenguins and oneko in the same run, and the launch to the first mapped window.
# Uses build, work, runs, held_seconds, xserver, median, proc_ticks, launch and user_here from run.sh.

# cpu_of PID SECONDS: "own% x%" of a running program over SECONDS, after a warm-up of 2 s.
cpu_of() {
  sleep 2
  local p0 x0 t0 hz
  hz=$(getconf CLK_TCK)
  proc_ticks "$1"; p0=$TICKS
  proc_ticks "$xserver"; x0=$TICKS
  t0=${EPOCHREALTIME/./}
  sleep "$2"
  proc_ticks "$1"; local p=$TICKS
  proc_ticks "$xserver"; local x=$TICKS
  awk -v p="$((p - p0))" -v x="$((x - x0))" -v us="$((${EPOCHREALTIME/./} - t0))" -v hz="$hz" \
    'BEGIN { printf "%.2f %.2f\n", 100 * p / hz / (us / 1e6), 100 * x / hz / (us / 1e6) }'
}

# other NAME ARGS...: runs a comparison program for one measured window; prints "own% x%" or
# "n/a n/a" when it is not installed (bash bench/setup.sh installs them).
other() {
  local exe
  exe=$(command -v "$1" || command -v "/usr/games/$1" || true)
  [ -n "$exe" ] || { echo "n/a n/a"; return; }
  "$exe" "${@:2}" >/dev/null 2>&1 &
  local pid=$!
  cpu_of "$pid" "$held_seconds"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

echo
echo "== a still pet perched on a window top among N windows, beside xpenguins: $runs run(s) of $held_seconds s"
printf '%-5s %9s %9s %10s %12s %12s\n' N "pet CPU%" "X CPU%" "wakeups/s" "xpenguins%" "its X CPU%"
for n in 10 100 500; do
  coproc WINDOWS { exec "$build/bench/many_windows" "$n"; }
  windows_pid=$WINDOWS_PID
  read -r _ <&"${WINDOWS[0]}"
  : >"$work/perch-$n"
  for run in $(seq "$runs"); do
    user_here
    env -u QT_QPA_PLATFORM "$build/bench/held_motion" perch "$held_seconds" >>"$work/perch-$n" \
      2>"$work/held.err" || { cat "$work/held.err" >&2; exit 1; }
  done
  read -r penguin penguin_x < <(other xpenguins -q -n 1)
  kill "$windows_pid"
  wait "$windows_pid" 2>/dev/null || true
  printf '%-5s %9s %9s %10s %12s %12s\n' "$n" "$(cut -d' ' -f1 "$work/perch-$n" | median)" \
    "$(cut -d' ' -f2 "$work/perch-$n" | median)" "$(cut -d' ' -f5 "$work/perch-$n" | median)" "$penguin" "$penguin_x"
done

echo
echo "== a still pet on the ground beside oneko (pointer still): $runs run(s) of $held_seconds s"
: >"$work/still"
for run in $(seq "$runs"); do
  user_here
  env -u QT_QPA_PLATFORM "$build/bench/held_motion" idle "$held_seconds" >>"$work/still" \
    2>"$work/held.err" || { cat "$work/held.err" >&2; exit 1; }
done
read -r neko neko_x < <(other oneko)
printf '%9s %9s %10s %9s %12s\n' "pet CPU%" "X CPU%" "wakeups/s" "oneko%" "its X CPU%"
printf '%9s %9s %10s %9s %12s\n' "$(cut -d' ' -f1 "$work/still" | median)" "$(cut -d' ' -f2 "$work/still" | median)" \
  "$(cut -d' ' -f5 "$work/still" | median)" "$neko" "$neko_x"

# launch_named NAME COMMAND...: one launch of COMMAND through map_wait; prints the milliseconds to
# its first window named NAME.
launch_named() {
  : >"$work/named.out"
  env -u QT_QPA_PLATFORM "$map_wait" 30 --name "$1" -- "${@:2}" >"$work/named.out" 2>/dev/null &
  local watcher=$!
  until grep -qE '^(mapped|exited|timeout)' "$work/named.out"; do sleep 0.01; done
  pkill -P "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  grep '^mapped' "$work/named.out" | cut -d' ' -f2
}

echo
echo "== launch to the first mapped window, median of 5: the pet, an empty Qt window (the floor) and oneko in turn"
: >"$work/launches"
: >"$work/floor-launches"
: >"$work/oneko-launches"
oneko_exe=$(command -v oneko || command -v /usr/games/oneko || true)
for run in 1 2 3 4 5; do
  dir=$work/launch-$run
  mkdir -p "$dir"
  cp "$build/pinchlet" "$dir/pinchlet"
  printf '{"name": "Bench"}\n' >"$dir/config.json"
  launch "$dir"
  read -r _ map_ms pid < <(grep '^mapped' "$dir/watch.out")
  [ "$pid" != 0 ] || pid=$(pgrep -P "$WATCHER")
  kill "$pid" 2>/dev/null || true
  wait "$WATCHER" 2>/dev/null || true
  echo "$map_ms" >>"$work/launches"
  launch_named empty-window "$build/bench/empty_window" >>"$work/floor-launches"
  [ -z "$oneko_exe" ] || launch_named "$oneko_exe" "$oneko_exe" >>"$work/oneko-launches"
done
neko_launch="n/a"
[ ! -s "$work/oneko-launches" ] || neko_launch="$(median <"$work/oneko-launches") ms"
echo "pet: $(median <"$work/launches") ms   empty Qt window: $(median <"$work/floor-launches") ms   oneko: $neko_launch"
cat <<EOT
  wakeups/s  voluntary context switches of the pet's main thread per second (/proc).
  Targets: perched at 500 windows <= 0.4 % own and <= 0.2 % X server, not growing with N; a
  still pet <= 2 wakeups/s and within 2x oneko's CPU; launch <= 60 ms, which the empty Qt
  window shows the floor of. CPU and launch figures of one run are to be compared as ratios: the
  machine is shared.
EOT
