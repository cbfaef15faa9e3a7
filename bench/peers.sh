# Part of run.sh (sourced): the pet held still, hidden by a fullscreen window, napping, walking
# and walking among the critters, beside the programs a user might run instead (xpenguins with
# one penguin, oneko) and an empty Qt window, all in turns within each run, and the ratios
# between them. Uses build, work, runs, held_seconds, xserver, median and user_here from run.sh.

# task_sum PID FIELD: the sum over the threads of PID of a number: FIELD "schedstat" takes the
# first number of each thread's schedstat (nanoseconds on a core), any other the number after
# "FIELD:" in its status.
task_sum() {
  local sum=0 task line v
  for task in /proc/"$1"/task/*; do
    if [ "$2" = schedstat ]; then
      read -r v _ <"$task/schedstat" 2>/dev/null || v=0
    else
      v=0
      while read -r line; do
        [[ $line == "$2:"* ]] && { v=${line##*:}; v=${v// /}; v=${v//$'\t'/}; break; }
      done <"$task/status" 2>/dev/null || true
    fi
    sum=$((sum + v))
  done
  echo "$sum"
}

# x_ns: the X server's nanoseconds on a core so far (0 when it is not local).
x_ns() {
  if [ -n "$xserver" ]; then task_sum "$xserver" schedstat; else echo 0; fi
}

# peer_run NAME COMMAND...: runs COMMAND for 2 s of warm-up and one measured window; prints
# "own% x% wakeups/s peak_rss_mb" (wakeups: voluntary context switches of all its threads).
peer_run() {
  "${@:2}" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  local p0 x0 w0 t0
  p0=$(task_sum "$pid" schedstat) x0=$(x_ns) w0=$(task_sum "$pid" voluntary_ctxt_switches)
  t0=${EPOCHREALTIME/./}
  sleep "$held_seconds"
  local p x w us rss
  p=$(task_sum "$pid" schedstat) x=$(x_ns) w=$(task_sum "$pid" voluntary_ctxt_switches)
  us=$((${EPOCHREALTIME/./} - t0))
  rss=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v p="$((p - p0))" -v x="$((x - x0))" -v w="$((w - w0))" -v us="$us" -v rss="$rss" \
    'BEGIN { printf "%.3f %.3f %.2f %s\n", 100 * p / 1e3 / us, 100 * x / 1e3 / us, w / (us / 1e6), rss }'
}

# A terminal made fullscreen and focused: the window that has the screen in "hidden".
film_pid=""
film_up() {
  xterm -T bench-film -e sleep 100000 &
  film_pid=$!
  timeout 10 xdotool search --sync --onlyvisible --name bench-film >/dev/null
  wmctrl -r bench-film -b add,fullscreen
  wmctrl -a bench-film
  # The window manager has made it cover the screen.
  local i
  for i in $(seq 100); do
    xwininfo -name bench-film 2>/dev/null | grep -q 'Width: 1920' && break
    sleep 0.1
  done
}
film_down() {
  kill "$film_pid" 2>/dev/null || true
  wait "$film_pid" 2>/dev/null || true
  film_pid=""
}

# The columns of a held_motion line that this part reads: pet% x% all_wakeups/s peak_rss_mb.
held_run() {
  user_here
  local line
  line=$(env -u QT_QPA_PLATFORM "$build/bench/held_motion" "$1" "$held_seconds" 2>"$work/held.err") \
    || { cat "$work/held.err" >&2; exit 1; }
  awk '{ print $1, $2, $8, $9 }' <<<"$line"
}

penguins=$(command -v xpenguins || command -v /usr/games/xpenguins || true)
neko=$(command -v oneko || command -v /usr/games/oneko || true)
kinds=(still hidden nap walk critters xpenguins oneko empty-qt)
echo
echo "== the pet beside its peers, in turns: $runs run(s) of $held_seconds s each"
for k in "${kinds[@]}"; do : >"$work/peer-$k"; done
for run in $(seq "$runs"); do
  held_run idle >>"$work/peer-still"
  film_up
  held_run hidden >>"$work/peer-hidden"
  film_down
  held_run nap >>"$work/peer-nap"
  held_run walk >>"$work/peer-walk"
  held_run critters >>"$work/peer-critters"
  [ -z "$penguins" ] || peer_run xpenguins "$penguins" -q -n 1 >>"$work/peer-xpenguins"
  [ -z "$neko" ] || peer_run oneko "$neko" >>"$work/peer-oneko"
  peer_run empty-qt "$build/bench/empty_window" >>"$work/peer-empty-qt"
done

# col KIND N: the median of column N of KIND's runs ("n/a" without runs).
col() {
  if [ -s "$work/peer-$1" ]; then cut -d' ' -f"$2" "$work/peer-$1" | median; else echo n/a; fi
}
printf '%-10s %9s %9s %10s %8s\n' who "own CPU%" "X CPU%" "wakeups/s" "RSS MB"
for k in "${kinds[@]}"; do
  printf '%-10s %9s %9s %10s %8s\n' "$k" "$(col "$k" 1)" "$(col "$k" 2)" "$(col "$k" 3)" "$(col "$k" 4)"
done

# ratio A B: A / B to two places, or n/a.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b + 0 == 0) print "n/a"; else printf "%.2f\n", a / b }'
}
echo
echo "Ratios (goal in brackets):"
printf '  %-48s %6s   (<= 1.5)\n' "still pet: wakeups/s" "$(col still 3)"
printf '  %-48s %6s   (<= 1, and <= 1.5/s)\n' "hidden / still, wakeups" "$(ratio "$(col hidden 3)" "$(col still 3)")"
printf '  %-48s %6s   (<= 3)\n' "napping: wakeups/s" "$(col nap 3)"
printf '  %-48s %6s   (<= 1 + one Z move)\n' "napping / still, own CPU" "$(ratio "$(col nap 1)" "$(col still 1)")"
printf '  %-48s %6s   (<= 2)\n' "walking / xpenguins, own CPU" "$(ratio "$(col walk 1)" "$(col xpenguins 1)")"
printf '  %-48s %6s   (<= 1.2)\n' "walking / xpenguins, X server CPU" "$(ratio "$(col walk 2)" "$(col xpenguins 2)")"
printf '  %-48s %6s   (<= 2)\n' "critters / walking, X server CPU" "$(ratio "$(col critters 2)" "$(col walk 2)")"
printf '  %-48s %6s\n' "critters / walking, own CPU" "$(ratio "$(col critters 1)" "$(col walk 1)")"
printf '  %-48s %6s\n' "still / oneko, own CPU" "$(ratio "$(col still 1)" "$(col oneko 1)")"
printf '  %-48s %6s\n' "still pet / empty Qt window, peak RSS" "$(ratio "$(col still 4)" "$(col empty-qt 4)")"
cat <<EOT
  The pet runs as held_motion (the program with its timers, real desktop and windows, held in
  one motion; its RSS includes the harness). own CPU%: utime+stime (the pet) or the scheduler's
  run time of all threads (the others) over the window, in % of one core; X CPU%: the X server
  over the same window; wakeups/s: voluntary context switches of all threads. "hidden": an
  xterm made fullscreen and focused has the screen; "nap": asleep in its corner under the Z's.
EOT
