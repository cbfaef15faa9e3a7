# Helpers of run.sh: figures of processes from /proc, read without starting a process, and the
# arithmetic over the per-second samples of a run.

# proc_ticks PID: sets TICKS to utime + stime and CHILD_TICKS to cutime + cstime of PID, in clock
# ticks (0 without a PID). Fields are counted after the command name's closing parenthesis,
# which may itself hold spaces.
proc_ticks() {
  TICKS=0 CHILD_TICKS=0
  [ -n "$1" ] || return 0
  local line f
  read -r line <"/proc/$1/stat"
  read -r -a f <<<"${line##*) }"
  TICKS=$((f[11] + f[12]))
  CHILD_TICKS=$((f[13] + f[14]))
}

# rss_mb PID: "peak_mb anon_mb": VmHWM, and RssAnon now (the memory that is not mapped files,
# unlike the shared libraries' pages, which other programs share).
rss_mb() {
  awk '/^VmHWM:/ { h = $2 } /^RssAnon:/ { a = $2 } END { printf "%.1f %.1f", h / 1024, a / 1024 }' "/proc/$1/status"
}

# Reads per-second samples "usec pet_ticks child_ticks x_ticks moves draws" (the first line is
# the start: moves and draws 0) and prints one run's figures:
#   pet% children% x% moving% still_ticks still_usec motion_ticks motion_x_ticks motion_usec
# A second is "still" when the window neither moved nor was repainted, "in motion" when it moved
# on at least 20 of its 25 ticks.
run_figures() {
  awk -v hz="$(getconf CLK_TCK)" '
    NR == 1 { t0 = $1; p0 = $2; c0 = $3; x0 = $4; t = $1; p = $2; x = $4; next }
    {
      dt = $1 - t; dp = $2 - p; dx = $4 - x; moves += $5
      if ($5 == 0 && $6 == 0) { still_p += dp; still_t += dt }
      if ($5 >= 20) { mov_p += dp; mov_x += dx; mov_t += dt }
      t = $1; p = $2; x = $4
    }
    END {
      wall = (t - t0) / 1e6
      printf "%.2f %.2f %.2f %.1f %d %d %d %d %d\n", 100 * (p - p0) / hz / wall, 100 * ($3 - c0) / hz / wall,
        100 * (x - x0) / hz / wall, 100 * moves * 0.04 / wall, still_p, still_t, mov_p, mov_x, mov_t
    }'
}

# median: the median of the numbers on standard input, one per line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# scenario_row FILE NAME X_ALONE: from the run lines of FILE (run_figures, rss, anon, map ms),
# the medians of the whole-window figures and the still/motion figures pooled over all runs:
#   NAME pet% children% x% x_alone x_extra rss anon map moving% still_s still_pet% motion_s
#   motion_pet% motion_x% motion_x_extra
scenario_row() {
  local medians=() i
  for i in 1 2 3 10 11 12 4; do
    medians+=("$(cut -d' ' -f"$i" "$1" | median)")
  done
  awk -v name="$2" -v alone="$3" -v hz="$(getconf CLK_TCK)" -v m="${medians[*]}" '
    { sp += $5; st += $6; mp += $7; mx += $8; mt += $9 }
    END {
      split(m, v, " ")
      pct = "%.2f"
      extra = alone == "n/a" ? "n/a" : sprintf(pct, v[3] - alone)
      still_pet = st ? sprintf(pct, 100 * sp / hz / (st / 1e6)) : "n/a"
      mov_pet = mt ? sprintf(pct, 100 * mp / hz / (mt / 1e6)) : "n/a"
      mov_x = mt ? sprintf(pct, 100 * mx / hz / (mt / 1e6)) : "n/a"
      mov_extra = (mt && alone != "n/a") ? sprintf(pct, mov_x - alone) : "n/a"
      printf "%s %s %s %s %s %s %s %s %s %s %d %s %d %s %s %s\n", name, v[1], v[2], v[3], alone, extra, v[4],
        v[5], v[6], v[7], st / 1e6, still_pet, mt / 1e6, mov_pet, mov_x, mov_extra
    }' "$1"
}
